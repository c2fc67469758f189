#include <QApplication>
#include <memory>

#include "app/application.h"
#include "app/ui/key_event_router.h"
#include "app/ui/qt_timer.h"
#include "app/ui/vpiano.h"
#include "app/ui/working_folder.h"
#include "banks/store_keeper.h"
#include "banks/ui/qt_file_chooser.h"
#include "midi/rtmidi/rtmidi_system.h"
#include "midi/ui/qt_midi_pump.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/message_windows.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/startup_windows.h"
#include "tools/joystick.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(pel::kApplicationTitle);
  // Which window asked last: the message windows and the file chooser point
  // to it, so it is made before them and goes after them.
  pel::AskingWindowTracker askingWindows;
  pel::QtPrompts prompts;
  const pel::WorkingFolderPlan folder = pel::ChooseWorkingFolder(QApplication::arguments());
  if (!folder.Error.empty()) {
    prompts.ShowMessage(folder.Error);
    return 2;
  }
  // One program per working folder: a second one would overwrite at its exit
  // what the first received and wrote.
  pel::WorkingFolderLock folderLock(folder.Folder);
  if (!folderLock.TryLock()) {
    prompts.ShowMessage(folderLock.FailureText());
    return 1;
  }
  // A copy that failed quits: the next start takes it up again.
  if (!pel::TakeOverEarlierWorkingSet(folder, prompts)) return 1;
  // The MIDI system outlives the application, which lets go of it first.
  pel::RtMidiSystem midiSystem;
  pel::QtMidiPump midiPump(midiSystem);
  pel::Application app(folder.Folder, pel::QtTimerFactory(), &prompts);
  // Said once the store is loaded, with what it kept.
  app.State().EarlierRunUnended = folderLock.EarlierRunUnended();
  pel::QtFileChooser fileChooser;
  // A message straight before or after a chooser goes to the window the
  // other went back to.
  prompts.ShareAskingWindows(askingWindows);
  fileChooser.ShareAskingWindows(askingWindows);
  app.FileDialogs().SetChooser(&fileChooser);
  app.Ports().Attach(&midiSystem);
  pel::KeyEventRouter keys(app.Keys());
  qapp.installEventFilter(&keys);

  bool asked = false;
  pel::RunEntryProcedure(app, [&asked] {
    asked = true;
    pel::Model_sel chooser;
    return chooser.Ask();
  });
  // The answer counts from now on, even if this run ends early.
  if (asked) app.WriteSettingsFileReporting();

  pel::MainCommands commands(app);
  std::unique_ptr<pel::Qmain> mainWindow;
  pel::ProgramWindowLinks windowLinks;

  auto steps = std::make_unique<pel::StartupSteps>(app.MakeTimer());
  // Keeps the store up with the editor from the load on: a run that does
  // not end loses at most its last seconds.
  std::unique_ptr<pel::StoreKeeper> storeKeeper;
  steps->LoadWorkingData = [&app, &storeKeeper] {
    pel::LoadWorkingData(app);
    storeKeeper = std::make_unique<pel::StoreKeeper>(app, app.MakeTimer());
  };
  steps->LoadPicturesAndMainWindow = [&] {
    mainWindow = std::make_unique<pel::Qmain>(app, commands);
    mainWindow->EndProgram = [] { QApplication::quit(); };
    auto* piano = new pel::VPiano(app, mainWindow.get());
    mainWindow->SetPianoPanel(piano, [piano] { piano->Sync(); });
    prompts.SetOwner(mainWindow.get());
    windowLinks = pel::InstallProgramWindows(app, commands, mainWindow.get(),
                                             [&app] { return pel::MakeLinuxJoystick(app.MakeTimer()); });
    fileChooser.SetParent(mainWindow.get());
  };
  steps->OpenMidiPorts = [&app] { app.Ports().OpenMidiPorts(); };
  auto* start = new pel::intr(app, std::move(steps));
  start->setAttribute(Qt::WA_DeleteOnClose);
  start->OnStart = [&mainWindow] {
    if (mainWindow) mainWindow->ShowWindow();
  };
  start->show();
  const int rc = QApplication::exec();
  prompts.SetOwner(nullptr);
  fileChooser.SetParent(nullptr);
  mainWindow.reset();
  windowLinks.Banks.reset();
  windowLinks.Combis.reset();
  return rc;
}
