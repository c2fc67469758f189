/*
 * Checks that filling the parameter rows from a song set-up hands over its sections in record
 * order, on a model whose record has one insert effect where the list has five. The song goes into
 * the editor through SetSongSetup, FillSongParameterList then calls the row interface, and the
 * recorder keeps the calls and the joined bytes for comparison.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "combi/song_parameter_fill.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

class RecordingRows : public SongParameterRows {
 public:
  explicit RecordingRows(const AppState& s) : state(s) {}
  void FillSeqIfxParameterRows(int n, std::string_view b) override { Note("ifx" + std::to_string(n), b); }
  void FillSeqMfx1ParameterRows(std::string_view b) override { Note("mfx1", b); }
  void FillSeqMfx2ParameterRows(std::string_view b) override { Note("mfx2", b); }
  void FillSeqMfxRoutingParameterRows(std::string_view b) override { Note("routing", b); }
  void FillSeqEqParameterRows(std::string_view b) override { Note("eq", b); }
  void FillSeqArpCommonParameterRows(std::string_view b) override { Note("arp", b); }
  void FillSeqArpAParameterRows(std::string_view b) override { Note("arpA", b); }
  void FillSeqArpBParameterRows(std::string_view b) override { Note("arpB", b); }
  void FillSeqCommonParameterRows(std::string_view b) override { Note("common", b); }
  void FillSeqTrackParameterRows(int t, std::string_view b) override { Note("track" + std::to_string(t), b); }
  // Every row call passes through here, so the flag is checked during each one and not just around
  // the fill.
  void Note(const std::string& what, std::string_view b) {
    EXPECT_TRUE(state.Run.ApplyingReceivedData) << what;
    Calls.push_back(what);
    Data += b;
  }
  const AppState& state;
  std::vector<std::string> Calls;
  Bytes Data;
};

TEST(SongParameterFill, FillsEveryRowInRecordOrderWhileApplying) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTritonLE, false);
  const Bytes song = test::PatternedRecord(576, 4);
  ASSERT_TRUE(app.Song().SetSongSetup(song));
  RecordingRows rows(app.State());
  FillSongParameterList(app.State(), rows);
  EXPECT_FALSE(app.RunFlags().ApplyingReceivedData);
  // Five insert effects, two master effects, six single sections (routing, eq, arp, arpA, arpB,
  // common) and 16 tracks make 29 calls; the first track has index 5 + 2 + 6 = 13.
  ASSERT_EQ(rows.Calls.size(), 5u + 2 + 6 + 16);
  EXPECT_EQ(rows.Calls[4], "ifx4");  // all five, also on the LE
  EXPECT_EQ(rows.Calls[13], "track0");
  // The LE's five insert slots are the same block; everything else in order.
  EXPECT_EQ(rows.Data.substr(0, 5 * 24), rec::Mid(song, 17, 24) + rec::Mid(song, 17, 24) + rec::Mid(song, 17, 24) +
                                             rec::Mid(song, 17, 24) + rec::Mid(song, 17, 24));
  // The 40 bytes skipped are the 16-byte name, which has no row, and the 24-byte insert block
  // compared above; the other 536 must follow unbroken.
  EXPECT_EQ(rows.Data.substr(5 * 24), song.substr(40));
}

}  // namespace
}  // namespace pel
