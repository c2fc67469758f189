/*
 * Checks that on/off values and MIDI note numbers turn into the expected text, and that the
 * out-of-range values tried give an empty string.
 */
#include <gtest/gtest.h>

#include "app/value_formatters.h"

namespace pel {
namespace {

TEST(ValueFormatters, OnOff) {
  EXPECT_EQ(FormatOnOff(0), "OFF");
  EXPECT_EQ(FormatOnOff(1), "ON");
  EXPECT_EQ(FormatOnOff(2), "");
  EXPECT_EQ(FormatOnOff(-1), "");
}

TEST(ValueFormatters, NoteNames) {
  // The octave is 60 / 12 - 1 = 4.
  EXPECT_EQ(FormatNoteName(60), "C4");
  EXPECT_EQ(FormatNoteName(0), "C-1");
  EXPECT_EQ(FormatNoteName(11), "B-1");
  EXPECT_EQ(FormatNoteName(12), "C0");
  EXPECT_EQ(FormatNoteName(127), "G9");
  EXPECT_EQ(FormatNoteName(61), "C#4");
  EXPECT_EQ(FormatNoteName(-1), "");
  EXPECT_EQ(FormatNoteName(-12), "");
}

}  // namespace
}  // namespace pel
