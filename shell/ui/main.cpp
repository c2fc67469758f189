#include <QApplication>
#include <memory>

#include "app/application.h"
#include "app/ui/key_event_router.h"
#include "app/ui/qt_timer.h"
#include "app/ui/vpiano.h"
#include "app/ui/working_folder.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "banks/ui/qt_file_chooser.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/mixer_flow_install.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/ui/tri_mfx.h"
#include "files/editor_part_sends.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/rtmidi/rtmidi_system.h"
#include "midi/ui/qt_midi_pump.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "param_lists/ui/list_par.h"
#include "program/ui/cmb_prgsel.h"
#include "program/ui/patch_view.h"
#include "program/ui/prop_prg.h"
#include "program/ui/section_windows.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/message_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/startup_windows.h"
#include "shell/ui/window_hooks.h"
#include "tools/joystick.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/tool_windows.h"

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
  std::unique_ptr<pel::ReceiveWindows> combiLinks;
  std::unique_ptr<pel::ReceiveWindows> bankLinks;

  auto steps = std::make_unique<pel::StartupSteps>(app.MakeTimer());
  steps->LoadWorkingData = [&app] { pel::LoadWorkingData(app); };
  steps->LoadPicturesAndMainWindow = [&] {
    mainWindow = std::make_unique<pel::Qmain>(app, commands);
    mainWindow->EndProgram = [] { QApplication::quit(); };
    auto* piano = new pel::VPiano(app, mainWindow.get());
    mainWindow->SetPianoPanel(piano, [piano] { piano->Sync(); });
    prompts.SetOwner(mainWindow.get());
    pel::InstallTransferWindows(app, mainWindow.get());
    pel::HookTransferWindows(app, app.Windows());
    pel::InstallToolWindows(app, mainWindow.get(), [&app] { return pel::MakeLinuxJoystick(app.MakeTimer()); });
    pel::HookToolWindows(app);
    pel::InstallDrumWindows(app, mainWindow.get());
    pel::HookDrumWindows(app);
    pel::InstallProgramSectionWindows(app, mainWindow.get());
    pel::InstallProgramPicker(app, mainWindow.get());
    pel::InstallPatchView(app, mainWindow.get());
    pel::InstallProgramProperty(app, mainWindow.get());
    pel::HookProgramProperty(app);
    pel::InstallArpGlobalWindows(app, mainWindow.get());
    pel::HookPatternWindows(app);
    pel::InstallParameterListWindows(app, mainWindow.get());
    combiLinks = pel::InstallCombiWindows(app, mainWindow.get());
    pel::InstallCombiArranger(app, mainWindow.get());
    pel::InstallLibraryWindows(app, mainWindow.get());
    pel::HookLibraryWindows(app);
    pel::InstallPhantomWindows(app, mainWindow.get());
    bankLinks = pel::InstallBankWindows(app, mainWindow.get(), commands.Links());
    pel::HookBankWindows(app, commands.Services);
    pel::InstallMixerWindows(app, mainWindow.get());
    pel::InstallGeneticsWindow(app, mainWindow.get());
    pel::InstallMossLibraryWindows(app, mainWindow.get());
    pel::InstallEffectWindows(app, mainWindow.get());
    commands.Services.ShowReceive = [&app](int kind) { pel::ShowReceiveWindow(app, kind); };
    commands.Services.ShowTransmit = [&app](int kind) { pel::ShowTransmitWindow(app, kind, 0); };
    app.SendHooks().ShowTransmit = [&app](int kind, int tag) { pel::ShowTransmitWindow(app, kind, tag); };
    pel::InstallPcgManagerWindow(app, mainWindow.get());
    pel::InstallBankManagerWindow(app, mainWindow.get());
    pel::HookBankManagerWindow(app, commands.Services);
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
  bankLinks.reset();
  combiLinks.reset();
  return rc;
}
