#include "banks/slot_writes.h"

#include <cctype>
#include <memory>
#include <utility>

#include "app/application.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "midi/edit_buffer_asks.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"

namespace pel {

bool MayReplaceSlots(Application& app, BankKind kind, SlotRoad road,
                     const std::function<bool(int bank, int number)>& replaced) {
  return app.EditBuffer(kind == BankKind::Programs).MayReplace(replaced, road);
}

bool EditQuestionDue(Application& app, BankKind kind, const std::function<bool(int bank, int number)>& replaced) {
  return app.EditBuffer(kind == BankKind::Programs).AsksBeforeReplacing(replaced);
}

bool MayReplaceSlotsAskingOnce(Application& app, BankKind kind, SlotRoad road,
                               const std::function<bool(int bank, int number)>& replaced,
                               const std::function<bool()>& ownQuestion) {
  if (EditQuestionDue(app, kind, replaced)) return MayReplaceSlots(app, kind, road, replaced);
  return ownQuestion();
}

bool MayReplaceSlot(Application& app, BankKind kind, SlotRoad road, int bank, int number) {
  return MayReplaceSlots(app, kind, road, [bank, number](int b, int n) { return b == bank && n == number; });
}

bool MayReplaceBank(Application& app, BankKind kind, SlotRoad road, int bank) {
  return MayReplaceSlots(app, kind, road, [bank](int b, int) { return b == bank; });
}

bool MayReplaceEditBuffer(Application& app, BankKind kind, const DropRoad& road) {
  return app.EditBuffer(kind == BankKind::Programs).MayDrop(road);
}

void CurrentBankReplaced(Application& app, BankKind kind, int bank) {
  const EditState& e = app.State().Edit;
  if (kind == BankKind::Programs)
    CurrentSlotReplaced(app, kind, bank, e.CurrentProgramNumber);
  else
    CurrentSlotReplaced(app, kind, bank, e.CurrentCombiNumber);
}

void SlotReplaced(Application& app, BankKind kind, int bank, int number) {
  ImageSlotChanged(app, kind, bank, number);
  CurrentSlotReplaced(app, kind, bank, number);
}

void BankReplaced(Application& app, BankKind kind, int bank) {
  ImageBankChanged(app, kind, bank);
  CurrentBankReplaced(app, kind, bank);
}

bool PasteIntoSlot(Application& app, BankWindowModel& model, int bank, int number) {
  const bool programs = model.Programs();
  std::string why;
  const Bytes record = model.PasteRecord(bank, &why);
  // The slot's bank decides through the image's gate, before anything is sent.
  if (!record.empty()) why = programs ? app.Image().ProgramFault(bank, record) : app.Image().CombiFault(bank, record);
  if (!why.empty()) {
    app.Ui().ShowMessage("Not pasted into " + ImageSlotName(app.Profile(), programs, bank, number) + ": " + why + ".");
    return false;
  }
  if (record.empty() || !MayReplaceSlot(app, model.Kind(), SlotRoad::Paste, bank, number)) return false;
  // The paste is a write into the instrument's slot: the editor's slot takes
  // it on the instrument's own ACK, and its refusal is said as the paste's.
  WriteSlots(app, model.Kind(), {{.Record = record, .Bank = bank, .Number = number, .ByTheUser = true}}, {});
  return true;
}

CurrentSlotRule CurrentRuleOf(const SlotWrite& w) {
  return w.ByTheUser ? CurrentSlotRule::Replaced : w.FromEditBuffer ? CurrentSlotRule::Left : CurrentSlotRule::Taken;
}

SentActs::Started WriteSlots(Application& app, BankKind kind, const std::vector<SlotWrite>& writes,
                             const std::string& lead, std::function<void(int bank, int number)> taken,
                             std::function<void()> ended, std::function<std::string()> notTaken) {
  const bool programs = kind == BankKind::Programs;
  SentActs::Items act;
  auto done = std::make_shared<std::function<void(int, int)>>(std::move(taken));
  // The say over the edit buffer the road gave as it began (its question
  // over the edit, asked before this): the current slot's put keeps it
  // until the slot's ACK, and after, while another act waits.
  const Say said = SayOverEditNow(app, programs);
  for (const SlotWrite& w : writes) {
    SentActs::Item item;
    item.Slot = ImageSlotName(app.Profile(), programs, w.Bank, w.Number);
    item.Name = (programs ? "program " : "combination ") + item.Slot;
    // The dump goes without its loop-back: the editor takes it on the ACK.
    item.Send = [&app, programs, w] {
      return programs ? app.Midi().SendProgramBankSlot(w.Record, w.Bank, w.Number, false)
                      : app.Midi().SendCombiBankSlot(w.Record, w.Bank, w.Number, false);
    };
    item.Acknowledged = [&app, kind, w, done, said] {
      TakeSlot(app, kind, w.Bank, w.Number, w.Record, CurrentRuleOf(w), said);
      if (*done) (*done)(w.Bank, w.Number);
    };
    act.List.push_back(std::move(item));
  }
  act.Said = [&app, lead, notTaken = std::move(notTaken)](const SentActs::Ending& ending) {
    std::string text = app.Sends().NotWritten(ending, lead);
    // (Read as the act ends: what was left undone meanwhile is said too.)
    const std::string more = notTaken ? notTaken() : std::string();
    if (!text.empty() && !more.empty()) text += "\n" + more;
    return text;
  };
  if (ended) act.Ended = [ended = std::move(ended)](const SentActs::Ending&) { ended(); };
  return app.Sends().SendEach(std::move(act));
}

bool AuditionCurrentProgram(Application& app, const Bytes& offered, bool writeSlot) {
  AppState& s = app.State();
  // A program of the other form (a full one of a Bank Manager image or a PCG
  // file on the Triton LE) is auditioned in the model's own, through the
  // program's one conversion; a MOSS program has one form and stays.
  Bytes program = offered;
  if (offered.size() != static_cast<std::size_t>(form::kMossProgram))
    (void)ConvertProgramRecord(offered, s.Profile.ProgramRecordLength(), program);
  if (writeSlot) {
    const int bank = s.Edit.CurrentProgramBank, number = s.Edit.CurrentProgramNumber;
    if (const std::string why = s.EditorImage.ProgramFault(bank, program); !why.empty()) {
      app.Ui().ShowMessage("Not written into " + ImageSlotName(app.Profile(), true, bank, number) + ": " + why + ".");
      return false;
    }
    if (!MayReplaceSlot(app, BankKind::Programs, SlotRoad::Write, bank, number)) return false;
    WriteSlots(app, BankKind::Programs, {{program, bank, number}}, {});
  } else {
    // The program being edited takes only a program of its form: one it would
    // refuse is neither made current nor sent.
    if (const std::string why = app.Program().RecordFault(program); !why.empty()) {
      app.Ui().ShowMessage("The program \"" + Trimmed(program.substr(0, 16)) + "\" was not auditioned: " + why + ".");
      return false;
    }
    (void)PutAuditioned(app, true, program, "the program \"" + Trimmed(program.substr(0, 16)) + "\" was auditioned");
  }
  return true;
}

bool PutAuditioned(Application& app, bool programs, const Bytes& record, const std::string& cause) {
  const std::string item =
      std::string(programs ? "the program \"" : "the combination \"") + Trimmed(record.substr(0, 16)) + "\"";
  const std::string notDone = item + " is not auditioned";
  // Auditioning drops the edit the user saw, as choosing a slot does: the
  // put carries the say for the buffer as it is now, and one that waits
  // for the edit's write keeps it.
  EditEntry put;
  put.Record = record;
  put.Said = SayOverEditNow(app, programs);
  put.Cause = cause;
  put.What = item;
  put.NotDone = notDone;
  const auto later = [&app, programs, put] { (void)PutIntoEditBuffer(app, programs, put); };
  if (AuditionWaitsForWrite(app, programs, later, notDone)) return false;
  put.SaidNow = true;
  return PutIntoEditBuffer(app, programs, std::move(put));
}

bool AuditionWaitsForWrite(Application& app, bool programs, std::function<void()> then, std::string notDone) {
  // Every audition waits under one owner: the last one chosen is the one
  // made once the edit is written.
  static constexpr char kAuditions = 0;
  return app.EditBuffer(programs).WaitsForWrite(&kAuditions, std::move(then), std::move(notDone));
}

}  // namespace pel
