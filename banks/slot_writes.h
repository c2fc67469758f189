// The user's own commands that replace records of the editor's image end
// here: pastes and initializations, bank files loaded, dropped or opened,
// banks sent in from the Bank Manager or the PCG Manager, exchanges and auto
// writes. Dumps received from the instrument take their own road.
//
// The views that follow the image's banks (the bank windows' grids, the
// combination and song pages' timbre program names, the effect library's
// source list) are told through the receive side's window calls, the road a
// received dump takes. A write that went out as a looped-back slot dump has
// told them already and only needs the current slot's part.
//
// When the current program or combination slot is among the records
// replaced, its new record becomes the current item: it is sent as the
// current program or combination dump and looped back, on-line and off-line
// alike, so the pages, the name panel and a later WRITE hold what the slot
// now holds. Before any of these commands changes anything, the edit buffer
// of the kind asks for an edit not written when the slot it belongs to, or
// the current slot it would be reloaded from, is among those replaced
// (MayReplaceSlots); dumps received from the instrument are the instrument's
// own and ask nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/sent_acts.h"
#include "banks/bank_window_model.h"
#include "banks/slot_takes.h"
#include "midi/edit_buffer_documents.h"

namespace pel {

class Application;

// Before a command replaces slots of the editor's image (`replaced` names
// them): the edit buffer's question, when it holds an edit not written whose
// slot or current slot is among them, naming the command by `road`
// (EditBufferDocument::MayReplace). False: the command stops, having changed
// nothing.
bool MayReplaceSlots(Application& app, BankKind kind, SlotRoad road,
                     const std::function<bool(int bank, int number)>& replaced);
bool MayReplaceSlot(Application& app, BankKind kind, SlotRoad road, int bank, int number);
// Whether MayReplaceSlots over `replaced` would ask the edit buffer's question.
bool EditQuestionDue(Application& app, BankKind kind, const std::function<bool(int bank, int number)>& replaced);
// A command that asks a question of its own ("Replace : A000 ?") asks once:
// the edit buffer's question when it is due, whose answer then decides for
// the command, else its own (`ownQuestion`, true to go on). False: the
// command stops, having changed nothing.
bool MayReplaceSlotsAskingOnce(Application& app, BankKind kind, SlotRoad road,
                               const std::function<bool(int bank, int number)>& replaced,
                               const std::function<bool()>& ownQuestion);
bool MayReplaceBank(Application& app, BankKind kind, SlotRoad road, int bank);
// Before a command replaces the edit buffer alone (Load Single Program or
// Combination, GET): an edit not written is asked for, as before a road that
// replaces its slot. True: the command goes on now. False: it stops; after
// Yes it goes on from `road.Then` once the instrument took the edit.
bool MayReplaceEditBuffer(Application& app, BankKind kind, const DropRoad& road);

// The current slot's record goes to the editor when it lies in the bank
// given (a slot: banks/slot_takes.h CurrentSlotReplaced).
void CurrentBankReplaced(Application& app, BankKind kind, int bank);

// Both parts, for a slot or a bank the caller wrote itself.
void SlotReplaced(Application& app, BankKind kind, int bank, int number);
void BankReplaced(Application& app, BankKind kind, int bank);

// The bank windows' Paste of the copy buffer into a slot (the slot popup's,
// and Edit > Paste on the current slot): the record in the slot's form
// (BankWindowModel::PasteRecord: a full one narrowed on the Triton LE, a
// combination copied with its programs as its bare record), checked by the
// slot's bank before anything is sent; then, when the edit buffer's question
// lets it, written into the slot (WriteSlots: on line the slot takes it on
// the instrument's ACK, and the edit buffer and the instrument's current
// program (combination) take it then when it is the current slot). A record
// the slot refuses is said once ("Not pasted into A005: ..."). True when
// pasted.
bool PasteIntoSlot(Application& app, BankWindowModel& model, int bank, int number);

// A record written into a slot of the instrument's memory and of the
// editor's image.
struct SlotWrite {
  Bytes Record;
  int Bank = 0, Number = 0;
  // The item being edited written into its own slot (a Write without the
  // WRITE command): the instrument's edit buffer holds it already, and the
  // editor's current item is not sent again when the slot is the current
  // one.
  bool FromEditBuffer = false;
  // The user's own replacement of the slot (a paste, Insert Initial): on its
  // ACK the current item is replaced as by the user (CurrentSlotReplaced),
  // which ends an act waiting on the current item of its kind.
  bool ByTheUser = false;
};
// How the current item follows `w` once its slot took it (TakeSlot).
CurrentSlotRule CurrentRuleOf(const SlotWrite& w);
// Writes `writes` as one act (SentActs::SendEach), in order, each as its
// slot's dump. The editor's slot takes its record (TakeSlot: the image, the
// views that follow it, the current item when it is the current slot by
// CurrentRuleOf, then `taken` for the caller's own view) once the
// instrument acknowledged it;
// off line or with no output at once. A slot the instrument refused, did
// not answer for or was never sent keeps what it held, and the act's one
// message says which (SentActs::NotWritten, led by `lead` where there are
// several). A slot left unanswered ends the write: the slots after it are
// not sent. A record the road would not send is said by it and left out.
// `ended` runs once the act has ended, however (not when nothing waits).
// What `notTaken` says as the act ends follows its message, on a line of its
// own, where it says something. Returns the act (SentActs::Stop stops it) and how many slots
// wait for their answers.
SentActs::Started WriteSlots(Application& app, BankKind kind, const std::vector<SlotWrite>& writes,
                             const std::string& lead, std::function<void(int bank, int number)> taken = {},
                             std::function<void()> ended = {}, std::function<std::string()> notTaken = {});

// A program or combination the user auditions put into the edit buffer
// without a write (a library's, a phantom bank's or a Manager's row, a
// snapshot, a genetics parent or child, a MOSS entry): it becomes the current
// item and goes out as the current dump (MidiSender::PutCurrentProgram),
// dropping an edit not written without a question, as choosing a slot does.
// While the write a Yes to the edit buffer's question started is owed it
// replaces nothing: it waits for that write and is put once the instrument
// took it (a later audition waiting takes the place of an earlier one);
// refused or unanswered, the edit stays in the edit buffer and the write's
// one message ends "..., and the program \"Grand\" is not auditioned".
// True when it was put now.
bool PutAuditioned(Application& app, bool programs, const Bytes& record, const std::string& cause);
// The wait of an audition (PutAuditioned, or one that goes out otherwise: a
// combination sent with its programs as the current combination): `then`
// makes it once the instrument took the edit's owed write; `notDone` ("the
// program \"Grand\" is not auditioned") ends the write's message when it
// was not. False when no such write is owed: the audition goes on now.
bool AuditionWaitsForWrite(Application& app, bool programs, std::function<void()> then, std::string notDone);

// An auditioned program, in the model's own form (a full program narrowed on
// the Triton LE): with writeSlot it replaces the current program slot and
// goes out as that slot's dump, which the slot takes as WriteSlots says
// (false when the edit buffer's question or the slot's bank stopped it), else it becomes the current program and goes out
// as the current program dump; one the program being edited would refuse
// (another form) does neither and is said (false). While the edit's write
// is owed, the audition waits for it as PutAuditioned says (true).
bool AuditionCurrentProgram(Application& app, const Bytes& program, bool writeSlot);

}  // namespace pel
