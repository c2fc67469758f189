/*
 * Checks the drum map file format from both sides: the builders must give the fixture bytes, and
 * parsing an image and assembling it again must return the same bytes. An image is a 10-byte
 * header, 24-byte records, and a tagged order list with one byte per record. The malformed images
 * are made by damaging one part of a good one, so each refusal has a single cause.
 */
#include <gtest/gtest.h>

#include "app/file_io.h"
#include "support/test_paths.h"
#include "tools/drum_map.h"
#include "tools/export_test_image.h"

namespace pel {
namespace {

// Only the names are set here; the builders supply the rest of the map.
DrumMapState FixtureState() {
  std::vector<std::string> high;
  for (int r = 0; r < 128; ++r) high.push_back(test::FixtureHighText(r));
  DrumMapState s;
  s.DrumMapNames = DrumMapNamesFromKit(high);
  return s;
}

TEST(DrumMap, BuildersEqualTheFixtures) {
  struct Case {
    DrumMapKind kind;
    const char* fixture;
    // For 64 records: 10 + 24 * 64 = 1546 bytes, then a 10-byte order header, 64 order bytes and
    // 10 closing bytes make 1630. With 128 records the same sum gives 3230, which is also the size
    // for Gm88, as it stores 128 records too.
    std::size_t size;
  } cases[] = {{DrumMapKind::Gm64, "drum_map_gm64.drm", 1630},
               {DrumMapKind::Gm88, "drum_map_gm88.drm", 3230},
               {DrumMapKind::Expanded, "drum_map_expanded.drm", 3230}};
  for (const Case& c : cases) {
    DrumMapState s = FixtureState();
    const Bytes image = BuildDrumMap(s, c.kind);
    EXPECT_EQ(image.size(), c.size);
    EXPECT_TRUE(image == test::ReadFixture(c.fixture)) << c.fixture;
    EXPECT_EQ(AssembleDrumMapImage([&] {
                DrumMapState t;
                // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda
                // must return a state.
                EXPECT_TRUE(ParseDrumMapImage(image, t));
                return t;
              }()),
              image);
  }
}

TEST(DrumMap, Gm64HeaderRecordsAndOrder) {
  DrumMapState s = FixtureState();
  const Bytes image = BuildDrumMapGm64(s);
  // The length 10 is given because the header holds zero bytes, which would otherwise end the
  // literal early. 0x40 is the count of 64 records and 0x18 their size of 24 bytes.
  EXPECT_EQ(image.substr(0, 10), Bytes("D101\0\x40\0\0\0\x18", 10));
  ASSERT_TRUE(ParseDrumMapImage(image, s));
  EXPECT_EQ(s.DrumMapCount, 64);
  EXPECT_EQ(static_cast<unsigned char>(s.DrumMapRecords[0][kDrumMapInputNote - 1]), 98);
  EXPECT_EQ(static_cast<unsigned char>(s.DrumMapRecords[63][kDrumMapInputNote - 1]), 35);
  // Input notes fall as the record number rises, from 98 in record 0 to 35 in record 63; the
  // reversed order therefore puts the lowest note in the first row.
  EXPECT_EQ(s.DrumMapOrder.front(), 63);
  EXPECT_EQ(s.DrumMapOrder.back(), 0);
}

TEST(DrumMap, NamesFromTheKit) {
  std::vector<std::string> high(128, " ROM:");
  high[1] = " ROM:001 A Very Long Sound";
  high[2] = " ROM:002 ";  // exactly 10 characters: repeats the name before
  high[3] = " ROM:003 Kick";
  const auto names = DrumMapNamesFromKit(high);
  // A text without a name takes the one before it. Entry 0 has none before it and gets 11 zero
  // bytes.
  EXPECT_EQ(names[0], std::string(11, '\0'));
  EXPECT_EQ(names[1], "A Very Long");
  EXPECT_EQ(names[2], "A Very Long");
  EXPECT_EQ(names[3], "Kick       ");
  EXPECT_EQ(names[4], "Kick       ");
  EXPECT_EQ(InitialDrumMapNames()[7], "Sound : 007");
}

TEST(DrumMap, ParseRefusesMalformedImages) {
  DrumMapState s = FixtureState();
  const Bytes good = BuildDrumMapGm64(s);
  std::vector<Bytes> bad = {Bytes(),
                            good.substr(0, good.size() - 1),
                            good + "x",
                            "D103" + good.substr(4),
                            good.substr(0, 5) + '\x41' + good.substr(6)};
  Bytes noTag = good;
  // 10 + 24 * 64 = 1546 is the first byte after the records, where the tag of the order list
  // begins.
  noTag[10 + 24 * 64] = 'X';
  bad.push_back(noTag);
  Bytes badOrder = good;
  // The first order entry. With 64 records the highest valid entry is 63, so 64 points past the
  // end.
  badOrder[10 + 24 * 64 + 10] = static_cast<char>(64);
  bad.push_back(badOrder);
  for (const Bytes& b : bad) {
    DrumMapState t;
    EXPECT_FALSE(ParseDrumMapImage(b, t));
    EXPECT_EQ(t.DrumMapCount, 0);
  }
  // A sound named "D200" does not fool the parse.
  Bytes named = good;
  // Byte 22 lies in the name of the first record. The map must still parse, so the order list has
  // to be found by its position and not by a search for its tag.
  named.replace(10 + 12, 4, "D200");
  DrumMapState t;
  ASSERT_TRUE(ParseDrumMapImage(named, t));
  EXPECT_EQ(t.DrumMapCount, 64);
}

TEST(DrumMap, TextsOfNotesAndNoteValues) {
  // The octave is note / 12 - 2, so 60 gives 5 - 2 = 3. Note 127 is the exception and reads "off".
  EXPECT_EQ(DrumMapNoteName(0), "C-2");
  EXPECT_EQ(DrumMapNoteName(36), "C1");
  EXPECT_EQ(DrumMapNoteName(60), "C3");
  EXPECT_EQ(DrumMapNoteName(127), "off");
  EXPECT_EQ(DrumMapQuantizeText(7), "64");
  EXPECT_EQ(DrumMapQuantizeText(10), "32");
  EXPECT_EQ(DrumMapQuantizeText(0), "Off");
  EXPECT_EQ(DrumMapQuantizeText(1), "");
  EXPECT_EQ(DrumMapQuantizeText(27), "");
  EXPECT_EQ(DrumMapQuantizeText(26), "1.");
}

TEST(DrumMap, WriteNeedsDataAndAPath) {
  test::TempDir dir;
  EXPECT_FALSE(WriteDrumMapFile("ab", "data"));
  const std::string path = (dir.path() / "m.drm").string();
  EXPECT_FALSE(WriteDrumMapFile(path, ""));
  // Empty data must be refused before the file is opened, or an empty file would be left behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  DrumMapState s = FixtureState();
  const Bytes image = BuildDrumMapExpanded(s);
  ASSERT_TRUE(WriteDrumMapFile(path, image));
  Bytes back;
  ASSERT_TRUE(ReadWholeFile(path, back));
  EXPECT_EQ(back, image);
}

}  // namespace
}  // namespace pel
