#include "shell/startup.h"

#include "app/application.h"
#include "app/model_profile.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "files/exb_banks.h"
#include "moss/moss_editor.h"
#include "shell/put_back_sends.h"

namespace pel {

ModelChoice ModelChoiceOfButton(int index) {
  switch (index) {
    case 0: return {kModelTriton, false};
    case 1: return {kModelTritonRack, false};
    case 2: return {kModelTritonStudio, false};
    case 3: return {kModelTritonLE, false};
    case 4: return {kModelTritonStudio, true};
    default: return {};
  }
}

void RunEntryProcedure(Application& app, const std::function<ModelChoice()>& chooser) {
  app.ReadSettingsAndRecentFiles();

  bool extreme = false;
  int code = app.ModelFromSettings(&extreme);
  if (code == 0 && chooser) {
    const ModelChoice c = chooser();
    code = c.code;
    extreme = c.extreme;
  }
  if (!IsKnownModelCode(code)) {
    code = kModelTriton;
    extreme = false;
  }
  app.ChooseModel(code, extreme);
  // The MOSS parameter table, on every model, board or not.
  app.Moss().BuildMossParTable();

  AppState& s = app.State();
  s.Config.NoteVelocity = 100;
  // The editor mode comes back from the settings without telling the instrument.
  s.Edit.CurrentMode = s.Config.CurrentMode;

  const ModelProfile& p = s.Profile;
  TritonImage& image = s.EditorImage;
  // The EXB banks (every model but the LE); their loader marks them present.
  if (!p.IsLE()) LoadExbBanksFromStore(s.WorkingFolder, p, image, &s.DamagedStoreFiles);
}

void LoadWorkingData(Application& app) {
  LoadWorkingStore(app, [&app] {
    KeptEditsBack back = PutBackKeptEdits(app, app.State().EarlierRunUnended);
    // The instrument does not hold what was put back: it goes there once on
    // line, and the message says so.
    back.Then = OwePutBackEdits(app, back);
    return back;
  });
}

StartupSteps::StartupSteps(std::unique_ptr<Timer> timer) : timer_(std::move(timer)) {
  timer_->OnTick = [this] { Tick(); };
}

void StartupSteps::Start() {
  counter_ = 0;
  timer_->Start(kIntervalMs);
}

void StartupSteps::Tick() {
  if (inStep_) {
    held_ = true;
    return;
  }
  const int c = counter_++;
  std::function<void()>* step = nullptr;
  switch (c) {
    case 1: step = &LoadWorkingData; break;
    case 2: step = &LoadPicturesAndMainWindow; break;
    case 5: step = &OpenMidiPorts; break;
    case 7:
      timer_->Stop();
      if (EnableStartButton) EnableStartButton();
      return;
    default: return;
  }
  if (!*step) return;
  inStep_ = true;
  held_ = false;
  (*step)();
  inStep_ = false;
  // A message window of the step held the ticks until it was answered.
  if (held_) timer_->Start(kIntervalMs);
}

}  // namespace pel
