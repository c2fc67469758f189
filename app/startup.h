// Start-up: the entry procedure (settings, model, tables) and the steps that
// the start-up window's 200 ms timer runs one per tick (store, pictures and
// main window, MIDI ports, start button).
#pragma once

#include <filesystem>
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
// The chooser's buttons 0-4: Triton Keyboard, Rack, Studio, LE, Extreme.
ModelChoice ModelChoiceOfButton(int index);

// The entry procedure up to the start-up window: reads the settings and the
// recent files, fixes the model (asking `chooser`, which
// must return a choice, when the settings name none of the models kept), sets
// the start values and marks the store's parts present in the image.
void RunEntryProcedure(Application& app, const std::function<ModelChoice()>& chooser);

// The readers of the working-image store. Each loads one file into the editor
// image and says whether it did.
struct WorkingStoreReaders {
  std::function<bool(const std::filesystem::path&)> LoadGlobalFile;
  std::function<bool(const std::filesystem::path&)> LoadPatternBankFile;
  std::function<bool(const std::filesystem::path&)> LoadDrumKitBankFile;
  std::function<bool(const std::filesystem::path&)> LoadRomDrumKits;
  std::function<bool(const std::filesystem::path&, int bank)> LoadProgramBankFile;
  std::function<bool(const std::filesystem::path&, int bank)> LoadCombiBankFile;
  std::function<bool(const std::filesystem::path&, int gmBank)> LoadGmBanks;
};

inline constexpr const char* kMissingGmFileMessage = "Missing tritongm.dat file - run full setup!";

// Loads the working-image store of the model set up into the editor image;
// initial records stand in for every missing or wrongly sized file. A reader
// left empty counts as failing.
void LoadWorkingData(Application& app, const WorkingStoreReaders& readers);

// The start-up window's step timer: each 200 ms tick runs the step of the
// counter's value, then counts on.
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
};

}  // namespace pel
