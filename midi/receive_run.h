// The Receive window's engine: a receive run of program banks, combination
// banks, drum kits, user patterns or everything (program banks, then
// combination banks, drum kits, user patterns and the global data), whole
// or one item at a time ("Small Dumps").
//
// A run is an act of the conversation (app/conversation.h): it keeps its own
// state (what it receives, the bank, the next item, where a run of
// everything stands) and sends each step's request as its own entry. It
// steps only on the answer to that entry, after the receive side has stored
// it as it stores any dump (Answered, from the conversation): a dump from the instrument's panel,
// another window's own answer (a kit or pattern asked alone, the Global
// window's Receive) and the program's own loop-back are stored as always but
// never step, end or clear a run. A step ends at its own entry's deadline
// (Expired), said once. A run ended by the user (Stop, the window closed) or
// by a mode change ends aloud, once; its request's answer, when it comes, is
// dropped as late and changes nothing. A run stopped by a refusal (an ERR to
// its request, or a dump the editor did not take) says which parts were not
// received. The kits and patterns it received one at a time are written to
// the store once, when their part ends, however it ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/app_state.h"
#include "app/conversation.h"
#include "app/prompts.h"
#include "app/store_writes.h"
#include "midi/midi_sender.h"

namespace pel {

// What the Receive window receives.
enum ReceiveKindCode : int {
  kReceiveProgramBanks = 28,
  kReceiveCombiBanks = 29,
  kReceiveEverything = 35,
  kReceiveDrumKits = 269,
  kReceivePatterns = 308,
};

inline constexpr const char* kOfflineReceiveStatus = "OFF-LINE: nothing requested";

class ReceiveRun : public Asker {
 public:
  // `store`: where the run's kit and pattern writes are gathered.
  ReceiveRun(AppState& state, MidiSender& sender, StoreWrites& store) : state_(state), sender_(sender), writes_(store) {
    writes_.Join(this, &store_);
  }
  ReceiveRun(const ReceiveRun&) = delete;
  ReceiveRun& operator=(const ReceiveRun&) = delete;
  ~ReceiveRun() override;

  // The conversation the run's requests are entered in, and the message
  // window. Without the conversation a run sends its first request and
  // waits for nothing.
  void Attach(Prompts* prompts, Conversation* conversation);

  // The "Small Dumps" box: one item at a time.
  bool SmallDumps = false;

  // What the window's Start receives: set by the menus before they show it
  // (a program or combination bank by its SysEx number; allBanks: every
  // bank of the kind from `bank` on).
  void Choose(int kind, int bank = 0, bool allBanks = false);
  int ChosenKind() const { return kind_; }

  // Starts a run of `kind` (the bank and all-banks as chosen): the status,
  // the progress range and the first request. Off-line nothing is
  // requested: the status and a message say so. Any other kind does
  // nothing. A run that would replace places edited since they came from
  // the instrument (TritonImage::ProgramEdited and its kin) asks first,
  // once, naming them: Cancel starts nothing (a run still going goes on).
  void Start_Receive(int kind);
  // The start button.
  void StartButton() { Start_Receive(kind_); }
  // The stop button: the run ends, said in the window ("Stopped"); the
  // window stays.
  void StopButton();
  // A request of the run is out and its answer awaited.
  bool Running() const { return awaiting_; }

  // The mode changed: a run waiting for its answer ends, said.
  void ModeChanged();
  // The window closed (by the run or the user): a run still waiting for its
  // answer ends, said.
  void Closed();

  // The conversation's calls: the deadline of the run's request passed with
  // no answer (the run ends, said); its answer, once the receive side has
  // stored it: the run goes on with its next step, or completes (the window
  // closes); refused, by the instrument or by the editor, the run ends, said
  // naming what was not received.
  void Expired(const Lapse& lapse) override;
  void Answered(const Reply& reply) override;

  std::string Status;
  int ProgressMax = 128;
  int Progress = 0;
  std::function<void()> Changed;         // status or progress moved
  std::function<void()> CloseRequested;  // the window is to close
  // Midi Setup's TEST was answered ("MIDI COMMUNICATION OK!"): a step
  // that then gets nothing names only the interface as the likely cause
  // (NoAnswerCauses), not the ports nor the instrument's EXC filter.
  std::function<bool()> TestAnswered;

 private:
  enum class Part { None, Programs, Combis, Kits, Patterns, Global };

  // The question before a run of `kind` replaces edited places; true when
  // there are none or the user lets it go on.
  bool MayReplaceEdited(int kind);
  // The say its question at Start gave (midi/say_gate.h): the edited
  // places of the run with what they held then.
  Say say_;

  void Notify();
  // Starts receiving `part` (for banks: of SysEx bank `bank`): status,
  // progress and its first request.
  void StartPart(Part part, int bank);
  // Sends the request of the step the run stands at as its own entry.
  void Request();
  // The run's own answer was stored: the next step, or the end.
  void Next();
  // The run completed: it says what it received on the status line
  // (SayTransferEndedWell), and the window closes.
  void Complete();
  // " Received: Program Bank A", "Received all data from the Triton KBD":
  // what the run standing at its last step received.
  std::string ReceivedWords() const;
  // The run ends before its answer came, said with `cause`.
  void End(const std::string& cause);
  void Reset();
  // The parts the run has not received, from the step it stands at on:
  // "program banks B, C and D, the combination banks, ..."; "" when the
  // step's own answer is all it lacks (`fromStep` false: only what comes
  // after the step).
  std::string NotReceived(bool fromStep) const;
  // The bank after `bank` in a run of several banks; -1 after the last.
  int NextProgramBank(int bank) const;
  int NextCombiBank(int bank) const;
  int BankSteps(bool programs) const;
  // The bar's step of the run of everything or of all banks of a kind.
  int StepIndex() const;
  std::string BankLetter(bool programs, int bank) const;
  std::string SlotBankLetter(bool programs, int bank) const;

  AppState& state_;
  MidiSender& sender_;
  StoreWrites& writes_;
  Prompts* prompts_ = nullptr;
  Conversation* conversation_ = nullptr;

  // As chosen for the window.
  int kind_ = 0;
  int chosenBank_ = 0;
  bool chosenAllBanks_ = false;

  // The run.
  Part part_ = Part::None;
  int bank_ = 0;  // SysEx bank of a program or combination part
  int item_ = 0;  // the slot, kit or pattern asked for (Small Dumps)
  bool small_ = false;
  bool everything_ = false;
  bool allBanks_ = false;
  bool awaiting_ = false;  // a request of the run is owed its answer
  // The kits a run of one kit at a time could not ask for ("drum kits
  // 127-143"), said when it passed them; "" when it asked for every one.
  std::string kitsNotAsked_;
  // The kits and patterns the run's own answers stored: their store file is
  // written once, when the run's part ends (its last item, or the run
  // ended), not once per item.
  StoreOwed store_;
};

}  // namespace pel
