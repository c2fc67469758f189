// Start-up: the entry procedure (settings, model, tables) and the steps that
// the start-up window's 200 ms timer runs one per tick (store, pictures and
// main window, MIDI ports, start button).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/timer.h"

namespace pel {

class Application;

// A model chosen in the model chooser: its code and whether it is the Extreme.
struct ModelChoice {
  int code = 0;
  bool extreme = false;
};
// The chooser's buttons 0-4: Triton KBD, Rack, Studio, LE, Extreme.
ModelChoice ModelChoiceOfButton(int index);

// The entry procedure up to the start-up window: reads the settings and the
// recent files, fixes the model (asking `chooser`, which
// must return a choice, when the settings name none of the models kept), sets
// the start values and marks the store's parts present in the image.
void RunEntryProcedure(Application& app, const std::function<ModelChoice()>& chooser);

// Loads the working-image store of the model set up into the editor image;
// initial records stand in for every missing or wrongly sized file, and a
// missing GM bank file is reported. After a run that did not end, the edits
// it kept go back into their edit buffers, owed to the instrument until the
// program is on line (shell/put_back_sends.h).
void LoadWorkingData(Application& app);

// The start-up window's step timer: each 200 ms tick runs the step of the
// counter's value, then counts on. The timer keeps running while a step
// works, so each tick counts from the start of the step before it and the
// step's work is part of the 200 ms; a tick that comes while a step is still
// running (a message window of the step is open) is held, and the next step
// comes a whole interval after the step ends.
class StartupSteps {
 public:
  static constexpr int kIntervalMs = 200;

  explicit StartupSteps(std::unique_ptr<Timer> timer);

  std::function<void()> LoadWorkingData;            // tick 1
  std::function<void()> LoadPicturesAndMainWindow;  // tick 2
  std::function<void()> OpenMidiPorts;              // tick 5
  std::function<void()> EnableStartButton;          // tick 7, after the timer stops

  // Counter 0, timer started.
  void Start();
  int Counter() const { return counter_; }
  bool Running() const { return timer_->IsActive(); }
  Timer& StepTimer() { return *timer_; }

 private:
  void Tick();
  std::unique_ptr<Timer> timer_;
  int counter_ = 0;
  bool inStep_ = false;
  bool held_ = false;
};

}  // namespace pel
