// The exit sequence of the main window: every way of closing it runs it. Its
// only stop is a settings file or a store that could not be written, where
// the user may keep the program running.
#pragma once

#include <functional>
#include <string>

#include "banks/working_store.h"
#include "shell/startup.h"

namespace pel {

class Application;

struct ExitSteps {
  std::function<void()> SendAllNotesOff;
  // The main window's place and size, recorded for the settings file.
  std::function<void()> RecordWindowPlacement;
  std::function<void(bool busy)> BusyPointer;
  // Writes the files of the store of the model set up at start that differ
  // from the editor's image (banks, EXB banks, drum kits, patterns, global
  // data); returns what could not be written.
  std::function<StoreWriteFailure()> SaveStore;
  std::function<void()> CloseMidiSetupAndPorts;
};

// The steps that need no window: all notes off through the virtual keyboard,
// the store written under the start model's tag and counts, the MIDI set-up
// window and the MIDI ports closed.
ExitSteps CoreExitSteps(Application& app);

// Why the settings file and the store are written before the windows close:
// the program quits, or it changes model (and then closes for the restart).
enum class ExitRoad { Quit, ModelChange };

// The question after a failed write at the exit or at a model change: what
// could not be written (the settings, parts of the store), why, and whether
// to quit (or change the model) anyway.
std::string WriteFailedQuestion(const StoreWriteFailure& failure, ExitRoad road);

// The writes before the windows close, under the busy pointer: the main
// window's placement and the current mode recorded, then the settings file
// (naming `nextModel` for the next start when given: a model change) made
// ready, the store written, and the settings put in place. When anything
// could not be written the pointer comes back and the user is asked the
// road's question once; Cancel (or Esc) returns false: the program keeps
// running with everything in memory, nothing has been closed, and the
// settings file is as it was (a model change called off leaves it naming the
// running model). The settings go in place only after the store was written
// or the user chose to go on.
bool WriteOrAskToGoOn(Application& app, const ExitSteps& steps, ExitRoad road, const ModelChoice* nextModel = nullptr);

// Every window closed, the MIDI set-up closed and the ports closed: the end
// of the exit, once everything was written.
void CloseForExit(Application& app, const ExitSteps& steps);

// All notes off, the settings file and the store (WriteOrAskToGoOn), every
// window closed, the MIDI set-up closed and the ports closed, in this order.
// False when the user kept the program running after a failed write: then no
// window has been closed.
bool RunExitSequence(Application& app, const ExitSteps& steps);

}  // namespace pel
