#include "banks/slot_takes.h"

#include "app/application.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "app/formatters.h"
#include "app/text_helpers.h"
#include "midi/dump_receivers.h"
#include "midi/edit_buffer_asks.h"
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

bool TakeSlot(Application& app, BankKind kind, int bank, int number, const Bytes& record, CurrentSlotRule rule,
              const Say& said) {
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
    case CurrentSlotRule::Replaced: CurrentSlotReplaced(app, kind, bank, number, said); break;
    case CurrentSlotRule::Taken: CurrentSlotTaken(app, kind, bank, number, said); break;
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

void CurrentSlotReplaced(Application& app, BankKind kind, int bank, int number, const std::optional<Say>& kept) {
  const EditState& e = app.State().Edit;
  const DumpReceivers& receivers = app.Receive().Receivers();
  const bool programs = kind == BankKind::Programs;
  if (programs ? bank != e.CurrentProgramBank || number != e.CurrentProgramNumber
               : bank != e.CurrentCombiBank || number != e.CurrentCombiNumber)
    return;
  if (!(programs ? TritonImage::ValidProgramCell(bank, number) : TritonImage::ValidCombiCell(bank, number))) return;
  const Bytes record = programs ? app.Image().Program(bank, number) : app.Image().Combi(bank, number);
  if (!(programs ? receivers.IsCurrentProgramLength(record.size()) : receivers.IsCurrentCombiLength(record.size())))
    return;
  const std::string slot = ImageSlotName(app.Profile(), programs, bank, number);
  const std::string name = TrimmedBlanksAndTabs(programs ? GetProgramName(record) : GetCombiName(record));
  // The newest put of the current slot of a kind stands for one waiting.
  static constexpr char kPuts[2] = {};
  EditEntry put;
  put.Record = record;
  put.Said = kept.value_or(Say{});
  put.SaidNow = !kept;
  put.Cause = programs ? slot + " was replaced" : "combination " + slot + " was replaced";
  put.What = std::string(programs ? "program " : "combination ") + slot + (name.empty() ? "" : " (" + name + ")");
  put.NotDone = put.What + " is not loaded into the edit buffer";
  put.Owner = &kPuts[programs ? 0 : 1];
  // (After the edit's owed write, the slot's record as it is then, with the
  // say of now kept; it ends no act asked meanwhile on the current item of
  // its kind, but follows that act's answer.)
  put.Again = [&app, kind, bank, number, programs, said = kept ? *kept : SayOverEditNow(app, programs)] {
    app.Transfer().Pending().WhenCurrentFree(
        programs, [&app, kind, bank, number, said] { CurrentSlotReplaced(app, kind, bank, number, said); });
  };
  (void)PutIntoEditBuffer(app, programs, std::move(put));
}

void CurrentSlotTaken(Application& app, BankKind kind, int bank, int number, const Say& said) {
  const EditState& e = app.State().Edit;
  const bool programs = kind == BankKind::Programs;
  if (programs ? bank != e.CurrentProgramBank || number != e.CurrentProgramNumber
               : bank != e.CurrentCombiBank || number != e.CurrentCombiNumber)
    return;
  // Another act's ACK ends no act waiting on the current item of the kind:
  // the slot's record follows that act's answer (a Write: its write
  // request), and goes only while the slot is still the current one. It
  // keeps the say of its road: a change made meanwhile (while a GET waited)
  // is asked for when it goes.
  app.Transfer().Pending().WhenCurrentFree(
      programs, [&app, kind, bank, number, said] { CurrentSlotReplaced(app, kind, bank, number, said); });
}

}  // namespace pel
