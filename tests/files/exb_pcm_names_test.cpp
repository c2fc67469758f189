/*
 * Checks what FillExbPcmNameTables writes for the twelve EXB-PCM boards into the sample name
 * tables and the profile's bounds. Column 0 holds ROM names, column 1 RAM names, and board n has
 * column n + 2. The fixture fills the tables anew before each test. Boards 0 to 3 get numbered
 * names made from their titles; boards 4 to 11 get listed names, with numbered ones in the gaps.
 */
#include "files/exb_pcm_names.h"

#include <gtest/gtest.h>

#include "app/model_profile.h"
#include "app/name_tables.h"

namespace pel {
namespace {

TEST(ExbPcmBoardName, TitlesAndOutOfRange) {
  EXPECT_EQ(ExbPcmBoardName(0), "EXB-PCM01 Piano/Classic Keyb");
  EXPECT_EQ(ExbPcmBoardName(10), "EXB-PCM11 New 2");
  EXPECT_EQ(ExbPcmBoardName(11), "EXB-PCM12 New 1");
  EXPECT_EQ(ExbPcmBoardName(12), "EXB-PCM13 ");
}

class FilledTables : public ::testing::Test {
 protected:
  // The presets go in before the fill, so the tests can tell what it leaves alone. No real count
  // is -5, so finding it afterwards in column 2 shows that board 0's entry was not written.
  void SetUp() override {
    names.MultisampleNames.Set(5, 0, "005 rom");
    names.MultisampleNames.Set(5, 1, "005 ram");
    names.DrumSampleNames.Set(7, 0, "007 rom drum");
    profile.MultisampleLastIndex[0] = 424;
    profile.DrumSampleCounts[0] = 412;
    profile.DrumSampleCounts[1] = 3999;
    profile.DrumSampleCounts[2] = -5;  // boards without drum samples keep their entry
    FillExbPcmNameTables(names, profile);
  }
  NameTables names;
  ModelProfile profile;
};

TEST_F(FilledTables, NumberedBoardsAndTheirBounds) {
  const int last[4] = {31, 38, 500, 500};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(profile.MultisampleLastIndex[n + 2], last[n]) << n;
  EXPECT_EQ(names.MultisampleNames.Name(0, 2), "000 EXB-PCM01 Piano/Classic Keyb");
  EXPECT_EQ(names.MultisampleNames.Name(31, 2), "031 EXB-PCM01 Piano/Classic Keyb");
  // The last index is inclusive: board 0 ends at 31, so 32 has no name.
  EXPECT_EQ(names.MultisampleNames.Name(32, 2), "");
  EXPECT_EQ(names.MultisampleNames.Name(500, 5), "500 EXB-PCM04 Dance Extreme");
  EXPECT_EQ(names.DrumSampleNames.Name(0, 2), "");
  EXPECT_EQ(profile.DrumSampleCounts[2], -5);
}

TEST_F(FilledTables, ListedBoards) {
  // Board 7 holds four of each.
  EXPECT_EQ(profile.MultisampleLastIndex[9], 3);
  EXPECT_EQ(profile.DrumSampleCounts[9], 4);
  EXPECT_EQ(names.MultisampleNames.Name(3, 9), "003 A.Piano-BD mf R");
  EXPECT_EQ(names.DrumSampleNames.Name(3, 9), "003 Vox-Wah Gtr 4");
  EXPECT_EQ(names.DrumSampleNames.Name(4, 9), "");
  // Board 8's drum 138 with its inch mark; unlisted numbers in numbered form.
  EXPECT_EQ(names.DrumSampleNames.Name(138, 10), "138 Conga02-Hs-EX9 2\"");
  EXPECT_EQ(names.MultisampleNames.Name(2, 6), "002 EXB-PCM05 Vintage Archives");
  EXPECT_EQ(names.MultisampleNames.Name(157, 6), "157 SynArpg-Pro5");
  EXPECT_EQ(names.DrumSampleNames.Name(389, 11), "389 Industry-142");
  EXPECT_EQ(names.MultisampleNames.Name(7, 13), "007 Voice-F Wuu REV");
  // Counts of every list, and the totals.
  const int msLast[8] = {157, 112, 79, 3, 77, 46, 48, 7};
  const int drums[6] = {56, 37, 35, 4, 240, 390};
  int msTotal = 0, drumTotal = 0;
  for (int n = 4; n < 12; ++n) {
    EXPECT_EQ(profile.MultisampleLastIndex[n + 2], msLast[n - 4]) << n;
    EXPECT_EQ(names.MultisampleNames.Size(n + 2), msLast[n - 4] + 1) << n;
    msTotal += msLast[n - 4] + 1;
  }
  for (int n = 4; n < 10; ++n) {
    EXPECT_EQ(profile.DrumSampleCounts[n + 2], drums[n - 4]) << n;
    EXPECT_EQ(names.DrumSampleNames.Size(n + 2), drums[n - 4]) << n;
    drumTotal += drums[n - 4];
  }
  EXPECT_EQ(msTotal, 537);
  EXPECT_EQ(drumTotal, 762);
}

TEST_F(FilledTables, RomAndRamColumnsUntouched) {
  EXPECT_EQ(names.MultisampleNames.Name(5, 0), "005 rom");
  EXPECT_EQ(names.MultisampleNames.Name(5, 1), "005 ram");
  EXPECT_EQ(names.DrumSampleNames.Name(7, 0), "007 rom drum");
  EXPECT_EQ(profile.MultisampleLastIndex[0], 424);
  EXPECT_EQ(profile.DrumSampleCounts[0], 412);
  EXPECT_EQ(profile.DrumSampleCounts[1], 3999);
}

}  // namespace
}  // namespace pel
