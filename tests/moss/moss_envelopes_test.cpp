// The envelope graphs of the MOSS editor: the drawings, the values a dragged
// handle sets with their edge rules and rounding, and the group sliders.
#include <gtest/gtest.h>

#include "moss/moss_envelopes.h"

namespace pel {
namespace {

TEST(MossEnvelopes, ModEgDrawing) {
  const EnvelopeDrawing d = DrawModEg({0, 10, 99, 20, 50, 30, 40, 40, -99});
  const EnvLine lines[5] = {{{0, 99}, {10, 0}},
                            {{10, 0}, {30, 49}},
                            {{30, 49}, {60, 59}},
                            {{60, 59}, {100, 198}},
                            {{100, 201}, {500, 201}}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d.Lines[static_cast<std::size_t>(i)], lines[i]) << i;
  const EnvPoint handles[5] = {{-1, 95}, {6, -4}, {26, 45}, {56, 55}, {96, 194}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(d.Handles[static_cast<std::size_t>(i)], handles[i]) << i;
}

TEST(MossEnvelopes, AmpEgDrawingStartsAndEndsAtLevelZero) {
  const EnvelopeDrawing d = DrawAmpEg({99, 0, 99, 0, 99, 0, 0});
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(d.Handles[static_cast<std::size_t>(i)], (EnvPoint{-4, -4})) << i;
  EXPECT_EQ(d.Handles[4], (EnvPoint{-4, 95}));
  EXPECT_EQ(d.Handles[0], (EnvPoint{-1, 95}));
  EXPECT_EQ(d.Lines[4].from.y, -10);
  EXPECT_EQ(d.Lines[4].to.y, -10);
  const EnvelopeDrawing e = DrawAmpEg({80, 10, 50, 20, 30, 30, 40});
  EXPECT_EQ(e.Lines[0], (EnvLine{{0, 99}, {10, 19}}));
  EXPECT_EQ(e.Lines[3], (EnvLine{{60, 69}, {100, 99}}));
}

TEST(MossEnvelopes, ModEgDragEdgeRulesAndRounding) {
  const ModEgValues start{0, 10, 99, 20, 50, 30, 40, 40, -99};
  struct Case {
    int handle;
    double x, y;
    ModEgValues expected;
  };
  const Case cases[] = {
      {3, 80, 59, {0, 10, 99, 20, 50, 50, 40, 40, -99}},     // slope from x - (attack + decay)
      {2, 5, 49, {0, 10, 99, 0, 50, 30, 40, 40, -99}},       // left of the attack's end
      {2, 110, 49, {0, 10, 99, 99, 50, 30, 40, 40, -99}},    // 100 or more to the right
      {2, 40.5, 49, {0, 10, 99, 30, 50, 30, 40, 40, -99}},   // 30.5 goes to 30
      {2, 41.5, 49, {0, 10, 99, 32, 50, 30, 40, 40, -99}},   // 31.5 goes to 32
      {0, 0, 0.3, {99, 10, 99, 20, 50, 30, 40, 40, -99}},    // just below the top edge
      {0, 0, 0, start},                                      // y exactly 0
      {4, 100, 198, {0, 10, 99, 20, 50, 30, 40, 40, -99}},
      {4, 100, 250, {0, 10, 99, 20, 50, 30, 40, 40, -99}},
      {4, 99.5, 0.5, {0, 10, 99, 20, 50, 30, 40, 40, 98}},   // 98.5 goes to 98; time 39.5 to 40
      {1, 0, 50, {0, 10, 49, 20, 50, 30, 40, 40, -99}},      // x exactly 0 leaves the attack
      {1, -3, 50, {0, 0, 49, 20, 50, 30, 40, 40, -99}},
      {1, 140, -5, {0, 99, 99, 20, 50, 30, 40, 40, -99}},
      {7, 50, 50, start},
  };
  for (const Case& c : cases) {
    ModEgValues v = start;
    ModEgDragValues(c.handle, c.x, c.y, v);
    EXPECT_EQ(v, c.expected) << c.handle << " at " << c.x << "," << c.y;
  }
}

TEST(MossEnvelopes, AmpEgDragKeepsTheEndsAtZero) {
  const AmpEgValues start{80, 10, 50, 20, 30, 30, 40};
  AmpEgValues v = start;
  AmpEgDragValues(0, 50, 50, v);
  EXPECT_EQ(v, start);
  AmpEgDragValues(4, 75.5, 10, v);  // release only: 15.5 goes to 16
  EXPECT_EQ(v, (AmpEgValues{80, 10, 50, 20, 30, 30, 16}));
  AmpEgDragValues(1, 12, 120, v);
  EXPECT_EQ(v.At, 0);
  EXPECT_EQ(v.AttackTime, 12);
  AmpEgDragValues(3, 20, -1, v);  // left of the slope's start
  EXPECT_EQ(v.Su, 99);
  EXPECT_EQ(v.SlopeTime, 0);
}

TEST(MossEnvelopes, GroupSliderMovesAndRestoresTheValues) {
  EnvelopeGroupDrag drag;
  drag.Begin(50, 10, 95, 0, 40, 0);
  EXPECT_EQ(drag.OffsetTime(60, 0), 20);
  EXPECT_EQ(drag.OffsetTime(60, 1), 99);
  EXPECT_EQ(drag.OffsetTime(60, 3), 50);
  EXPECT_EQ(drag.OffsetTime(50, 1), 95);  // back: restored
  EXPECT_EQ(drag.OffsetTime(30, 0), 0);
  drag.Begin(0, -95, 20, 0, 0, 0);
  EXPECT_EQ(drag.OffsetLevel(-10, 0), -99);
  EXPECT_EQ(drag.OffsetLevel(10, 1), 30);
}

}  // namespace
}  // namespace pel
