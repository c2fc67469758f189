/*
 * Cuts combination and song set-up records into named sections and joins them again, expecting the
 * same bytes back. Patterned records run through CutSections and JoinSections for each model in
 * the support list, with some sections also compared with slices at fixed positions. Short buffers
 * must join to nothing, and the 512 combinations of a dump file make the same round trip.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/codec.h"
#include "app/model_profile.h"
#include "combi/combi_sections.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::PatternedRecord;
using test::Profile;

TEST(CombiSections, CutAndJoinBackOnEveryModel) {
  for (const auto& m : test::AllModels()) {
    const ModelProfile p = Profile(m.code, m.extreme);
    const bool le = p.IsLE();
    // The LE records are 96 bytes shorter in both kinds, and the positions checked below move by
    // the same 96: 225 becomes 129, 177 becomes 81 and 215 becomes 119.
    EXPECT_EQ(p.CombiRecordLength(), le ? 352 : 448) << m.name;
    EXPECT_EQ(SongSetupLength(p), le ? 576 : 672) << m.name;

    const Bytes combi = PatternedRecord(p.CombiRecordLength(), 11);
    CombiSections c;
    CutSections(p, combi, c);
    EXPECT_EQ(c.Name, combi.substr(0, 16));
    // Positions count from 1. Eight timbres of 28 bytes from 225 end at 225 + 224 - 1 = 448, the
    // last byte of the record.
    EXPECT_EQ(c.Channels[0], rec::Mid(combi, le ? 129 : 225, 28)) << m.name;
    EXPECT_EQ(c.Channels[7], combi.substr(combi.size() - 28)) << m.name;  // ends at the last byte
    EXPECT_EQ(c.MasterFxRouting, rec::Mid(combi, le ? 81 : 177, 4)) << m.name;
    EXPECT_EQ(rec::Get(c.Common, 1), rec::Get(combi, le ? 119 : 215)) << m.name;  // category byte
    if (le) {
      // The five effect entries are alike on an LE, yet the join must still give 352 bytes, so the
      // repeats may not be written out.
      for (int k = 1; k < 5; ++k) EXPECT_EQ(c.Effects[static_cast<std::size_t>(k)], c.Effects[0]);
    }
    EXPECT_EQ(JoinSections(p, c), combi) << m.name;

    const Bytes song = PatternedRecord(SongSetupLength(p), 12);
    SongSetupSections s;
    CutSections(p, song + "rest", s);  // bytes past the last track are not part of it
    if (!le) {
      // Track index 8 starts at 225 + 8 * 28 = 449, right behind the eighth track.
      EXPECT_EQ(ChannelStart(p, 8), 449);
      EXPECT_EQ(ChannelStart(p, 15) + 27, 672);
    }
    EXPECT_EQ(s.Channels[15], song.substr(song.size() - 28)) << m.name;
    EXPECT_EQ(JoinSections(p, s), song) << m.name;
  }
}

TEST(CombiSections, ShortOrEmptyBuffersJoinToNothing) {
  const ModelProfile p = Profile(kModelTriton);
  CombiSections never;
  EXPECT_TRUE(JoinSections(p, never).empty());
  SongSetupSections s;
  // 448 bytes end exactly with the eighth track, so that one is whole and the next is empty. One
  // incomplete section is enough for the join to return nothing.
  CutSections(p, PatternedRecord(448, 3), s);  // tracks 9-16 missing
  EXPECT_TRUE(s.Channels[8].empty());
  EXPECT_EQ(s.Channels[7].size(), 28u);
  EXPECT_TRUE(JoinSections(p, s).empty());
  CombiSections c;
  CutSections(p, PatternedRecord(440, 3), c);  // the last timbre cut short
  EXPECT_EQ(c.Channels[7].size(), 20u);
  EXPECT_TRUE(JoinSections(p, c).empty());
}

// Every combination of a full dump of a Triton keyboard cuts and joins back.
TEST(CombiSections, RealCombinationsCutAndJoinBack) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "full-korgtriton-midiox.syx");
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 12u);
  // Eleven leading bytes and the final one are left out before decoding. The size check above
  // keeps the unsigned subtraction from wrapping round.
  const Bytes data = DecodeSysexData(std::string_view(file).substr(11, file.size() - 12));
  const ModelProfile p = Profile(kModelTriton);
  constexpr std::size_t kCombis = 338258;
  // The last combination ends at 338258 + 512 * 448 = 567634; with less data the slices below
  // would come out short or throw.
  ASSERT_GE(data.size(), kCombis + 512 * 448);
  EXPECT_EQ(data.substr(kCombis, 16), "Romance Layers  ");
  for (std::size_t n = 0; n < 512; ++n) {
    const Bytes combi = data.substr(kCombis + n * 448, 448);
    CombiSections c;
    CutSections(p, combi, c);
    ASSERT_EQ(JoinSections(p, c), combi) << n;
  }
}

}  // namespace
}  // namespace pel
