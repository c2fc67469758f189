/*
 * Checks the labels served by StandardProgramTexts from an Application set to one model. An index
 * inside a table gives its text, and one past either end, including -1, gives an empty string. The
 * profile is edited before the texts object is built over the application's state.
 */
#include "program/standard_program_texts.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(StandardProgramTexts, FormattersAndTablesBoundedByTheirEnds) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  // Sixteen characters including the padding, which the lookup must return untrimmed.
  app.Profile().ProgramCategoryNames[3] = "Keyboard        ";
  StandardProgramTexts t(app.State());
  EXPECT_EQ(t.Text(TextKind::Pan, 64), "CNT");
  EXPECT_EQ(t.Text(TextKind::MemoryPrefix, 7), " EXB:");
  EXPECT_EQ(t.Text(TextKind::DelayTime, 97), "KeyOff");
  EXPECT_EQ(t.Text(TextKind::ProgramCategoryName, 3), "Keyboard        ");
  EXPECT_EQ(t.Text(TextKind::ProgramCategoryName, 16), "");
  EXPECT_EQ(t.Text(TextKind::PatternName, 1), "P01 DOWN");
  EXPECT_EQ(t.Text(TextKind::DrumKitName, 72), "72 (GM) SFX");
  EXPECT_EQ(t.Text(TextKind::EffectTypeName, 1000), "");
  EXPECT_EQ(t.Text(TextKind::AmsSourceName, -1), "");
  EXPECT_FALSE(t.Text(TextKind::EffectTypeName, 5).empty());
  EXPECT_FALSE(t.MultisampleName(0, 0).empty());
  EXPECT_EQ(t.MultisampleName(0, 99), "");
}

}  // namespace
}  // namespace pel
