/*
 * Drives the main window's commands (menu entries, toolbar buttons, a dropped file, Ctrl keys)
 * with stubs standing in for the services and a fake set of windows. Each stub adds a short line
 * to the same call log the fake windows write to, so one comparison checks what was called, with
 * which numbers and in what order. What the user is told is gathered apart, in the prompts'
 * messages. The outcome of a button depends on the current mode, bank and off-line flag, so a test
 * sets these in the application's state before pressing.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/key_codes.h"
#include "shell/main_commands.h"
#include "support/fake_windows.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Members are built in the order of their declaration: the folder comes before the application
// that works in it, and the application before the commands and fake windows that take it. Moving
// a declaration would hand a constructor something not yet built.
class MainCommandsTest : public ::testing::Test {
 protected:
  MainCommandsTest() : app(dir.path()), commands(app), windows(app.Windows(), false) {
    app.ChooseModel(kModelTriton, false);
    MainServices& s = commands.Services;
    s.BankManagerAutoShow = [this](int n) { Log("AutoShow " + std::to_string(n)); };
    s.SavePartToFile = [this](int bank, int kind) { Log("Save " + std::to_string(bank) + " " + std::to_string(kind)); };
    // The path is filled in whatever the result, so only the returned flag tells the command
    // whether a bank was loaded.
    s.LoadPartFromFile = [this](int bank, int kind, std::string& path) {
      Log("Load " + std::to_string(bank) + " " + std::to_string(kind));
      path = "bank.tpb";
      return loads;
    };
    s.RefreshProgramBankGrid = [this](int bank) { Log("RefreshPrg " + std::to_string(bank)); };
    s.RefreshCombiBankGrid = [this](int bank) { Log("RefreshCmb " + std::to_string(bank)); };
    s.RequestDump = [this](int kind, int a, int b) {
      Log("Request " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    s.SendCurrentProgram = [this] { Log("SendPrg"); };
    s.SendCurrentCombi = [this] { Log("SendCmb"); };
    s.ShowReceive = [this](int kind) { Log("Receive " + std::to_string(kind)); };
    s.ShowTransmit = [this](int kind) { Log("Transmit " + std::to_string(kind)); };
    s.OpenDroppedAllDataFile = [this](const std::string& p, int kind) { Log("Drop " + p + " " + std::to_string(kind)); };
    s.CloseMainWindow = [this] { Log("Close"); };
  }
  void Log(const std::string& s) { windows.Log.Calls.push_back(s); }
  std::vector<std::string>& calls() { return windows.Log.Calls; }
  void InMode(int mode) { app.State().Edit.CurrentMode = mode; }
  // Mode numbers come from the profile of the model chosen in the constructor, so the tests name
  // modes instead of fixing their values.
  const ModeNumbers& m() { return app.Profile().Modes; }

  test::TempDir dir;
  Application app;
  // The cast is unchecked: it relies on an application built from a folder alone having recording
  // prompts as its Ui().
  RecordingPrompts& prompts = static_cast<RecordingPrompts&>(app.Ui());
  MainCommands commands;
  test::FakeWindowSet windows;
  // What the load stub returns; false plays a file choice the user cancelled.
  bool loads = true;
};

TEST_F(MainCommandsTest, ToolsMenuOpensTheToolWindows) {
  commands.ControllerMixer();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Show CC_Cnt"}));
}

TEST_F(MainCommandsTest, OpenLoadsTheCurrentBankOfTheMode) {
  app.State().Edit.CurrentProgramBank = 2;
  app.State().Edit.CurrentCombiBank = 3;
  InMode(m().ProgramEdit);
  commands.ToolbarButton("Open");
  EXPECT_EQ(commands.ProgramBankFilePath, "bank.tpb");
  InMode(m().Combi);
  commands.ToolbarButton("Open");
  loads = false;
  commands.ToolbarButton("Open");  // cancelled: no refresh
  InMode(m().Sequencer);
  commands.ToolbarButton("Open");
  // Program edit mode loads program bank 2 as kind 5 and refreshes its grid; combi mode loads bank
  // 3 as kind 7 and does the same. The last "Load 3 7" is the cancelled one, and Open in sequencer
  // mode adds nothing.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Load 2 5", "RefreshPrg 2", "Load 3 7", "RefreshCmb 3", "Load 3 7"}));
}

// Banks count from 0, so an index equal to ProgramBankCount lies one past the last counted bank.
// The button still returns true, since its name is known even though there is nothing to load.
TEST_F(MainCommandsTest, OpenDoesNothingWithTheGmBankCurrent) {
  app.State().Edit.CurrentProgramBank = app.Profile().ProgramBankCount;
  InMode(m().Program);
  EXPECT_TRUE(commands.ToolbarButton("Open"));
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainCommandsTest, DumpButtonsFollowTheMode) {
  // Off-line, GETdump would stop at a refusal message and no request would be logged.
  app.RunFlags().OfflineMode = false;
  EditState& e = app.State().Edit;
  e.CurrentProgramBank = 1;
  e.CurrentProgramNumber = 7;
  e.CurrentCombiBank = 2;
  e.CurrentCombiNumber = 9;
  InMode(m().Program);
  commands.ToolbarButton("GETdump");
  commands.ToolbarButton("SENDdump");
  commands.ToolbarButton("Save");
  InMode(m().CombiEdit);
  commands.ToolbarButton("GETdump");
  commands.ToolbarButton("SENDdump");
  commands.ToolbarButton("Save");
  InMode(m().Sequencer);
  commands.ToolbarButton("GETdump");
  commands.ToolbarButton("SENDdump");
  commands.ToolbarButton("Save");
  commands.ToolbarButton("Write");
  InMode(m().Global);
  commands.ToolbarButton("GETdump");
  commands.ToolbarButton("Write");
  // Sequencer mode yields only "Request 24 0 0": its send, save and write leave no entry, nor do
  // GETdump and Write in global mode.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Request 16 1 7", "SendPrg", "Save 1 6", "Request 25 2 9", "SendCmb",
                                               "Save 2 8", "Request 24 0 0"}));
  // No MIDI output is open: no request waits, and each says so once (the
  // "Receiving..." window is not shown).
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{
                "The current program was not received: the Triton KBD was not reached: no MIDI output is open.\nThe "
                "program being edited is as it was.",
                "The current combination was not received: the Triton KBD was not reached: no MIDI output is "
                "open.\nThe combination being edited is as it was.",
                "The sequencer data were not requested: no MIDI output is open, and nothing reaches the Triton KBD."}));
  InMode(m().Combi);
  commands.ToolbarButton("Write");
  // The log still holds the earlier calls, so only its last entry is compared.
  EXPECT_EQ(calls().back(), "Show WRITE_Edit");
}

TEST_F(MainCommandsTest, MenuEntriesAndButtons) {
  commands.LoadAllData();
  commands.SaveAllData();
  commands.BanksManager();
  commands.PcgManager();
  commands.PatchViewer();
  commands.ReceiveAllData();
  commands.TransmitAllData();
  commands.TritonCc();
  EXPECT_TRUE(commands.ToolbarButton("globalPL"));
  EXPECT_TRUE(commands.ToolbarButton("midisetPL"));
  EXPECT_TRUE(commands.ToolbarButton("joystick"));
  // An unknown button name returns false and adds nothing to the log.
  EXPECT_FALSE(commands.ToolbarButton("nothing"));
  commands.FileDropped("/tmp/all.tri");
  EXPECT_EQ(calls(), (std::vector<std::string>{"AutoShow 0", "Save 0 30", "AutoShow 1", "Show Cnt_PCG",
                                               "Show PatchView", "Receive 35", "Transmit 35", "ShowOnTop CntCnt",
                                               "Show A_Cnt_Glb", "Show MIDI_IO", "Show jsk", "Drop /tmp/all.tri 29"}));
}

// Going off-line is always possible; going on-line only with the
// instrument's input and output open, else it is refused with the reason
// (nothing would reach the instrument, yet transfers would "run").
TEST_F(MainCommandsTest, OfflineEditingToggles) {
  app.RunFlags().OfflineMode = false;
  commands.ToggleOffline();
  EXPECT_TRUE(app.RunFlags().OfflineMode);
  commands.ToggleOffline();
  EXPECT_TRUE(app.RunFlags().OfflineMode) << "no ports are open";
  // One message after two toggles: going off-line was silent, and only the refused return spoke.
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], CannotGoOnlineMessage(app.Profile()));
}

// GET asks the instrument for a dump: off-line it says that nothing can come.
TEST_F(MainCommandsTest, GetRefusesOffline) {
  app.RunFlags().OfflineMode = true;
  InMode(m().Program);
  commands.ToolbarButton("GETdump");
  // The refusal comes before the request service is reached.
  EXPECT_TRUE(calls().empty());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], OfflineRequestMessage(app.Profile()));
}

TEST_F(MainCommandsTest, CtrlShortcutsOfTheMainWindow) {
  for (int key : std::vector<int>{'L', 'S', 'B', 'W', 'Q', 'G', vk::kF2}) commands.MenuShort(key);
  // Seven keys give five entries, so two of them have no effect that the log shows.
  EXPECT_EQ(calls(), (std::vector<std::string>{"AutoShow 0", "Save 0 30", "AutoShow 1", "Show Cnt_PCG", "Close"}));
}

TEST(ModelMenu, EntriesAndCheckMarks) {
  EXPECT_EQ(ModelChoiceOfMenuEntry(0).code, kModelTritonLE);
  EXPECT_EQ(ModelChoiceOfMenuEntry(1).code, kModelTriton);
  EXPECT_EQ(ModelChoiceOfMenuEntry(2).code, kModelTritonRack);
  EXPECT_EQ(ModelChoiceOfMenuEntry(3).code, kModelTritonStudio);
  EXPECT_FALSE(ModelChoiceOfMenuEntry(3).extreme);
  EXPECT_TRUE(ModelChoiceOfMenuEntry(4).extreme);
  EXPECT_EQ(ModelMenuEntryOf(kModelTritonLE, false), 0);
  EXPECT_EQ(ModelMenuEntryOf(kModelTritonRack, false), 2);
  EXPECT_EQ(ModelMenuEntryOf(kModelTritonStudio, false), 3);
  // The Studio code belongs to two entries, and the extreme flag picks between them: 3 without it,
  // 4 with it.
  EXPECT_EQ(ModelMenuEntryOf(kModelTritonStudio, true), 4);
  // A code with no menu entry gives -1, so no entry matches it.
  EXPECT_EQ(ModelMenuEntryOf(12, false), -1);
  const std::string version = VersionText();
  EXPECT_EQ(version.rfind("Version ", 0), 0u);
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2);
}

}  // namespace
}  // namespace pel
