// The Receive window's engine: starts a receive run of program banks,
// combination banks, drum kits, user patterns or everything. The receivers
// drive the run on (they request the next item, start the next kind or close
// the window) through the status, progress and close calls below.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/instrument_waits.h"
#include "app/prompts.h"
#include "app/timer.h"
#include "midi/midi_sender.h"

namespace pel {

// What the Receive window receives (ReceiveKind).
enum ReceiveKindCode : int {
  kReceiveProgramBanks = 28,
  kReceiveCombiBanks = 29,
  kReceiveEverything = 35,
  kReceiveDrumKits = 269,
  kReceivePatterns = 308,
};

inline constexpr const char* kOfflineReceiveStatus = "OFF-LINE: nothing requested";

class ReceiveRun {
 public:
  ReceiveRun(AppState& state, MidiSender& sender) : state_(state), sender_(sender) {}

  // The step timer (a step whose dump does not arrive by its request's
  // deadline in the conversation ends the run) and the message window.
  // Without them a run waits as long as it takes.
  void Attach(std::unique_ptr<Timer> timer, Prompts* prompts, const Conversation* conversation = nullptr);

  // The "Small Dumps" box: one slot at a time.
  bool SmallDumps = false;

  // Starts (or continues with) the kind: sets the run flags, the status and
  // the progress range, and sends the first request. Off-line nothing is
  // requested: the status and a message say so.
  void Start_Receive(int kind);
  // The start button.
  void StartButton() { Start_Receive(state_.Transfers.ReceiveKind); }
  // The stop button: the run ends, the window stays.
  void StopButton();
  // A request is out and its dump awaited.
  bool Running() const { return timer_ && timer_->IsActive(); }
  // A dump of the run arrived: the step is done (the next one, if any, is
  // started by the receivers).
  void DataArrived();
  // How long a step may take: the ACK time-out plus the wire time of the
  // dump it waits for (kind as Start_Receive takes it; slot: one record).
  int StepTimeoutMs(int kind, bool slot) const;
  // The step timer ran out: the run ends with a message naming the step.
  void StepTimedOut();
  Timer* StepTimer() { return timer_.get(); }

  // Called by the receivers as the run goes on.
  void SetStatus(const std::string& text);
  void SetProgress(int value);
  // The receivers end the run: the window closes.
  void CloseWindow();
  // Closing the window (by the user too): clears the run flags, so that late
  // dumps are stored but request nothing.
  void Closed();

  std::string Status;
  int ProgressMax = 128;
  int Progress = 0;
  std::function<void()> Changed;       // status or progress moved
  std::function<void()> CloseRequested;  // the window is to close

 private:
  void Notify();
  void Arm(int ms);
  std::string ProgramBankLetter(int sysexBank) const;
  std::string CombiBankLetter(int sysexBank) const;
  int EverythingSteps() const;

  AppState& state_;
  MidiSender& sender_;
  std::unique_ptr<Timer> timer_;
  Prompts* prompts_ = nullptr;
  int slotTimeoutMs_ = 0;
  const Conversation* conversation_ = nullptr;
};

}  // namespace pel
