#include "files/combi_with_programs_send.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/formatters.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/slot_writes.h"
#include "combi/combi_editor.h"
#include "combi/triton_combi_class.h"
#include "files/bank_order.h"
#include "files/image_parts.h"
#include "midi/edit_buffer_asks.h"
#include "midi/midi_sender.h"
#include "midi/combi_send.h"
#include "midi/transfers.h"

namespace pel {
namespace {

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
  // Sent as the current combination it replaces the combination edit
  // buffer: while the write of its edit a Yes started is owed, the send
  // waits for it, and is started once the instrument took it.
  if (!toSlot && AuditionWaitsForWrite(
                     app, false, [&app, combi, writeFlags] { StartCombiWithProgramsSend(app, combi, writeFlags, false); },
                     "the combination \"" + Trimmed(combi.COMBI_DATA().substr(0, 16)) + "\" is not sent with its programs"))
    return false;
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
  // The elements: the combination, then each marked timbre's program that
  // a slot takes, in timbre order. Each slot dump goes without its
  // loop-back: the editor's slot takes it on the instrument's ACK (the
  // current slots once the send is over, below). Sent as
  // the current combination, it is a whole item the user puts into the
  // editor.
  std::vector<CombiSendElement> elements;
  const Bytes data = combi.COMBI_DATA();
  const int combiBank = combi.CombiBn, combiNumber = combi.CombiPr;
  // The says over the edit buffers as the send starts, its questions
  // answered: the current items' puts keep them while the send runs.
  const Say combiSaid = SayOverEditNow(app, false), programSaid = SayOverEditNow(app, true);
  CombiSendElement first{"the combination",
                         [&app, data, combiBank, combiNumber, toSlot, combiSaid] {
                           if (toSlot) {
                             app.Midi().SendCombiBankSlot(data, combiBank, combiNumber, false);
                             return;
                           }
                           EditEntry put;
                           put.Record = data;
                           put.Said = combiSaid;
                           put.Cause = "a combination was sent with its programs";
                           put.What = "the combination \"" + Trimmed(data.substr(0, 16)) + "\"";
                           put.NotDone = put.What + " is not sent with its programs";
                           (void)PutIntoEditBuffer(app, false, std::move(put));
                         },
                         -1};
  if (toSlot) {
    first.Slot = ImageSlotName(app.Profile(), false, combiBank, combiNumber);
    first.Acknowledged = [&app, data, combiBank, combiNumber] {
      TakeSlot(app, BankKind::Combis, combiBank, combiNumber, data, CurrentSlotRule::Left);
    };
  }
  elements.push_back(std::move(first));
  // The program slots each element writes, by element (the combination: none).
  std::vector<std::pair<int, int>> slots{{-1, -1}};
  int shown = 0;  // "Transmitting..." counts the timbres: the one before, plus one
  for (int i = 0; i <= 7; ++i) {
    if (!writeFlags[static_cast<std::size_t>(i)]) continue;
    Bytes program = TimbreProgramToWrite(app, combi, i);
    if (program.empty()) continue;
    const int bank = BankOrder(app.Profile(), combi.GetBn(i)), number = combi.GetPr(i);
    const std::string slot = ImageSlotName(app.Profile(), true, bank, number);
    // Named by the slot its dump goes to (the timbre's bank and number now,
    // not as the combination first read them).
    const std::string name = "Timbre " + std::to_string(i + 1) + ": " + slot + " " + TrimmedRight(combi.ProgramName(i));
    CombiSendElement e{name,
                       [&app, program, bank, number] {
                         app.Midi().SendProgramBankSlot(program, bank, number, false);
                       },
                       shown + 1};
    e.Slot = slot;
    e.Acknowledged = [&app, program = std::move(program), bank, number] {
      TakeSlot(app, BankKind::Programs, bank, number, program, CurrentSlotRule::Left);
    };
    elements.push_back(std::move(e));
    slots.emplace_back(bank, number);
    shown = i + 1;
  }
  // Once the send is over, the current combination and program slots among
  // those the instrument acknowledged take their new records, as after any
  // write of the user's over the current slot (so that the current dumps
  // sent here never stand between an element and its ACK).
  app.Transfer().CombiWithPrograms().Start(
      std::move(elements),
      [&app, slots, toSlot, combiBank, combiNumber, combiSaid, programSaid](const std::vector<bool>& written) {
        if (toSlot && !written.empty() && written[0])
          CurrentSlotReplaced(app, BankKind::Combis, combiBank, combiNumber, combiSaid);
        for (std::size_t k = 1; k < slots.size() && k < written.size(); ++k)
          if (written[k]) CurrentSlotReplaced(app, BankKind::Programs, slots[k].first, slots[k].second, programSaid);
      });
  return true;
}

}  // namespace pel
