/*
 * Drives the drum map editor through row and column edits, and checks both the text a cell shows
 * and the byte stored in the record behind the row. Nearly every test first calls Create, since
 * without a map the edits do nothing. Rows reach their records through an order list, which
 * scrolling rotates and saving keeps.
 */
#include <gtest/gtest.h>

#include "tools/drum_map_editor.h"

namespace pel {
namespace {

// Numbering from 100 keeps each number at three digits, so the sound name starts at the same
// column in all 128 texts.
std::vector<std::string> Kit() {
  std::vector<std::string> high;
  for (int k = 0; k < 128; ++k) high.push_back(" ROM:" + std::to_string(100 + k) + " Sound" + std::to_string(k));
  return high;
}

// Field positions count from 1, hence the - 1. The cast keeps a byte above 127 from coming out
// negative.
int Byte(const Bytes& r, int pos) { return static_cast<unsigned char>(r[static_cast<std::size_t>(pos - 1)]); }

TEST(DrumMapEditor, NothingWithoutAMap) {
  DrumMapEditor e;
  e.Scroll();
  EXPECT_FALSE(e.AuditionAt(0, kDrumMapColLev2));
  EXPECT_EQ(e.EditLevel(0, kDrumMapColLev1, "5"), std::nullopt);
  e.SetChannel(0, 3, true);
  EXPECT_EQ(e.CellText(0, kDrumMapColSound), "");
}

TEST(DrumMapEditor, LevelsAreReadRoundedAndHeld) {
  DrumMapEditor e;
  e.Create(DrumMapKind::Gm64, "001 Kit", Kit());
  struct Case {
    const char* typed;
    int stored;
    std::optional<std::string> shown;
  } cases[] = {{"200", 127, "127"}, {"99999999999", 127, "127"}, {"-5", 0, "0"}, {"65.5", 66, std::nullopt},
               {"64.5", 64, std::nullopt}, {" 1 2", 12, std::nullopt}, {"abc", 0, std::nullopt},
               {"42x7", 42, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(e.EditLevel(3, kDrumMapColLev2, c.typed), c.shown) << c.typed;
    EXPECT_EQ(Byte(*e.RecordOf(3), kDrumMapLevel2), c.stored) << c.typed;
  }
  e.EditLevel(3, kDrumMapColLev4, "33");
  EXPECT_EQ(Byte(*e.RecordOf(3), kDrumMapLevel4), 33);
  EXPECT_EQ(e.CellText(3, kDrumMapColLev4), "33");
}

TEST(DrumMapEditor, ChannelAndOutputForOneRowOrToTheEnd) {
  DrumMapEditor e;
  e.Create(DrumMapKind::Gm64, "001 Kit", Kit());
  // Channels are typed as 1 to 16 but stored from 0, so 10 is stored as 9. The flag true carries
  // the value from this row down to the last one, leaving the rows above alone.
  e.SetChannel(4, 10, false);  // row 5
  EXPECT_EQ(Byte(*e.RecordOf(4), kDrumMapChannel), 9);
  EXPECT_EQ(e.CellText(4, kDrumMapColChn), "10");
  EXPECT_EQ(Byte(*e.RecordOf(5), kDrumMapChannel), 0);
  e.SetChannel(4, 10, true);
  EXPECT_EQ(Byte(*e.RecordOf(63), kDrumMapChannel), 9);
  EXPECT_EQ(Byte(*e.RecordOf(3), kDrumMapChannel), 0);
  e.SetOutput(2, 2, false);  // "Midi Port 3"
  EXPECT_EQ(e.CellText(2, kDrumMapColOutput), "2");
  EXPECT_EQ(Byte(*e.RecordOf(2), kDrumMapOutput), 2);
}

TEST(DrumMapEditor, ScrollTurnsTheOrderAndTheSaveKeepsIt) {
  DrumMapEditor e;
  e.Create(DrumMapKind::Gm64, "001 Kit", Kit());
  EXPECT_EQ(e.CellText(0, kDrumMapColIn), DrumMapNoteName(35));
  e.Scroll();
  EXPECT_EQ(e.CellText(0, kDrumMapColIn), DrumMapNoteName(36));
  EXPECT_EQ(e.CellText(63, kDrumMapColIn), DrumMapNoteName(35));
  DrumMapState saved;
  ASSERT_TRUE(ParseDrumMapImage(e.SaveImage(), saved));
  // The order starts as 63 down to 0. One scroll moves the front entry to the back, so 62 leads
  // and 63 ends the list.
  EXPECT_EQ(saved.DrumMapOrder.front(), 62);
  EXPECT_EQ(saved.DrumMapOrder.back(), 63);

  // GM 88 shows 88 rows; scrolling keeps one order entry per record.
  DrumMapEditor g;
  g.Create(DrumMapKind::Gm88, "001 Kit", Kit());
  EXPECT_EQ(g.RowCount(), 88);
  EXPECT_EQ(g.CellText(0, kDrumMapColIn), DrumMapNoteName(21));
  EXPECT_EQ(g.CellText(87, kDrumMapColIn), DrumMapNoteName(108));
  // 200 turns go past a full round of the 128 entries, so an entry lost or doubled by the rotation
  // would show in the counts below.
  for (int i = 0; i < 200; ++i) g.Scroll();
  EXPECT_EQ(g.RowCount(), 88);
  EXPECT_EQ(g.Map.DrumMapOrder.size(), 128u);
}

TEST(DrumMapEditor, NamesEditsAndAuditions) {
  DrumMapEditor e;
  e.Create(DrumMapKind::Expanded, "001 Kit", Kit());
  EXPECT_EQ(e.EditName(0, "A name longer than eleven"), "A name long");
  EXPECT_EQ(e.CellText(0, kDrumMapColSound), "A name long");
  // Names are held at exactly 11 characters: longer ones are cut, shorter ones padded with blanks.
  EXPECT_EQ(e.EditName(0, "Kik"), "Kik        ");
  e.SetChannel(1, 3, false);
  const int note = Byte(*e.RecordOf(1), kDrumMapOutputNote);
  // An audition holds the stored channel (3 - 1 = 2), the output note and a velocity. The level
  // columns play their own level, the row column plays 127, and the sound column plays nothing.
  EXPECT_EQ(e.AuditionAt(1, kDrumMapColLev2), (DrumMapAudition{2, note, 90}));
  EXPECT_EQ(e.AuditionAt(1, kDrumMapColLev4), (DrumMapAudition{2, note, 120}));
  EXPECT_EQ(e.AuditionAt(1, kDrumMapColRow), (DrumMapAudition{2, note, 127}));
  EXPECT_FALSE(e.AuditionAt(1, kDrumMapColSound));
  EXPECT_EQ(e.Map.DrumMapFileName, "001 Kit");
}

}  // namespace
}  // namespace pel
