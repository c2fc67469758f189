/*
 * Checks how a change of mode acts on windows, toolbar and instrument. The fixture runs a real
 * application but replaces its two outgoing hooks with recorders, so each test sets the current
 * mode directly, calls SetMode or SelectMode, and then reads the window log, the modes sent and
 * the tools shown. SetMode carries out the change itself, while SelectMode may hand it to a bank
 * window. Tests that make no fake window set show the behaviour without windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/application.h"
#include "app/mode_buttons.h"
#include "support/fake_windows.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::FakeWindowSet;

// The mode table on fake windows whose open flags the tests set. That the
// real windows set their flags, and so go when their mode is left, is shown
// on the real windows in tests/shell/ui/mode_windows_test.cpp.

class ModeSwitchTest : public ::testing::Test {
 protected:
  // The model is chosen before the recorders are attached, so nothing that choice might send ends
  // up in the lists the tests compare.
  explicit ModeSwitchTest(int model = kModelTritonStudio) : app(dir.path()) {
    app.ChooseModel(model, false);
    app.Modes().SendModeChange = [this](int mode) { sent.push_back(mode); };
    app.Modes().ShowTools = [this](const ModeTools& t) { tools.push_back(t); };
  }
  // Mode numbers come from the profile because they differ by model: Global is 7 on the Triton
  // keyboard and 6 on the LE.
  const ModeNumbers& m() { return app.Profile().Modes; }
  // Gives a reference, so a test can put the application in a mode without going through SetMode,
  // and so without hiding or sending anything.
  int& mode() { return app.State().Edit.CurrentMode; }
  // Calls of the log that begin with the prefix.
  static std::vector<std::string> With(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    // A search backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  }

  // Declared before the application, whose constructor needs the path; it also outlives the
  // application, as members are destroyed in reverse order.
  test::TempDir dir;
  Application app;
  std::vector<int> sent;
  std::vector<ModeTools> tools;
};

// Each tip names what its button does in the mode: Open and Save load and
// save the current bank's file, GET and SEND the current program or
// combination, in the play and the edit mode alike; in Sequencer mode only
// GET acts, and the others are disabled, their tips naming where the
// Sequencer Setup window does it.
TEST_F(ModeSwitchTest, ToolbarTipsAndMenuFollowTheMode) {
  // The five tips and the five flags share one order: Open, Save, GET, SEND, WRITE.
  struct Case {
    int mode;
    const char* pressed;
    std::array<std::string, 5> tips;
    int menuEntry;
    std::array<bool, 5> acts;
  };
  const std::array<std::string, 5> programTips = {"Load Program Bank from Disk", "Save Program Bank to Disk",
                                                  "Receive Current Program from EDIT BUFFER",
                                                  "Dump Current Program to EDIT BUFFER", "Write Sound To Triton"};
  const std::array<std::string, 5> combiTips = {"Load Combi Bank from Disk", "Save Combi Bank to Disk",
                                                "Receive Current Combi from EDIT BUFFER",
                                                "Dump Current Combi to EDIT BUFFER", "Write Sound To Triton"};
  const std::array<bool, 5> all = {true, true, true, true, true};
  const Case cases[] = {
      {m().Program, "PRGmode", programTips, 0, all},
      {m().ProgramEdit, "PRGmode", programTips, 0, all},
      {m().Combi, "CMBmode", combiTips, 1, all},
      {m().CombiEdit, "CMBmode", combiTips, 1, all},
      {m().Sequencer,
       "SEQmode",
       {"Not in Sequencer mode: the Sequencer Setup window's File - Load Sequence Setup",
        "Not in Sequencer mode: the Sequencer Setup window's File - Save Sequence Setup As", "Receive Sequence Data",
        "Not in Sequencer mode: the Sequencer Setup window's Midi - Transmit",
        "Not in Sequencer mode: WRITE writes the program or combination being edited"},
       2,
       {false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto tools = ToolsForMode(m(), c.mode);
    // Stops the test here if the mode has no tools, as the lines below read through the result.
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->PressedButton, c.pressed);
    EXPECT_EQ(tools->Tips, c.tips);
    EXPECT_EQ(tools->CheckedMenuEntry, c.menuEntry);
    EXPECT_EQ(ModeToolsActing(m(), c.mode), c.acts);
  }
  // Global mode and the number 5 have no row in the table, so the toolbar has nothing to change
  // to.
  EXPECT_FALSE(ToolsForMode(m(), m().Global));
  EXPECT_FALSE(ToolsForMode(m(), 5));
}

TEST_F(ModeSwitchTest, SetModeHidesTheOldModeSendsAndShows) {
  // With true the windows start as open, so whatever the table wants hidden appears in the log.
  FakeWindowSet windows(app.Windows(), true);
  mode() = m().Program;
  app.Modes().SetMode(m().Combi);
  EXPECT_EQ(mode(), m().Combi);
  // The instrument is told exactly once, with the number of the new mode.
  EXPECT_EQ(sent, std::vector<int>{m().Combi});
  const auto& calls = windows.Log.Calls;
  // Program mode: the program edit windows, EQ and arpeggiator closed, then the banks.
  EXPECT_TRUE(Has(calls, "Hide Prg_Common"));
  // Some windows are unloaded and not merely hidden, so the log keeps the two calls apart.
  EXPECT_TRUE(Has(calls, "Unload A_Cnt_EQ"));
  EXPECT_TRUE(Has(calls, "Unload A_Cnt_Arp"));
  EXPECT_TRUE(Has(calls, "Hide EffectWindow6"));
  EXPECT_TRUE(Has(calls, "Hide BANKS_Prg"));
  EXPECT_TRUE(Has(calls, "Hide GENE"));
  // The bank window of the new mode is open as well, yet it must not be hidden on the way.
  EXPECT_FALSE(Has(calls, "Hide BANKS_Cmb"));
  // Being the last call shows that hiding is finished before the new window appears; the number
  // passed along is the new mode.
  EXPECT_EQ(calls.back(), "MeShow BANKS_Cmb " + std::to_string(m().Combi));
  ASSERT_EQ(tools.size(), 1u);
  EXPECT_EQ(tools[0].PressedButton, "CMBmode");
}

TEST_F(ModeSwitchTest, OnlyOpenWindowsAreHidden) {
  FakeWindowSet windows(app.Windows(), false);
  // The one open window: the log must hold its Hide and no other, which proves that the open flag
  // is asked before each call.
  app.Windows().SetOpen(WindowId::Lib_PRG, true);
  mode() = m().Program;
  app.Modes().SetMode(m().Sequencer);
  EXPECT_EQ(With(windows.Log.Calls, "Hide"), std::vector<std::string>{"Hide Lib_PRG"});
  EXPECT_TRUE(With(windows.Log.Calls, "Unload").empty());
  // Sequencer's window gets a plain Show, where the program and combination bank windows get
  // MeShow with a number.
  EXPECT_EQ(windows.Log.Calls.back(), "Show BANKS_Seq");
}

TEST_F(ModeSwitchTest, LeavingCombiEditForProgramHidesTheCombinationWindowsToo) {
  FakeWindowSet windows(app.Windows(), true);
  mode() = m().CombiEdit;
  // Going from an edit mode to the other kind of sound closes the edit windows and also the play
  // windows beneath them, such as the bank and library windows.
  app.Modes().SetMode(m().Program);
  const auto& calls = windows.Log.Calls;
  EXPECT_TRUE(Has(calls, "Hide Cmb_Common"));
  EXPECT_TRUE(Has(calls, "Hide ListPar"));
  EXPECT_TRUE(Has(calls, "Hide BANKS_Cmb"));
  EXPECT_TRUE(Has(calls, "Hide Lib_CMB"));
  EXPECT_FALSE(Has(calls, "Hide BANKS_Prg"));
  // Combination edit to combination keeps the bank window.
  windows.Log.Calls.clear();
  mode() = m().CombiEdit;
  app.Modes().SetMode(m().Combi);
  EXPECT_FALSE(Has(windows.Log.Calls, "Hide BANKS_Cmb"));
}

TEST_F(ModeSwitchTest, LeavingProgramEditForCombiHidesTheProgramWindowsToo) {
  FakeWindowSet windows(app.Windows(), true);
  mode() = m().ProgramEdit;
  app.Modes().SetMode(m().Combi);
  EXPECT_TRUE(Has(windows.Log.Calls, "Hide BANKS_Prg"));
  EXPECT_TRUE(Has(windows.Log.Calls, "Hide Phan_MOSS"));
}

TEST_F(ModeSwitchTest, GlobalModeHidesButKeepsTheMode) {
  FakeWindowSet windows(app.Windows(), true);
  mode() = m().Combi;
  app.Modes().SetMode(m().Global);
  // Global is not stored as the current mode: the windows go, but the mode stays Combi, and
  // neither the instrument nor the toolbar hears of it.
  EXPECT_EQ(mode(), m().Combi);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(tools.empty());
  EXPECT_TRUE(Has(windows.Log.Calls, "Hide BANKS_Cmb"));
  EXPECT_TRUE(With(windows.Log.Calls, "MeShow").empty());
}

// The same table on an application serving the Triton LE.
class LeModeSwitchTest : public ModeSwitchTest {
 protected:
  LeModeSwitchTest() : ModeSwitchTest(kModelTritonLE) {}
};

TEST_F(LeModeSwitchTest, TheGlobalModeIsSix) {
  ASSERT_TRUE(app.Profile().IsLE());
  mode() = m().Program;
  // The plain number is the point here: 6 has to be taken as Global on the LE, so the mode stays
  // and nothing is sent.
  app.Modes().SetMode(6);
  EXPECT_EQ(mode(), m().Program);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ModeSwitchTest, AChangeFromTheInstrumentIsNotSentBack) {
  mode() = m().Program;
  // While received data are applied the mode and the toolbar still follow, but sending is held
  // back; otherwise the instrument would get its own change returned to it.
  app.RunFlags().ApplyingReceivedData = true;
  app.Modes().SetMode(m().Sequencer);
  EXPECT_EQ(mode(), m().Sequencer);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(tools.size(), 1u);
}

TEST_F(ModeSwitchTest, TheCurrentModeIsHiddenAndShownAgain) {
  FakeWindowSet windows(app.Windows(), true);
  mode() = m().Program;
  // SetMode has no shortcut for the mode already set: it hides, sends and shows again. SelectMode
  // does have one, tested further down.
  app.Modes().SetMode(m().Program);
  const auto& calls = windows.Log.Calls;
  EXPECT_TRUE(Has(calls, "Hide BANKS_Prg"));
  EXPECT_EQ(calls.back(), "MeShow BANKS_Prg " + std::to_string(m().Program));
  EXPECT_EQ(sent, std::vector<int>{m().Program});
}

TEST_F(ModeSwitchTest, SelectModeGoesThroughTheBankWindows) {
  FakeWindowSet windows(app.Windows(), false);
  mode() = m().Sequencer;
  // The choices are 0 for program, 1 for combination and 2 for sequencer; they are button places,
  // not mode numbers.
  app.Modes().SelectMode(1);
  // The whole log is this one call: the change is left to the bank window, and the fake merely
  // records it.
  EXPECT_EQ(windows.Log.Calls, std::vector<std::string>{"MeShow BANKS_Cmb 0"});
  mode() = m().CombiEdit;
  app.Modes().SelectMode(1);  // combination edit back to combination play
  EXPECT_EQ(windows.Log.Calls.back(), "MeShow BANKS_Cmb 0");
  mode() = m().ProgramEdit;
  app.Modes().SelectMode(0);
  EXPECT_EQ(windows.Log.Calls.back(), "MeShow BANKS_Prg 2");
  mode() = m().Combi;
  app.Modes().SelectMode(2);
  EXPECT_EQ(mode(), m().Sequencer);
  // One entry after four selections: the three that went to bank windows sent nothing, and only
  // the choice of Sequencer set the mode directly.
  EXPECT_EQ(sent, std::vector<int>{m().Sequencer});
}

TEST_F(ModeSwitchTest, SelectingTheCurrentModeOnlyShowsItsWindow) {
  // The windows are open, so a stray Hide would be logged and break the exact comparison below.
  FakeWindowSet windows(app.Windows(), true);
  const struct {
    int mode, choice;
    const char* shown;
  } cases[] = {{m().Program, 0, "Show BANKS_Prg"}, {m().Combi, 1, "Show BANKS_Cmb"}, {m().Sequencer, 2, "Show BANKS_Seq"}};
  for (const auto& c : cases) {
    mode() = c.mode;
    // Each case compares the whole log, so the calls of the case before have to go.
    windows.Log.Calls.clear();
    app.Modes().SelectMode(c.choice);
    // Nothing hidden, no mode set, nothing sent: only the window shown.
    EXPECT_EQ(windows.Log.Calls, std::vector<std::string>{c.shown}) << c.shown;
    EXPECT_EQ(mode(), c.mode);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(ModeSwitchTest, WithoutBankWindowsSelectModeSetsTheModeItself) {
  mode() = m().Sequencer;
  // No window set is attached here, so SelectMode cannot hand the change over and sets and sends
  // the mode on its own.
  app.Modes().SelectMode(0);
  EXPECT_EQ(mode(), m().Program);
  app.Modes().SelectMode(1);
  EXPECT_EQ(mode(), m().Combi);
  app.Modes().SelectMode(1);  // already there: nothing more
  EXPECT_EQ(sent, (std::vector<int>{m().Program, m().Combi}));
}

}  // namespace
}  // namespace pel
