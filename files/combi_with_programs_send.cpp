#include "files/combi_with_programs_send.h"

#include <functional>

#include "app/application.h"
#include "app/formatters.h"
#include "app/text_helpers.h"
#include "banks/slot_writes.h"
#include "combi/combi_editor.h"
#include "combi/triton_combi_class.h"
#include "files/bank_order.h"
#include "files/image_parts.h"
#include "midi/midi_sender.h"
#include "midi/transfers.h"

namespace pel {
namespace {

Triton_Combi_Class Outgoing(Application& app) {
  Triton_Combi_Class c(app.State());
  c.Initialize(app.State().Transfers.OutgoingCombi);
  const TransferState& t = app.State().Transfers;
  c.CombiBn = t.OutgoingCombiBank;
  c.CombiPr = t.OutgoingCombiNumber;
  return c;
}

// The current combination and program slots among those the send wrote take
// their new records, as after any write of the user's over the current slot:
// the combination's slot (when it went to a slot) and the programs of the
// marked timbres that went out (ElementsWritten); an element the instrument
// refused is not counted. Called once the send is over, so that the
// current dumps sent here never stand between an element and its ACK.
void CurrentSlotsTakeWhatWasWritten(Application& app) {
  const TransferState& t = app.State().Transfers;
  if (t.OutgoingCombi.empty()) return;
  const Triton_Combi_Class c = Outgoing(app);
  if (t.OutgoingCombiToSlot && t.ElementsWritten[0])
    CurrentSlotReplaced(app, BankKind::Combis, c.CombiBn, c.CombiPr);
  for (int i = 0; i <= 7; ++i)
    if (t.ElementsWritten[static_cast<std::size_t>(i + 1)] && t.TimbreProgramWriteFlags[static_cast<std::size_t>(i)] &&
        TimbreProgramWritable(app, c, i))
      CurrentSlotReplaced(app, BankKind::Programs, BankOrder(app.Profile(), c.GetBn(i)), c.GetPr(i));
}

// Timbre i's program as its slot takes it: in the form of the slot's bank
// (its one conversion: a full program narrowed on the Triton LE, an LE one
// widened elsewhere) and as the editor's own bank would hold it (SendFault);
// empty for a timbre whose program no slot of the model takes (the GM banks,
// a bank the model lacks). `why`, when given, gets what keeps a program of a
// slot the model has from being written (a MOSS program outside bank F, a
// regular one in it, a record its bank refuses).
Bytes TimbreProgramToWrite(Application& app, const Triton_Combi_Class& combi, int i, std::string* why = nullptr) {
  const ModelProfile& p = app.Profile();
  const int bn = combi.GetBn(i);
  if (bn >= p.ProgramBankCount && bn <= p.ProgramBankCount + 10) return {};  // GM, g 1-g 9, g d
  const int bank = BankOrder(p, bn);
  const int number = combi.GetPr(i);
  if (bank < 0 || !TritonImage::ValidProgramCell(bank, number)) return {};
  const bool internal = bank < p.ProgramBankCount;
  if (!internal && ExbNumberOfProgramImageBank(p, bank) < 0) return {};
  // A timbre that carries no program (its copy could not read one) writes
  // nothing into its slot: the send is refused naming the slot.
  if (combi.Program_Data(i).empty()) {
    if (why) *why = "the combination carries no program for timbre " + std::to_string(i + 1);
    return {};
  }
  Bytes program;
  std::string fault = ConvertProgramForSlot(app.Image(), bank, combi.Program_Data(i), program);
  if (fault.empty()) fault = SendFault(app.Image(), SendPlace::Program, bank, number, program);
  if (fault.empty()) return program;
  if (why) *why = fault;
  return {};
}

// What the send would bring that the editor's own banks would not hold
// (SendFault), as the message that says so; "" when they take all of it.
std::string SendRefusal(Application& app, const Triton_Combi_Class& combi, const std::array<bool, 8>& writeFlags,
                        bool toSlot) {
  const ModelProfile& p = app.Profile();
  const SendPlace place = toSlot ? SendPlace::Combi : SendPlace::CurrentCombi;
  if (const std::string why = SendFault(app.Image(), place, combi.CombiBn, combi.CombiPr, combi.COMBI_DATA());
      !why.empty())
    return NotSentMessage(p, place, combi.CombiBn, combi.CombiPr, why);
  for (int i = 0; i <= 7; ++i) {
    if (!writeFlags[static_cast<std::size_t>(i)]) continue;
    std::string why;
    TimbreProgramToWrite(app, combi, i, &why);
    if (!why.empty())
      return NotSentMessage(p, SendPlace::Program, BankOrder(p, combi.GetBn(i)), combi.GetPr(i), why);
  }
  return {};
}

}  // namespace

bool TimbreProgramWritable(Application& app, const Triton_Combi_Class& combi, int i) {
  return !TimbreProgramToWrite(app, combi, i).empty();
}

std::string OutgoingElementName(Application& app, int i) {
  const Triton_Combi_Class c = Outgoing(app);
  if (c.CData.empty()) return {};
  const std::string name = TrimmedRight(c.ProgramName(i));
  return "Timbre " + std::to_string(i + 1) + ": " + c.BankName(i) + c.ProgramNo(i) + " " + name;
}

bool StartCombiWithProgramsSend(Application& app, const Triton_Combi_Class& combi,
                                const std::array<bool, 8>& writeFlags, bool toSlot) {
  const auto programWritten = [&](int bank, int number) {
    for (int i = 0; i <= 7; ++i)
      if (writeFlags[static_cast<std::size_t>(i)] && TimbreProgramWritable(app, combi, i) &&
          BankOrder(app.Profile(), combi.GetBn(i)) == bank && combi.GetPr(i) == number)
        return true;
    return false;
  };
  // Every element is checked first: one the editor would not hold stops the
  // send before anything is asked or sent.
  if (const std::string why = SendRefusal(app, combi, writeFlags, toSlot); !why.empty()) {
    app.Ui().ShowMessage(why + "\nNothing was sent.");
    return false;
  }
  // The send steps on the instrument's ACKs: not while another act that
  // does waits for its own (an ACK names no request).
  if (!app.RunFlags().OfflineMode) {
    if (const std::string busy = app.Talk().BusyWith(); !busy.empty()) {
      app.Ui().ShowMessage("The combination was not sent with its programs: " + busy + ".\nNothing was sent.");
      return false;
    }
  }
  if (toSlot && !MayReplaceSlot(app, BankKind::Combis, SlotRoad::Send, combi.CombiBn, combi.CombiPr)) return false;
  if (!MayReplaceSlots(app, BankKind::Programs, SlotRoad::Send, programWritten)) return false;
  TransferState& t = app.State().Transfers;
  t.OutgoingCombi = combi.CData;
  t.OutgoingCombiBank = combi.CombiBn;
  t.OutgoingCombiNumber = combi.CombiPr;
  t.OutgoingCombiToSlot = toSlot;
  t.TimbreProgramWriteFlags = writeFlags;
  t.ElementsWritten = {};
  // The time-out's question names the timbre's program as the timbre does.
  app.Transfer().MidiSetup().Hooks().ElementName = [&app](int i) { return OutgoingElementName(app, i); };
  app.Transfer().MidiSetup().Hooks().CombiSendEnded = [&app] {
    // Ended after an ACK time-out or a refusal: the elements acknowledged
    // were written.
    app.Transfer().MidiSetup().CombiSendOver();
    CurrentSlotsTakeWhatWasWritten(app);
    if (app.Transfer().CloseTransmittingWindow) app.Transfer().CloseTransmittingWindow();
  };
  SendCombiWithProgramsStep(app, -1, toSlot);
  return true;
}

void SendCombiWithProgramsStep(Application& app, int step, bool toSlot) {
  TransferState& t = app.State().Transfers;
  MidiSetupController& setup = app.Transfer().MidiSetup();
  const bool offline = app.RunFlags().OfflineMode;
  // "Transmitting..." counts the eight timbres.
  Transfers& windows = app.Transfer();
  auto progress = [&windows](int value) {
    if (windows.ShowTransmittingProgress) windows.ShowTransmittingProgress(8, value);
  };
  auto closeProgress = [&windows] {
    if (windows.CloseTransmittingWindow) windows.CloseTransmittingWindow();
  };
  // Sends one element, which on line waits for its own ACK; false when
  // nothing went out (the sender said why) and the send ended there.
  const auto sendElement = [&](const std::function<void()>& send) {
    // An element that went out counts as written until the instrument
    // refuses it (off-line, stored at once by loop-back).
    const auto sent = [&t] {
      if (t.ElementSendIndex >= 0 && t.ElementSendIndex <= 8)
        t.ElementsWritten[static_cast<std::size_t>(t.ElementSendIndex)] = true;
    };
    if (offline) {
      send();
      sent();
      return true;
    }
    if (setup.StartAckTimeout(send)) {
      sent();
      return true;
    }
    t.ElementAckPending = false;
    closeProgress();
    if (setup.Hooks().CombiSendEnded) setup.Hooks().CombiSendEnded();
    return false;
  };
  while (true) {
    t.ElementSendIndex = step + 1;
    t.ElementAckPending = true;
    if (t.OutgoingCombi.empty()) {
      t.ElementAckPending = false;  // nothing to send: no ACK is awaited
      return;
    }
    const Triton_Combi_Class c = Outgoing(app);
    if (step == -1) {
      const Bytes data = c.COMBI_DATA();
      progress(0);
      const auto send = [&] {
        if (toSlot)
          app.Midi().SendCombiBankSlot(data, c.CombiBn, c.CombiPr, true);
        else
          app.Midi().SendCurrentCombiDump(data, "a combination was sent with its programs");
      };
      if (!sendElement(send)) return;
      closeProgress();
      if (!offline) return;
      step = 0;
      continue;
    }
    int i = step;
    while (i >= 0 && i <= 7 &&
           !(t.TimbreProgramWriteFlags[static_cast<std::size_t>(i)] && TimbreProgramWritable(app, c, i)))
      ++i;
    if (step >= 0 && i <= 7) {
      progress(step + 1);
      t.ElementSendIndex = i + 1;
      const auto send = [&] {
        app.Midi().SendProgramBankSlot(TimbreProgramToWrite(app, c, i), BankOrder(app.Profile(), c.GetBn(i)),
                                       c.GetPr(i), true);
      };
      if (!sendElement(send)) return;
      if (!offline) return;
      step = i + 1;
      continue;
    }
    // No marked timbre left: the send is complete.
    t.ElementAckPending = false;
    setup.StopAckTimeout();
    setup.CombiSendOver();
    closeProgress();
    CurrentSlotsTakeWhatWasWritten(app);
    return;
  }
}

void CombiElementAcknowledged(Application& app) {
  TransferState& t = app.State().Transfers;
  const int element = t.ElementSendIndex;
  t.ElementAckPending = false;
  SendCombiWithProgramsStep(app, element, false);
}

}  // namespace pel
