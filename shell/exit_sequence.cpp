#include "shell/exit_sequence.h"

#include "app/application.h"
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

std::string QuitAnywayQuestion(const StoreWriteFailure& failure) {
  std::string what;
  for (std::size_t i = 0; i < failure.Parts.size(); ++i) {
    if (i > 0) what += i + 1 == failure.Parts.size() ? " and " : ", ";
    what += failure.Parts[i];
  }
  if (!what.empty() && what[0] >= 'a' && what[0] <= 'z') what[0] = static_cast<char>(what[0] - 'a' + 'A');
  std::string text = what + " could not be written to the working folder.";
  if (!failure.Why.empty()) text += "\n\n" + failure.Why;
  return text +
         "\n\nQuit anyway? Their changes since they were last written are then lost.\n"
         "Cancel keeps the program running with everything as it is.";
}

namespace {

// Runs under the busy pointer, which comes back for the question and stays
// back when the answer keeps the program running.
bool StoreWrittenOrQuitAnyway(Application& app, const ExitSteps& steps) {
  if (!steps.SaveStore) return true;
  const StoreWriteFailure failure = steps.SaveStore();
  if (failure.Empty()) return true;
  if (steps.BusyPointer) steps.BusyPointer(false);
  if (!app.Ui().ShowConfirm(QuitAnywayQuestion(failure))) return false;
  if (steps.BusyPointer) steps.BusyPointer(true);
  return true;
}

}  // namespace

bool SaveStoreOrAskToQuit(Application& app, const ExitSteps& steps) {
  if (steps.BusyPointer) steps.BusyPointer(true);
  if (!StoreWrittenOrQuitAnyway(app, steps)) return false;
  if (steps.BusyPointer) steps.BusyPointer(false);
  return true;
}

bool RunExitSequence(Application& app, const ExitSteps& steps) {
  if (steps.SendAllNotesOff) steps.SendAllNotesOff();
  if (steps.RecordWindowPlacement) steps.RecordWindowPlacement();
  app.Config().CurrentMode = app.State().Edit.CurrentMode;
  app.WriteSettingsFileReporting();
  if (steps.BusyPointer) steps.BusyPointer(true);
  if (!StoreWrittenOrQuitAnyway(app, steps)) return false;
  app.Windows().CloseAllWindows();
  if (steps.CloseMidiSetupAndPorts) steps.CloseMidiSetupAndPorts();
  if (steps.BusyPointer) steps.BusyPointer(false);
  return true;
}

}  // namespace pel
