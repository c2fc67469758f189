/*
 * Checks where a key press ends up: at the on-screen piano's handlers or at a window's menu
 * shortcut. KeyDown is the full path, while HandleGlobalShortcut is called directly where only the
 * shortcut step matters. The fake windows write each call they get into one shared log, so a test
 * compares the whole log, order included, and an empty log proves that no window was reached.
 */
#include <gtest/gtest.h>

#include "app/key_codes.h"
#include "app/key_routing.h"
#include "support/fake_windows.h"

namespace pel {
namespace {

class KeyRoutingTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the registry must stay declared ahead of
  // the router and the windows that receive it.
  KeyRoutingTest() : router(registry), windows(registry, false) {
    router.PcKeyDown = [this](int& key) {
      down.push_back(key);
      // The key comes by reference, and setting it to 0 marks it as consumed. Only X is consumed
      // here, after being recorded, so F3 shows the path of a key the handler leaves alone.
      if (key == 'X') key = 0;
    };
    router.PcKeyUp = [this](int key) { up.push_back(key); };
  }
  std::vector<std::string>& calls() { return windows.Log.Calls; }

  WindowRegistry registry;
  KeyRouter router;
  test::FakeWindowSet windows;
  std::vector<int> down, up;
};

TEST_F(KeyRoutingTest, PlainKeysGoToTheVirtualKeyboard) {
  int key = 'X';
  router.KeyDown(kShortcutLibPrg, key, 0);
  EXPECT_EQ(key, 0);  // consumed
  int f3 = vk::kF3;
  router.KeyDown(kShortcutMain, f3, 0);
  router.KeyUp('X');
  EXPECT_EQ(down, (std::vector<int>{'X', vk::kF3}));
  EXPECT_EQ(up, std::vector<int>{'X'});
  EXPECT_TRUE(calls().empty());
}

TEST_F(KeyRoutingTest, CtrlGOpensGlobalSettingsAndReachesTheWindowToo) {
  int key = 'G';
  router.KeyDown(kShortcutBanksPrg, key, kCtrlBit);
  // 71 is the code of G: the settings window opens first, then the current window still gets the
  // key.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Show A_Cnt_Glb", "MenuShort BANKS_Prg 71"}));
  EXPECT_TRUE(down.empty());
}

TEST_F(KeyRoutingTest, CtrlKeysGoToTheWindowOfTheNumber) {
  router.HandleGlobalShortcut(kShortcutLibPrg, 'Q', kCtrlBit);
  router.HandleGlobalShortcut(kShortcutMain, 'Q', kCtrlBit);
  router.HandleGlobalShortcut(kShortcutSnap, 'A', kCtrlBit);
  // A number without a window is ignored and leaves no log entry, so five calls give three
  // entries.
  router.HandleGlobalShortcut(5, 'Q', kCtrlBit);                // no window 5
  router.HandleGlobalShortcut(kNoShortcutWindow, 'Q', kCtrlBit);  // none
  EXPECT_EQ(calls(), (std::vector<std::string>{"MenuShort Lib_PRG 81", "MenuShort Qmain 81", "MenuShort SNAP 65"}));
}

TEST_F(KeyRoutingTest, TheEffectWindowGetsItsOwnShortcuts) {
  // This window has a log of its own, so the test can tell it from the fixture's windows, whose
  // log must stay empty.
  test::WindowLog log;
  test::FakeWindow effect(registry, WindowId::EffectWindow2, "Fx2", log);
  router.HandleGlobalShortcut(kShortcutEffect, 'C', kCtrlBit, &effect);
  EXPECT_EQ(log.Calls, std::vector<std::string>{"MenuShort Fx2 67"});
  EXPECT_TRUE(calls().empty());
}

TEST_F(KeyRoutingTest, ShiftedAndAltKeysReachNoWindow) {
  router.HandleGlobalShortcut(kShortcutMain, 'Q', kShiftBit);
  // Ctrl together with Shift does not count as Ctrl.
  router.HandleGlobalShortcut(kShortcutMain, 'Q', kCtrlBit | kShiftBit);
  router.HandleGlobalShortcut(kShortcutMain, 'Q', kAltBit);
  EXPECT_TRUE(calls().empty());
}

TEST_F(KeyRoutingTest, FunctionKeyF6WithShiftOrCtrl) {
  // Four calls give two entries: F6 answers to Shift alone or Ctrl alone, not to both at once, and
  // F5 with Shift does nothing.
  router.HandleGlobalShortcut(kShortcutMain, vk::kF6, kShiftBit);
  router.HandleGlobalShortcut(kShortcutMain, vk::kF6, kCtrlBit);
  router.HandleGlobalShortcut(kShortcutMain, vk::kF6, kShiftBit | kCtrlBit);
  router.HandleGlobalShortcut(kShortcutMain, vk::kF5, kShiftBit);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Show jsk", "ShowOnTop CntCnt"}));
}

TEST_F(KeyRoutingTest, CtrlWithFunctionOrNumericPadKeysIsNoLetterShortcut) {
  // As characters F2 is "q", F4 "s", F7 "w" and numeric-pad 7 "g".
  for (int key : {vk::kF2, vk::kF4, vk::kF7, vk::kNumpad0 + 7, vk::kNumpad0 + 1})
    router.HandleGlobalShortcut(kShortcutMain, key, kCtrlBit);
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace pel
