// The pages' parameter rows, grid columns, zone geometry and the song search.
#include <gtest/gtest.h>

#include "app/codec.h"
#include "app/model_profile.h"
#include "combi/combi_page_model.h"
#include "combi/combi_sections.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

// A value list holds both of its limits, so a row from -1200 to 1200 gives 1200 + 1 + 1200 = 2401
// items.
TEST(CombiPageRows, TableAndDefaults) {
  EXPECT_EQ(TimbreParamLongName(0), "Midi Channel");
  EXPECT_EQ(TimbreParamShortName(38), "OthF");
  EXPECT_EQ(RowMinimum(14), -1200);
  EXPECT_EQ(RowMaximum(14), 1200);
  EXPECT_EQ(RowMinimum(18), -1);  // portamento "PRG"
  EXPECT_EQ(RowMarks(12), 2);
  for (int r = 23; r <= 26; ++r) EXPECT_EQ(RowStyle(r), 3) << r;
  for (int r = 27; r <= 38; ++r) EXPECT_EQ(RowStyle(r), 1) << r;
  EXPECT_EQ(RowMaximum(39), 1);
  EXPECT_EQ(RowStyle(40), 1);
  EXPECT_EQ(RowStyle(-1), 3);
  EXPECT_EQ(ValueListItems(RowMinimum(14), RowMaximum(14)).size(), 2401u);
}

TEST(CombiPageRows, GridColumns) {
  EXPECT_EQ(ProgramGridHeader(1), "Bn");
  EXPECT_EQ(ProgramGridHeader(5), "Chn");
  // Parameter columns start five places in: column 5 stands for row 0, the channel, and column 43
  // has the same short name as row 38.
  EXPECT_EQ(ProgramGridHeader(43), "OthF");
  EXPECT_EQ(ProgramGridColumnWidth(3), 1500);
  EXPECT_EQ(ProgramGridColumnWidth(12), 820);
  EXPECT_EQ(ProgramGridColumnWidth(25), 610);
  EXPECT_EQ(ProgramGridColumnWidth(31), 520);
  EXPECT_EQ(ProgramGridColumnWidth(32), 550);
  // The channel index counts from 0 and the label from 1; with the flag false the label is padded
  // to two digits.
  EXPECT_EQ(ChannelRowLabel(false, 0), "01");
  EXPECT_EQ(ChannelRowLabel(true, 0), "1");
  EXPECT_EQ(ChannelRowLabel(true, 15), "16");
}

TEST(CombiZones, VelocityAndKeyGeometry) {
  // At this scale the velocity is 127 - y / 10, held at 1 from below. A half goes to the even
  // number, so y 625 (64.5) gives 64 and y 615 (65.5) gives 66.
  EXPECT_EQ(VelocityAtY(0, 10), 127);
  EXPECT_EQ(VelocityAtY(5000, 10), 1);  // below the scale: never 0
  EXPECT_EQ(VelocityAtY(625, 10), 64);  // 64.5
  EXPECT_EQ(VelocityAtY(615, 10), 66);  // 65.5
  std::vector<int> lefts;
  // Key k begins at 100 + 10 * k. Position 115 lies between the edges 110 and 120, so it is key 1;
  // the last key begins at 1370 and also takes what lies to its right.
  for (int k = 0; k < 128; ++k) lefts.push_back(100 + 10 * k);
  EXPECT_EQ(KeyAtPosition(100, lefts), 0);
  EXPECT_EQ(KeyAtPosition(115, lefts), 1);
  EXPECT_EQ(KeyAtPosition(50, lefts), 127);  // the caller moves a far-left point onto key 0 first
  EXPECT_EQ(KeyAtPosition(100 + 10 * 127 + 3, lefts), 127);
  // Crossing edges sends nothing.
  EXPECT_EQ(KeyZoneDragParameter(1, 30, 40, 100), -1);
  // Edge 1 may not go below the third argument and edge 0 may not go above the fourth. Meeting the
  // other edge is allowed, which leaves a zone of one key; -1 means there is nothing to send.
  EXPECT_EQ(KeyZoneDragParameter(1, 40, 40, 100), 31);
  EXPECT_EQ(KeyZoneDragParameter(0, 101, 40, 100), -1);
  EXPECT_EQ(KeyZoneDragParameter(0, 100, 40, 100), 34);
  EXPECT_EQ(KeyZoneDragParameter(-1, 50, 40, 100), -1);
  EXPECT_EQ(VelZoneDragParameter(1, 10, 20, 100), -1);
  EXPECT_EQ(VelZoneDragParameter(1, 20, 20, 100), 35);
  EXPECT_EQ(VelZoneDragParameter(0, 120, 20, 100), -1);
  EXPECT_EQ(VelZoneDragParameter(0, 1, 20, 100), 38);
}

Bytes SequenceDump(const Bytes& data) {
  Bytes m = "\xF0\x42\x30\x50\x48";
  // The zeros are added by count, since a null inside the literal would end the string there.
  m += Bytes(5, '\0');  // the rest of the 10-byte header
  m += EncodeSysexData(data);
  m += '\xF7';
  return m;
}

TEST(SongSearch, FindsAndRefuses) {
  const ModelProfile p = test::Profile(kModelTriton);
  const int len = SongSetupLength(p);
  // The name stands 100 bytes into the data, so the search has to look past the start. From the
  // name to the end there are exactly 16 + len bytes.
  Bytes data(100, 'x');
  data += "NEW SONG        ";
  data += Bytes(static_cast<std::size_t>(len), '\1');
  const Bytes dump = SequenceDump(data);

  auto found = SearchSongSetup(p, dump, "NEW SONG");
  ASSERT_EQ(found.Result, SongSearchResult::Found);
  EXPECT_EQ(found.Setup.substr(0, 16), "NEW SONG        ");
  EXPECT_EQ(found.Setup.size(), static_cast<std::size_t>(len + 16));

  // One character is too short to search for, and 17 are more than the 16 of a name. An empty text
  // is neither: it is accepted below.
  EXPECT_EQ(SearchSongSetup(p, dump, "X").Result, SongSearchResult::TooShort);
  EXPECT_EQ(SearchSongSetup(p, dump, "OLD SONG").Result, SongSearchResult::NotFound);
  EXPECT_EQ(SearchSongSetup(p, dump, "12345678901234567").Result, SongSearchResult::NoSearch);
  EXPECT_EQ(SearchSongSetup(p, "", "NEW SONG").Result, SongSearchResult::NoData);
  // The first 10 bytes are the header alone, with no data and no end byte.
  EXPECT_EQ(SearchSongSetup(p, dump.substr(0, 10), "NEW SONG").Result, SongSearchResult::Invalid);
  // A set-up that runs off the end of the data is shorter than the model's.
  EXPECT_EQ(SearchSongSetup(p, SequenceDump("NEW SONG  short"), "NEW SONG").Result, SongSearchResult::Invalid);
  // An empty text takes the set-up from the first byte.
  EXPECT_EQ(SearchSongSetup(p, dump, "").Setup.substr(0, 3), "xxx");
}

}  // namespace
}  // namespace pel
