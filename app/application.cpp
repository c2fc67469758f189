// The members of the application object that need none of the engines: the
// settings, the model chosen and the timers.
#include "app/application.h"

namespace pel {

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
  // The model holds for the whole run: every container judges the records it
  // holds by it, so a later call changes nothing.
  if (modelChosen_) return;
  state_.Profile.IsExtreme = isExtreme && code == kModelTritonStudio;
  SelectModel(state_.Profile, code, state_.Config.GlobalChannel, &hooks_);
  // The editor's image, built before any model was chosen, is made for this
  // one while it holds nothing; once it holds records it keeps their form.
  (void)state_.EditorImage.TakeModel(state_.Profile);
  SetModelOfNextStart(state_.Config, state_.Profile.ModelCode, state_.Profile.IsExtreme);
  state_.Run.ExtremeFeatures = state_.Profile.IsExtreme;
  // The sequencer side starts from the initial song set-up of the model, so
  // its changes have a buffer to land in.
  if (startSongSetup_) startSongSetup_();
  modelChosen_ = true;
  state_.StartModelCode = state_.Profile.ModelCode;
  state_.StartIsExtreme = state_.Profile.IsExtreme;
}

bool Application::WriteSettingsFile(std::string* error) const {
  return WriteSettings(state_.WorkingFolder, state_.Config, error);
}

bool Application::WriteSettingsFileReporting() {
  std::string error;
  if (WriteSettingsFile(&error)) return true;
  prompts_->ShowMessage("The settings could not be written:\n" + error);
  return false;
}

std::unique_ptr<Timer> Application::MakeTimer() const {
  if (timers_) return timers_();
  return std::make_unique<ManualTimer>();
}

}  // namespace pel
