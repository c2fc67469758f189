#include "app/application.h"

#include "banks/working_store.h"
#include "combi/song_setup_files.h"
#include "midi/transfers.h"
#include "program/name_tables.h"

namespace pel {

Application::Application(std::filesystem::path workingFolder, TimerFactory timers, Prompts* prompts)
    : timers_(std::move(timers)), prompts_(prompts ? prompts : &defaultPrompts_) {
  state_.WorkingFolder = std::move(workingFolder);
  InstallNameTables(*this);
  keys_.PcKeyDown = [this](int& key) { keyboard_.Keyboard().HandlePcKeyDown(key); };
  keys_.PcKeyUp = [this](int key) { keyboard_.Keyboard().HandlePcKeyUp(key); };
  modes_.SendModeChange = [this](int mode) { midi_.SendModeChange(mode); };
  keyboard_.SendShort = [this](int status, int data1, int data2) { midi_.SendShortMessage(status, data1, data2); };
  keyboard_.BuildCurrentProgram = [this] { return program_.BuildCurrentProgram(); };
  // A snapshot taken is acknowledged with a beep (the snapshots window, once
  // built, adds its row here as well).
  keyboard_.SnapshotAdded = [this](bool) { prompts_->Beep(); };
  midi_.Hooks.LoopBack = [this](const Bytes& message) { receive_.ReceiveSysEx(message); };
  midi_.Hooks.UpdateFromParameterChange = [this](const Bytes& body) { receive_.Road().UpdateFromParameterChange(body); };
  midi_.Hooks.UpdateFromDrumParameterChange = [this](const Bytes& body) {
    receive_.Road().UpdateFromDrumParameterChange(body);
  };
  midi_.Hooks.UpdateFromPatternParameterChange = [this](const Bytes& body) {
    receive_.Road().UpdateFromPatternParameterChange(body);
  };
  ports_.MoveLearnTarget = [this](int value) { keyboard_.Keyboard().MoveLearnTarget(value); };
  ports_.ReceiveSysEx = [this](const Bytes& message) { receive_.ReceiveSysEx(message); };
  // A kit or pattern sent without its loop-back is written to the store here
  // (with the loop-back, the receive side writes it).
  midi_.Hooks.SaveDrumKitToStore = [this](int kit) { SaveDrumKitToStore(*this, kit); };
  midi_.Hooks.SavePatternToStore = [this](int pattern) { SavePatternToStore(*this, pattern); };
  fileDialog_.SetMidiInputsEnabled = [this](bool on) { ports_.InputsEnabled = on; };
  transfers_ = std::make_unique<Transfers>(*this);
}

Application::~Application() = default;

void Application::ReadSettingsAndRecentFiles() {
  ReadSettings(state_.WorkingFolder, state_.Config);
  state_.RecentFiles = ReadRecentFiles(state_.WorkingFolder);
}

int Application::ModelFromSettings(bool* isExtreme) const {
  const Settings& s = state_.Config;
  if (isExtreme) *isExtreme = false;
  if (s.IsExtreme == 1) {
    if (isExtreme) *isExtreme = true;
    return kModelTritonStudio;
  }
  if (s.ModelCode == kModelTriton || s.ModelCode == kModelTritonRack || s.ModelCode == kModelTritonStudio)
    return s.ModelCode;
  return 0;
}

void Application::ChooseModel(int code, bool isExtreme) {
  state_.Profile.IsExtreme = isExtreme && code == kModelTritonStudio;
  SelectModel(state_.Profile, code, state_.Config.GlobalChannel, &hooks_);
  state_.Config.ModelCode = state_.Profile.ModelCode;
  state_.Config.IsExtreme = state_.Profile.IsExtreme ? 1 : 0;
  state_.Run.ExtremeFeatures = state_.Profile.IsExtreme;
  // The sequencer side starts from the initial song set-up of the model, so
  // its changes have a buffer to land in.
  song_.SetSongSetup(BuildInitialSongSetup(state_.Profile));
  if (!modelChosen_) {
    modelChosen_ = true;
    state_.StartModelCode = state_.Profile.ModelCode;
    state_.StartIsExtreme = state_.Profile.IsExtreme;
  }
}

bool Application::WriteSettingsFile(std::string* error) const {
  return WriteSettings(state_.WorkingFolder, state_.Config, error);
}

std::unique_ptr<Timer> Application::MakeTimer() const {
  if (timers_) return timers_();
  return std::make_unique<ManualTimer>();
}

}  // namespace pel
