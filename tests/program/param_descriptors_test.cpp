/*
 * Checks the table that ties oscillator controls to group and parameter numbers, and the lookups
 * in both directions. A control number is the row index, so the sampled rows, the group spans and
 * the round trips all depend on row order. Rows carry the first oscillator's groups, 2 to 14; the
 * second oscillator's groups lie 13 higher and lead to the same controls.
 */
#include "program/param_descriptors.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace pel {
namespace {

TEST(OscParamDescriptors, RowsFromTheTable) {
  const auto rows = OscParamDescriptors();
  struct Case {
    int control;
    std::string_view label;
    int min, max, group, parameter;
    OscControlKind kind;
  };
  const Case cases[] = {
      {0, "HI START OFFSET", 0, 1, 2, 2, OscControlKind::LampSwitch},
      {2, "HI SAMPLE NO.(MSB)", 0, 999, 2, 1, OscControlKind::None},
      {7, "LOW SAMPLE NO.(MSB))", 0, 999, 2, 6, OscControlKind::None},
      {12, "VEL ZONE BOTTOM", 1, 127, 2, 12, OscControlKind::VelocityMark},
      {41, "TRANSPOSE", -12, 12, 5, 1, OscControlKind::HorizontalSlider},
      {42, "TUNE (MSB", -1200, 1200, 5, 2, OscControlKind::HorizontalSlider},
      {50, "INT BY OSC-1 LFO", -115, 115, 5, 10, OscControlKind::HorizontalSlider},
      {110, "ATTACK (A.M.TIME1)", -1, 1, 9, 15, OscControlKind::SignSwitch},
      {120, "BREAK (A.M.LEVEL)", -1, 1, 9, 25, OscControlKind::SignSwitch},
      {131, "LEVEL", 0, 127, 11, 0, OscControlKind::VerticalSlider},
      {155, "ATTACK (A.M.TIME1)", -1, 1, 12, 14, OscControlKind::SignSwitch},
      {165, "BREAK (A.M.LEVEL)", -1, 1, 12, 24, OscControlKind::SignSwitch},
      {174, "SEND2 (TO MFX2)", 0, 127, 14, 4, OscControlKind::VerticalSlider},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The control number is the index itself, so a row inserted or moved in the table shifts later
    // controls and fails here with the wrong label.
    const auto& r = rows[static_cast<std::size_t>(c.control)];
    EXPECT_EQ(r.Label, c.label);
    EXPECT_EQ(r.Minimum, c.min);
    EXPECT_EQ(r.Maximum, c.max);
    EXPECT_EQ(r.Group, c.group);
    EXPECT_EQ(r.Parameter, c.parameter);
    EXPECT_EQ(r.Kind, c.kind);
  }
}

TEST(OscParamDescriptors, EachGroupCoversItsParametersOnceAndInControlOrder) {
  // group -> (first control, last control)
  const std::pair<int, int> spans[] = {{0, 13},    {14, 26},   {27, 39},   {40, 62},   {63, 70},
                                       {71, 85},   {86, 100},  {101, 126}, {127, 130}, {131, 140},
                                       {141, 165}, {166, 169}, {170, 174}};
  const auto rows = OscParamDescriptors();
  for (int g = 2; g <= 14; ++g) {
    SCOPED_TRACE(g);
    // Groups start at 2 and spans at index 0, so group 5 reads spans[3], controls 40 to 62.
    const auto [first, last] = spans[g - 2];
    std::set<int> params;
    for (int c = first; c <= last; ++c) {
      EXPECT_EQ(rows[static_cast<std::size_t>(c)].Group, g);
      params.insert(rows[static_cast<std::size_t>(c)].Parameter);
    }
    const int count = last - first + 1;
    // As many distinct parameters as controls means no duplicates; with the lowest at 0 and the
    // highest at count - 1 there can be no gaps either. Group 5 has 23 controls, so its parameters
    // are exactly 0 to 22.
    ASSERT_EQ(static_cast<int>(params.size()), count);
    EXPECT_EQ(*params.begin(), 0);
    EXPECT_EQ(*params.rbegin(), count - 1);
  }
  // The modulation sign switches of both envelopes run in rising parameter order.
  for (int c = 110; c <= 120; ++c) EXPECT_EQ(rows[static_cast<std::size_t>(c)].Parameter, c - 95);
  for (int c = 155; c <= 165; ++c) EXPECT_EQ(rows[static_cast<std::size_t>(c)].Parameter, c - 141);
}

TEST(OscParamMap, BothOscillatorsGiveTheSameControlAndEveryRowRoundTrips) {
  EXPECT_EQ(OscParamMap(1, 5), 41);
  EXPECT_EQ(OscParamMap(1, 18), 41);
  EXPECT_EQ(OscParamMap(15, 9), 110);
  EXPECT_EQ(OscParamMap(15, 22), 110);
  const auto rows = OscParamDescriptors();
  for (int c = 0; c < kOscControlCount; ++c) {
    const auto& r = rows[static_cast<std::size_t>(c)];
    EXPECT_EQ(OscParamMap(r.Parameter, r.Group), c);
    EXPECT_EQ(OscParamMap(r.Parameter, r.Group + 13), c);
  }
  // Unnamed pairs and pairs outside the map give control 0.
  EXPECT_EQ(OscParamMap(20, 2), 0);
  // 0 is also a real answer, for group 2 parameter 2, so a caller can't tell an unknown pair from
  // control 0 by the result alone.
  EXPECT_EQ(OscParamMap(0, 0), 0);
  EXPECT_EQ(OscParamMap(26, 5), 0);
  EXPECT_EQ(OscParamMap(-1, 5), 0);
  EXPECT_EQ(OscParamMap(1, 28), 0);
}

TEST(OscParamMap, ControlAddressAddsThirteenForOscillatorTwo) {
  EXPECT_EQ(OscControlAddress(41, 1).Group, 18);
  EXPECT_EQ(OscControlAddress(41, 1).Parameter, 1);
  EXPECT_EQ(OscControlAddress(41, 0).Group, 5);
  // The last span ends at control 174, so 175 is one past the table and gives group 0.
  EXPECT_EQ(OscControlAddress(175, 0).Group, 0);
}

}  // namespace
}  // namespace pel
