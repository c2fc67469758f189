// The exit sequence of the main window: every way of closing it runs it. Its
// only stop is a store that could not be written, where the user may keep
// the program running.
#pragma once

#include <functional>
#include <string>

#include "banks/working_store.h"

namespace pel {

class Application;

struct ExitSteps {
  std::function<void()> SendAllNotesOff;
  // The main window's place and size, recorded for the settings file.
  std::function<void()> RecordWindowPlacement;
  std::function<void(bool busy)> BusyPointer;
  // Writes the files of the store of the model set up at start that differ
  // from the editor's image (banks, EXB banks, drum kits, patterns, global
  // data); returns what could not be written. Null: nothing to write (the
  // store was written when the quit began, as at a model change).
  std::function<StoreWriteFailure()> SaveStore;
  std::function<void()> CloseMidiSetupAndPorts;
};

// The steps that need no window: all notes off through the virtual keyboard,
// the store written under the start model's tag and counts, the MIDI set-up
// window and the MIDI ports closed.
ExitSteps CoreExitSteps(Application& app);

// The question after a failed store write at exit: what could not be
// written, why, and whether to quit anyway.
std::string QuitAnywayQuestion(const StoreWriteFailure& failure);

// The store write of the exit under the busy pointer. When a file could not
// be written the pointer comes back and the user is asked whether to quit
// anyway (OK); Cancel (or Esc) returns false: the program keeps running with
// everything in memory, and nothing has been closed.
bool SaveStoreOrAskToQuit(Application& app, const ExitSteps& steps);

// All notes off, the settings file, the store (SaveStoreOrAskToQuit), every
// window closed, the MIDI set-up closed and the ports closed, in this order.
// False when the user kept the program running after a failed store write:
// then no window has been closed.
bool RunExitSequence(Application& app, const ExitSteps& steps);

}  // namespace pel
