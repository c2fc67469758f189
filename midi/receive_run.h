// The Receive window's engine: starts a receive run of program banks,
// combination banks, drum kits, user patterns or everything. The receivers
// drive the run on (they request the next item, start the next kind or close
// the window) through the status, progress and close calls below.
#pragma once

#include <functional>
#include <string>

#include "app/app_state.h"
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

class ReceiveRun {
 public:
  ReceiveRun(AppState& state, MidiSender& sender) : state_(state), sender_(sender) {}

  // The "Small Dumps" box: one slot at a time.
  bool SmallDumps = false;

  // Starts (or continues with) the kind: sets the run flags, the status and
  // the progress range, and sends the first request.
  void Start_Receive(int kind);
  // The start button.
  void StartButton() { Start_Receive(state_.Transfers.ReceiveKind); }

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
  std::string ProgramBankLetter(int sysexBank) const;
  std::string CombiBankLetter(int sysexBank) const;

  AppState& state_;
  MidiSender& sender_;
};

}  // namespace pel
