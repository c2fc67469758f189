/*
 * Checks the value texts of the controller panels and a mixer that edits one controller on 16
 * channels at a time. Choosing a controller loads its stored values into the strips; moving a
 * strip stores the value, sends a control change and writes a status line. The fixture collects
 * both outputs in vectors, so the tests can count messages as well as compare them.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tools/controller_panels.h"

namespace pel {
namespace {

using Msg = std::tuple<int, int, int>;

TEST(ControllerPanels, Texts) {
  // Left of centre the number is 64 - value and right of it value - 64, so the left side reaches
  // 64 but the right only 63.
  EXPECT_EQ(PanSliderText(0), "L64");
  EXPECT_EQ(PanSliderText(63), "L1");
  EXPECT_EQ(PanSliderText(64), "CNT");
  EXPECT_EQ(PanSliderText(65), "R1");
  EXPECT_EQ(PanSliderText(127), "R63");
  EXPECT_EQ(ContinuousControlStatus(0xB2, 71, 127), " B2, 47, 7F");
  EXPECT_EQ(ContinuousControlStatus(0xB0, 7, 100), " B0, 7, 64");
  // Hex without padding as above (40 gives 28), but with no commas and no leading blank.
  EXPECT_EQ(MixerStatus(0xB3, 10, 40), "B3 A 28");
  EXPECT_EQ(MixerValueText(4, 0), "-64");
  EXPECT_EQ(MixerValueText(4, 64), "0");
  EXPECT_EQ(MixerValueText(4, 127), "63");
}

class MixerTest : public ::testing::Test {
 protected:
  ControllerMixer::Values values{};
  std::vector<Msg> sent;
  std::vector<std::string> status;
  ControllerMixer mixer{values, [this](int s, int a, int b) { sent.emplace_back(s, a, b); },
                        [this](const std::string& t) { status.push_back(t); }};
};

TEST_F(MixerTest, NothingChosenSendsNothing) {
  mixer.Activate();
  EXPECT_EQ(mixer.Chosen, -1);
  mixer.StripChanged(0, 5);
  mixer.Reset();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(mixer.Caption, "");
  EXPECT_EQ(mixer.ResetCaption, "Reset");
}

TEST_F(MixerTest, PanStripIsStoredSentAndShownAgain) {
  mixer.Choose(1);
  EXPECT_EQ(mixer.Caption, "Pan");
  EXPECT_EQ(mixer.ResetCaption, "Reset Pan");
  mixer.StripChanged(3, 40);
  EXPECT_EQ(sent, (std::vector<Msg>{{0xB3, 10, 40}}));
  EXPECT_EQ(mixer.Labels[3], "L24");
  EXPECT_EQ(status.back(), "B3 A 28");
  mixer.Choose(0);
  EXPECT_EQ(mixer.Strips[3], 0);
  mixer.Choose(1);
  EXPECT_EQ(mixer.Strips[3], 40);
  EXPECT_EQ(sent.size(), 1u);  // switching sends nothing
  mixer.Activate();            // the tag names Pan again
  EXPECT_EQ(mixer.Chosen, 1);
}

TEST_F(MixerTest, ResetSendsOnEveryChangedChannel) {
  mixer.Choose(0);
  mixer.StripChanged(5, 100);
  sent.clear();
  mixer.Reset();
  // The values start at 0 and this controller resets to 100. Channel 5 already holds 100, so 16 -
  // 1 = 15 messages go out.
  EXPECT_EQ(sent.size(), 15u);
  EXPECT_EQ(sent.front(), (Msg{0xB0, 7, 100}));
  EXPECT_EQ(sent.back(), (Msg{0xBF, 7, 100}));
}

TEST_F(MixerTest, ResetAllEndsWithBrightness) {
  mixer.ResetAll();
  EXPECT_EQ(mixer.Chosen, 6);
  EXPECT_EQ(mixer.Caption, "Brightness");
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(values[0][c], 100);
    EXPECT_EQ(values[1][c], 64);
    EXPECT_EQ(values[2][c], 0);
    EXPECT_EQ(values[3][c], 0);
    EXPECT_EQ(values[4][c], 64);
    EXPECT_EQ(values[5][c], 64);
    EXPECT_EQ(values[6][c], 64);
  }
}

TEST_F(MixerTest, LabelClickCycles) {
  mixer.Choose(2);
  mixer.LabelClicked(0);
  EXPECT_EQ(mixer.Strips[0], 63);
  EXPECT_EQ(sent.back(), (Msg{0xB0, 91, 63}));
  mixer.LabelClicked(0);
  EXPECT_EQ(mixer.Strips[0], 127);
  mixer.LabelClicked(0);
  EXPECT_EQ(mixer.Strips[0], 0);
  // 17 is none of the stops 0, 63 and 127; a click from there goes to 0, not up to the next stop.
  mixer.StripChanged(0, 17);
  mixer.LabelClicked(0);
  EXPECT_EQ(mixer.Strips[0], 0);
}

}  // namespace
}  // namespace pel
