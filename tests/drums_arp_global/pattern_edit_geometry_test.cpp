// The Pattern Edit window's bar and length rules.
#include "drums_arp_global/pattern_edit_geometry.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Checks the integer arithmetic that ties pixels to pattern values in both directions. BarUnit
// gives the pixels per value for bars 0 to 3. BarValueFromY turns a mouse height into a value with
// it, and BarGeometry turns a value back into a rectangle. LengthFromX and BarStepAtX do the
// horizontal part, in steps 210 pixels apart.
TEST(PatternEditGeometry, UnitsOfTheDesignPanels) {
  EXPECT_EQ(BarUnit(0), 15);
  EXPECT_EQ(BarUnit(1), 14);
  EXPECT_EQ(BarUnit(2), 11);
  EXPECT_EQ(BarUnit(3), 7);
}

TEST(PatternEditGeometry, ValuesFromTheMouseStayInTheirRange) {
  const int H = kBarPanelHeight;
  const int u = BarUnit(0);
  EXPECT_EQ(BarValueFromY(0, -5, H, u), 48);
  EXPECT_EQ(BarValueFromY(0, H + 5, H, u), -48);
  for (int y = 0; y <= H; ++y) EXPECT_GE(BarValueFromY(0, y, H, u), -48) << y;
  EXPECT_EQ(BarValueFromY(0, H - 1, H, u), -48);
  EXPECT_EQ(BarValueFromY(0, 0, H, u), 48);
  // Row 0 is +48 and each value takes 15 pixels, so y 720 lies 48 values lower, at 0.
  EXPECT_EQ(BarValueFromY(0, 48 * 15, H, u), 0);
  EXPECT_EQ(BarValueFromY(1, -1, H, BarUnit(1)), 101);
  EXPECT_EQ(BarValueFromY(1, H + 1, H, BarUnit(1)), 0);
  EXPECT_EQ(BarValueFromY(2, -100, H, BarUnit(2)), 128);
  EXPECT_EQ(BarValueFromY(2, H + 100, H, BarUnit(2)), 0);
  EXPECT_EQ(BarValueFromY(3, -1, H, BarUnit(3)), 99);
  EXPECT_EQ(BarValueFromY(3, H + 1, H, BarUnit(3)), -99);
}

TEST(PatternEditGeometry, BarsGrowFromTheMiddleOrTheBottom) {
  BarExtent e;
  ASSERT_TRUE(BarGeometry(0, 10, 1470, 15, e));
  EXPECT_EQ(e.Top, 735 - 150);
  EXPECT_EQ(e.Height, 150);
  ASSERT_TRUE(BarGeometry(0, -10, 1470, 15, e));
  EXPECT_EQ(e.Top, 735);
  EXPECT_EQ(e.Height, 150);
  BarExtent kept{1, 2};
  // 49 * 15 is 735, which would just fill the half panel, so the value's range refuses it, not the
  // room. On refusal the extent passed in stays untouched.
  EXPECT_FALSE(BarGeometry(0, 49, 1470, 15, kept));
  EXPECT_EQ(kept.Top, 1);
  ASSERT_TRUE(BarGeometry(1, 101, 1470, 14, e));
  EXPECT_EQ(e.Top, 1470 - 1414);
}

TEST(PatternEditGeometry, LengthMarkerGivesOneToFortyEight) {
  EXPECT_EQ(LengthFromX(-50, 0), 1);
  EXPECT_EQ(LengthFromX(0, 0), 1);
  EXPECT_EQ(LengthFromX(209, 0), 1);
  EXPECT_EQ(LengthFromX(210, 0), 2);
  EXPECT_EQ(LengthFromX(47 * 210, 0), 48);
  EXPECT_EQ(LengthFromX(100000, 0), 48);
  EXPECT_EQ(BarStepAtX(5, 0, 165), 0);
  // The bar ends at 165 and the next step starts at 210, so 180 hits neither.
  EXPECT_EQ(BarStepAtX(180, 0, 165), -1);  // between two bars
  EXPECT_EQ(BarStepAtX(215, 0, 165), 1);
}

}  // namespace
}  // namespace pel
