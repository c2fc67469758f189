// The popup menus of the program pages address the oscillator being edited.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/popup_actions.h"
#include "support/test_paths.h"

namespace pel {
namespace {

struct RecordingOutput : MidiOutput {
  std::vector<Bytes> messages;
  void SendMessage(const Bytes& m) override { messages.push_back(m); }
};

TEST(ProgramPopups, FilterTypeGoesToTheOscillatorBeingEdited) {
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
  const int mode = app.Profile().Modes.ProgramEdit;

  app.Program().ChangeOSC(1);
  menus.Choose(PopupMenu::FiltType, 1);
  app.Program().ChangeOSC(0);
  menus.Choose(PopupMenu::FiltType, 0);
  ASSERT_EQ(out.messages.size(), 2u);
  // 41h, mode, 0, group, 0, parameter 0, value: OSC 2's filter is group 19.
  EXPECT_EQ(out.messages[0].substr(4, 8), rec::Of({0x41, mode, 0, 19, 0, 0, 0, 1}));
  EXPECT_EQ(out.messages[1].substr(4, 8), rec::Of({0x41, mode, 0, 6, 0, 0, 0, 0}));
  app.Midi().SetOutput(nullptr);
}

}  // namespace
}  // namespace pel
