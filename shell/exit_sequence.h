// The exit sequence of the main window: every way of closing it runs it, and
// it never cancels the close.
#pragma once

#include <functional>

namespace pel {

class Application;

struct ExitSteps {
  std::function<void()> SendAllNotesOff;
  // The main window's place and size, recorded for the settings file.
  std::function<void()> RecordWindowPlacement;
  std::function<void(bool busy)> BusyPointer;
  // Program and combination banks (and the EXB banks) of the store of the
  // model set up at start.
  std::function<void()> SaveBanksToStore;
  std::function<void()> CloseMidiSetupAndPorts;
};

// The steps that need no window: all notes off through the virtual keyboard,
// the store's banks written under the start model's tag and counts, the MIDI
// set-up window and the MIDI ports closed.
ExitSteps CoreExitSteps(Application& app);

// All notes off, the settings file, the store's banks, every window closed,
// the MIDI set-up closed and the ports closed, in this order.
void RunExitSequence(Application& app, const ExitSteps& steps);

}  // namespace pel
