#include "shell/exit_sequence.h"

#include "app/application.h"
#include "banks/working_store.h"
#include "midi/midi_ports.h"

namespace pel {

ExitSteps CoreExitSteps(Application& app) {
  ExitSteps steps;
  steps.SendAllNotesOff = [&app] { app.Keyboard().Keyboard().SendAllNotesOff(); };
  steps.SaveBanksToStore = [&app] { SaveBanksAtExit(app); };
  steps.CloseMidiSetupAndPorts = [&app] {
    app.Windows().Unload(WindowId::MIDI_IO);
    app.Ports().CloseMidiPorts();
  };
  return steps;
}

void RunExitSequence(Application& app, const ExitSteps& steps) {
  if (steps.SendAllNotesOff) steps.SendAllNotesOff();
  if (steps.RecordWindowPlacement) steps.RecordWindowPlacement();
  app.Config().CurrentMode = app.State().Edit.CurrentMode;
  app.WriteSettingsFileReporting();
  if (steps.BusyPointer) steps.BusyPointer(true);
  if (steps.SaveBanksToStore) steps.SaveBanksToStore();
  app.Windows().CloseAllWindows();
  if (steps.CloseMidiSetupAndPorts) steps.CloseMidiSetupAndPorts();
  if (steps.BusyPointer) steps.BusyPointer(false);
}

}  // namespace pel
