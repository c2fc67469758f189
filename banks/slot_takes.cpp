#include "banks/slot_takes.h"

#include "app/application.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_links.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel {

namespace {

// The dump told back to the receive side, as its loop-back would have
// been: stored, said, and the store written; it settles nothing.
void LoopBack(Application& app, const Bytes& dump) {
  if (const auto& back = app.Midi().Hooks.LoopBack) back(dump);
}

}  // namespace

bool TakeSlot(Application& app, BankKind kind, int bank, int number, const Bytes& record, CurrentSlotRule rule) {
  const bool programs = kind == BankKind::Programs;
  LoopBack(app, programs ? sysex::ProgramBankSlotDump(app.Profile(), record, bank, number)
                          : sysex::CombiBankSlotDump(app.Profile(), record, bank, number));
  const bool taken = (programs ? app.Image().PutProgram(bank, number, record)
                               : app.Image().PutCombi(bank, number, record))
                         .empty();
  // The instrument's ACK: the slot holds what the instrument holds. Where
  // nothing could answer (off line, no output) the editor took it alone, and
  // the slot stays changed since it came from the instrument.
  if (taken && app.Midi().Reaches()) {
    if (programs)
      app.Image().SettleProgram(bank, number);
    else
      app.Image().SettleCombi(bank, number);
  }
  ImageSlotChanged(app, kind, bank, number);
  switch (rule) {
    case CurrentSlotRule::Replaced: CurrentSlotReplaced(app, kind, bank, number); break;
    case CurrentSlotRule::Taken: CurrentSlotTaken(app, kind, bank, number); break;
    case CurrentSlotRule::Left: break;
  }
  return taken;
}

void ImageSlotChanged(Application& app, BankKind kind, int bank, int number) {
  ReceiveWindows& views = app.Receive().Parts().Windows();
  if (kind == BankKind::Programs)
    views.RefreshProgramGridRow(bank, number);
  else
    views.RefreshCombiGridRow(bank, number);
}

void ImageBankChanged(Application& app, BankKind kind, int bank) {
  ReceiveWindows& views = app.Receive().Parts().Windows();
  if (kind == BankKind::Programs)
    views.RefreshProgramBankGrid(bank);
  else
    views.RefreshCombiBankGrid(bank);
}

void CurrentSlotReplaced(Application& app, BankKind kind, int bank, int number) {
  const EditState& e = app.State().Edit;
  const DumpReceivers& receivers = app.Receive().Receivers();
  if (kind == BankKind::Programs) {
    if (bank != e.CurrentProgramBank || number != e.CurrentProgramNumber) return;
    if (!TritonImage::ValidProgramCell(bank, number)) return;
    const Bytes record = app.Image().Program(bank, number);
    if (receivers.IsCurrentProgramLength(record.size()))
      app.Midi().PutCurrentProgram(record, ImageSlotName(app.Profile(), true, bank, number) + " was replaced");
  } else {
    if (bank != e.CurrentCombiBank || number != e.CurrentCombiNumber) return;
    if (!TritonImage::ValidCombiCell(bank, number)) return;
    const Bytes record = app.Image().Combi(bank, number);
    if (receivers.IsCurrentCombiLength(record.size()))
      app.Midi().PutCurrentCombi(record,
                                 "combination " + ImageSlotName(app.Profile(), false, bank, number) + " was replaced");
  }
}

void CurrentSlotTaken(Application& app, BankKind kind, int bank, int number) {
  const EditState& e = app.State().Edit;
  const bool programs = kind == BankKind::Programs;
  if (programs ? bank != e.CurrentProgramBank || number != e.CurrentProgramNumber
               : bank != e.CurrentCombiBank || number != e.CurrentCombiNumber)
    return;
  // Another act's ACK ends no act waiting on the current item of the kind:
  // the slot's record follows that act's answer (a Write: its write
  // request), and goes only while the slot is still the current one.
  app.Transfer().Pending().WhenCurrentFree(
      programs, [&app, kind, bank, number] { CurrentSlotReplaced(app, kind, bank, number); });
}

}  // namespace pel
