/*
 * Runs popup menu choices through AppPopupActions on an Application in a temporary folder and
 * checks their effects. The first test records the outgoing MIDI messages and reads the shared
 * state; the second logs which registered window a GM bank choice reaches, and by which call. Both
 * lend the Application pointers to local objects, so they take them back before the end.
 */
#include "shell/popup_actions.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"
#include "support/test_paths.h"

namespace pel {
namespace {

struct RecordingOutput : MidiOutput {
  std::vector<Bytes> messages;
  void SendMessage(const Bytes& m) override { messages.push_back(m); }
};

TEST(AppPopupActions, ChoicesGoOutAsParameterChanges) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  RecordingOutput out;
  app.Midi().SetOutput(&out);
  app.RunFlags().OfflineMode = false;
  AppPopupActions actions(app);
  PopupMenus menus(app.State(), actions);
  menus.Load(app.State().Names);
  app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
  menus.Choose(PopupMenu::Scales, 5);
  ASSERT_EQ(out.messages.size(), 1u);
  // The chosen index, 5, is the last byte before F7, which closes the SysEx message.
  EXPECT_EQ(out.messages[0], rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, 0x03, 0x00, 0x00, 0x00, 0x09, 0x00, 0x05, 0xF7}));
  menus.Choose(PopupMenu::ShowPiano, 2);
  EXPECT_EQ(app.State().Keyboard.PlayMode, 2);
  EXPECT_EQ(app.State().Keyboard.PianoLabel, "Minor");
  // A choice made while received data is being applied must send nothing. The count still being 1
  // below covers this choice and the piano one, which only changed the keyboard state.
  app.RunFlags().ApplyingReceivedData = true;
  menus.Choose(PopupMenu::PMODE, 1);
  EXPECT_EQ(out.messages.size(), 1u);
  app.RunFlags().ApplyingReceivedData = false;

  // The filter type goes to the oscillator being edited: OSC 2's filter is group 19.
  const int mode = app.Profile().Modes.ProgramEdit;
  app.Program().ChangeOSC(1);
  menus.Choose(PopupMenu::FiltType, 1);
  app.Program().ChangeOSC(0);
  menus.Choose(PopupMenu::FiltType, 0);
  ASSERT_EQ(out.messages.size(), 3u);
  // substr(4, 8) skips F0 42 30 50 and drops the closing F7, leaving the group as the fourth byte
  // and the chosen index as the last.
  EXPECT_EQ(out.messages[1].substr(4, 8), rec::Of({0x41, mode, 0, 19, 0, 0, 0, 1}));
  EXPECT_EQ(out.messages[2].substr(4, 8), rec::Of({0x41, mode, 0, 6, 0, 0, 0, 0}));
  // out is declared after app and so is destroyed first; app must not keep a pointer to it.
  app.Midi().SetOutput(nullptr);
}

// The GM bank menu's table reaches the window its tag names, when that
// window is loaded.
struct RecordingGmWindow : ManagedWindow, GmMenuWindow {
  // Shared by both windows, so one list shows the order of calls across them; it must be set
  // before any call.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void ShowWindow() override {}
  void HideWindow() override {}
  void UnloadWindow() override {}
  void ShowGmPanel(int b) override { log->push_back(name + " panel " + std::to_string(b)); }
  void SwitchGmBank(int b) override { log->push_back(name + " switch " + std::to_string(b)); }
  void FillGmSelector(int b) override { log->push_back(name + " fill " + std::to_string(b)); }
};

TEST(AppPopupActions, GmChoicesReachTheLoadedWindowOfTheirTag) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  AppPopupActions actions(app);
  PopupMenus menus(app.State(), actions);
  menus.Load(app.State().Names);
  std::vector<std::string> log;
  auto choose = [&](const char* tag, int i) {
    menus.SetTag(PopupMenu::mnuGM, tag);
    menus.Choose(PopupMenu::mnuGM, i);
  };
  // Nothing loaded: nothing to act on.
  choose("Prg", 1);
  choose("PrgEdit", 2);
  choose("Cmb", 3);
  EXPECT_TRUE(log.empty());
  RecordingGmWindow banks, picker;
  banks.log = picker.log = &log;
  banks.name = "banks";
  picker.name = "picker";
  app.Windows().Register(WindowId::BANKS_Prg, &banks);
  app.Windows().Register(WindowId::Cmb_PrgSel, &picker);
  choose("Prg", 4);
  choose("PrgEdit", 10);
  choose("Cmb", 3);
  // A tag that names no window is ignored: four choices leave three log entries.
  choose("Other", 5);
  EXPECT_EQ(log, (std::vector<std::string>{"banks panel 4", "banks switch 10", "picker fill 3"}));
  app.Windows().Unregister(WindowId::BANKS_Prg, &banks);
  app.Windows().Unregister(WindowId::Cmb_PrgSel, &picker);
}

}  // namespace
}  // namespace pel
