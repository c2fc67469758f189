#include "shell/exit_sequence.h"

#include "app/application.h"
#include "app/settings.h"
#include "banks/store_keeper.h"
#include "midi/midi_ports.h"

namespace pel {

ExitSteps CoreExitSteps(Application& app) {
  ExitSteps steps;
  steps.SendAllNotesOff = [&app] { app.Keyboard().Keyboard().SendAllNotesOff(); };
  steps.SaveStore = [&app] {
    StoreWriteFailure failure;
    SaveStoreAtExit(app, &failure);
    return failure;
  };
  steps.CloseMidiSetupAndPorts = [&app] {
    app.Windows().Unload(WindowId::MIDI_IO);
    app.Ports().CloseMidiPorts();
  };
  return steps;
}

namespace {

constexpr char kSettingsPart[] = "the settings";

}  // namespace

std::string WriteFailedQuestion(const StoreWriteFailure& failure, ExitRoad road) {
  std::string what;
  for (std::size_t i = 0; i < failure.Parts.size(); ++i) {
    if (i > 0) what += i + 1 == failure.Parts.size() ? " and " : ", ";
    what += failure.Parts[i];
  }
  if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') what[0] = static_cast<char>(what[0] - 'a' + 'A');
  std::string text = what + " could not be written to the working folder.";
  // A question: no empty line.
  if (!failure.Why.empty()) text += "\n" + failure.Why;
  text += road == ExitRoad::Quit ? "\nQuit anyway?" : "\nChange the model anyway?";
  text += " The changes not written are then lost.";
  bool settings = false;
  for (const std::string& part : failure.Parts) settings = settings || part == kSettingsPart;
  if (road == ExitRoad::ModelChange && settings) text += "\nWithout the settings the next start keeps the model it had.";
  return text + "\nCancel keeps the program running with everything as it is.";
}

namespace {

// Runs under the busy pointer, which comes back for the question and stays
// back when the answer keeps the program running. The new settings are made
// ready beside the old file before the store is written, so one question
// covers both, and replace it only once the store is written or the user
// goes on: Cancel leaves the settings file as it was (at a model change
// still naming the running model).
bool WrittenOrGoOnAnyway(Application& app, const ExitSteps& steps, ExitRoad road, const ModelChoice* nextModel) {
  if (steps.RecordWindowPlacement) steps.RecordWindowPlacement();
  app.Config().CurrentMode = app.State().Edit.CurrentMode;
  if (steps.BusyPointer) steps.BusyPointer(true);
  Settings settings = app.Config();
  if (nextModel) SetModelOfNextStart(settings, nextModel->code, nextModel->extreme);
  StoreWriteFailure failure;
  StagedFile staged = StageSettings(app.WorkingFolder(), settings);
  if (!staged.Ready()) {
    failure.Parts.push_back(kSettingsPart);
    failure.Why = staged.Error();
  }
  if (steps.SaveStore) {
    const StoreWriteFailure store = steps.SaveStore();
    failure.Parts.insert(failure.Parts.end(), store.Parts.begin(), store.Parts.end());
    if (!store.Why.empty()) failure.Why += (failure.Why.empty() ? "" : "\n") + store.Why;
  }
  std::string why;
  // Nothing failed: the settings go in place. One that fails there (rare:
  // it was ready) is asked as any failed write is.
  const bool failed = !failure.Empty();
  if (!failed) {
    if (staged.Commit(&why)) return true;
    failure.Parts.push_back(kSettingsPart);
    failure.Why = why;
  }
  if (steps.BusyPointer) steps.BusyPointer(false);
  if (!app.Ui().ShowConfirm(WriteFailedQuestion(failure, road))) return false;
  if (steps.BusyPointer) steps.BusyPointer(true);
  // The user goes on: the settings ready go in place now; a failure here is
  // said as the question would have said it.
  if (failed && staged.Ready() && !staged.Commit(&why)) {
    if (road == ExitRoad::ModelChange) why += "\nThe next start keeps the model it had.";
    app.Ui().ShowMessage(why);
  }
  return true;
}

void CloseWindowsAndPorts(Application& app, const ExitSteps& steps) {
  app.Windows().CloseAllWindows();
  if (steps.CloseMidiSetupAndPorts) steps.CloseMidiSetupAndPorts();
}

}  // namespace

bool WriteOrAskToGoOn(Application& app, const ExitSteps& steps, ExitRoad road, const ModelChoice* nextModel) {
  if (!WrittenOrGoOnAnyway(app, steps, road, nextModel)) return false;
  if (steps.BusyPointer) steps.BusyPointer(false);
  return true;
}

void CloseForExit(Application& app, const ExitSteps& steps) {
  if (steps.BusyPointer) steps.BusyPointer(true);
  CloseWindowsAndPorts(app, steps);
  if (steps.BusyPointer) steps.BusyPointer(false);
}

bool RunExitSequence(Application& app, const ExitSteps& steps) {
  if (steps.SendAllNotesOff) steps.SendAllNotesOff();
  if (!WrittenOrGoOnAnyway(app, steps, ExitRoad::Quit, nullptr)) return false;
  // The busy pointer stays from the writes on through the closing.
  CloseWindowsAndPorts(app, steps);
  if (steps.BusyPointer) steps.BusyPointer(false);
  return true;
}

}  // namespace pel
