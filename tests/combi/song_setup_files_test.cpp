/*
 * Covers song set-ups as records and as files: the initial one built for each model, the
 * conversion between the 672-byte form and the LE's 576-byte form, and saving and loading through
 * a scripted file chooser. Records are cut into sections, joined again and compared, so the
 * section tables and the conversion check each other. The file tests put a set-up in the editor,
 * run the save or load, then look at the bytes on disk, the collected messages and the joined
 * sections; a refused load has to leave those sections as they were.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "combi/song_setup_files.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

TEST(InitialSongSetup, HoldsTheFixedBytes) {
  for (const auto& m : test::AllModels()) {
    SCOPED_TRACE(m.name);
    const ModelProfile p = test::Profile(m.code, m.extreme);
    const Bytes s = BuildInitialSongSetup(p);
    const bool le = p.IsLE();
    // The set-up itself and 300 bytes after the tracks: 576 + 300 = 876 and 672 + 300 = 972.
    ASSERT_EQ(s.size(), le ? 876u : 972u);
    EXPECT_EQ(s.substr(0, 16), "INITIAL SEQUENCE");
    // The last insert effect of either form: the LE's single one at 17, the fifth of the others at
    // 17 + 4 * 24 = 113.
    EXPECT_EQ(rec::Mid(s, le ? 17 : 113, 24), MakeInitialIfxBlock());
    EXPECT_EQ(rec::Mid(s, p.Combi.MfxStarts[0], 3), rec::Of({20, 6, 115}));
    EXPECT_EQ(rec::Mid(s, p.Combi.MfxRouting.start, 4), rec::Of({0, 0, 0, 127}));
    EXPECT_EQ(rec::Mid(s, p.Combi.Common.start, 10), rec::Of({0, 0, 0, 0, 4, 7, 144, 2, 3, 4}));
    for (int t = 0; t < 16; ++t) {
      const int start = ChannelStart(p, t);
      // Byte + 2 is the track's index except on track 0, which holds 16, so the sixteen tracks
      // hold 1 to 16 with no value twice.
      EXPECT_EQ(rec::Get(s, start + 2), t == 0 ? 16 : t) << t;
      EXPECT_EQ(rec::Get(s, start + 9), t == 1 ? 5 : 0) << t;
      EXPECT_EQ(rec::Get(s, start + 16), t == 9 ? 0 : 1) << t;
      EXPECT_EQ(rec::Get(s, start + 17), 255);
    }
    EXPECT_EQ(s.substr(s.size() - 300), Bytes(300, '\0'));
    // It loads as a song set-up; the 300 bytes after the tracks are ignored.
    SongSetupSections b;
    CutSections(p, s, b);
    EXPECT_EQ(JoinSections(p, b), s.substr(0, static_cast<std::size_t>(SongSetupLength(p))));
  }
}

// The end of the expected refusal texts, so it has to stay word for word what the loader says. The
// longer length of each pair is the shorter plus 300.
constexpr const char* kSetupFileLengths = "a song set-up file holds 672 or 972 bytes, 576 or 876 on the Triton LE";

// The section tables of both forms put every section of a song set-up where
// the one conversion takes it: narrowed, a Triton's set-up cut by the LE's
// table has every section of the Triton's but insert effects 2-5; widened
// back, it has them as initial ones.
TEST(SongSetupForms, TheConversionMovesEverySectionTheLeHasAndNoOther) {
  const ModelProfile full = test::Profile(kModelTriton, false);
  const ModelProfile le = test::Profile(kModelTritonLE, false);
  EXPECT_EQ(SongSetupLength(full), form::kSongSetup);
  EXPECT_EQ(SongSetupLength(le), form::kLeSongSetup);
  for (const auto& m : test::AllModels())
    EXPECT_TRUE(form::IsSongSetupSize(static_cast<std::size_t>(SongSetupLength(test::Profile(m.code, m.extreme)))));

  // ConvertSongSetupRecord returns the reason for a refusal and an empty text on success, which
  // the comparisons with an empty string rely on.
  const Bytes setup = test::FormedSongSetup(form::kSongSetup, 31);
  SongSetupSections original;
  CutSections(full, setup, original);
  Bytes narrow;
  ASSERT_EQ(ConvertSongSetupRecord(setup, form::kLeSongSetup, narrow), "");
  SongSetupSections cut;
  CutSections(le, narrow, cut);
  // Slot 0 is the first insert effect and slots 5 and 6 are the master effects. Slots 1 to 4,
  // insert effects 2 to 5, are left out because narrowing drops them.
  const auto sameBut = [&](const SongSetupSections& a, const SongSetupSections& b) {
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Effects[0], b.Effects[0]);
    EXPECT_EQ(a.Effects[5], b.Effects[5]);
    EXPECT_EQ(a.Effects[6], b.Effects[6]);
    EXPECT_EQ(a.MasterFxRouting, b.MasterFxRouting);
    EXPECT_EQ(a.MasterEq, b.MasterEq);
    EXPECT_EQ(a.ArpCommon, b.ArpCommon);
    EXPECT_EQ(a.ArpA, b.ArpA);
    EXPECT_EQ(a.ArpB, b.ArpB);
    EXPECT_EQ(a.Common, b.Common);
    EXPECT_EQ(a.Channels, b.Channels);
  };
  sameBut(original, cut);
  EXPECT_EQ(JoinSections(le, cut), narrow);

  Bytes wide;
  ASSERT_EQ(ConvertSongSetupRecord(narrow, form::kSongSetup, wide), "");
  SongSetupSections widened;
  CutSections(full, wide, widened);
  sameBut(original, widened);
  // What narrowing dropped cannot come back from 576 bytes, so the conversion fills these four
  // slots with the initial insert block.
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(widened.Effects[k], MakeInitialIfxBlock()) << k;
}

// A set-up file's form is told by its length; the other form is converted,
// any other length refused, naming it; `setup` is left alone on a refusal.
TEST(SongSetupForms, AFileIsReadByTheFormItsLengthTells) {
  // The seeds differ, so taking one record for the other would show.
  const Bytes full = test::FormedSongSetup(form::kSongSetup, 41);
  const Bytes compact = test::FormedSongSetup(form::kLeSongSetup, 42);
  // The filler is non-zero, unlike the initial set-up's 300 bytes, so a loader that insisted on
  // zeros there would fail.
  const Bytes tail(static_cast<std::size_t>(form::kSongSetupTail), '\x7F');
  for (const int code : {kModelTriton, kModelTritonLE}) {
    const ModelProfile p = test::Profile(code, false);
    const int size = SongSetupLength(p);
    Bytes fromFull, fromCompact;
    ASSERT_EQ(ConvertSongSetupRecord(full, size, fromFull), "");
    ASSERT_EQ(ConvertSongSetupRecord(compact, size, fromCompact), "");
    // Length is the sole evidence of the form, hence the cases one byte off an accepted length:
    // 671 and 673, 575 and 577, 875 and 877, 973. The expected pointers refer to the two
    // conversions above.
    const struct {
      Bytes text;
      const Bytes* expected;  // nullptr: refused
    } cases[] = {
        {full, &fromFull},
        {full + tail, &fromFull},
        {compact, &fromCompact},
        {compact + tail, &fromCompact},
        {full.substr(0, 671), nullptr},
        {full + "x", nullptr},
        {compact.substr(0, 575), nullptr},
        {compact + "x", nullptr},
        {(compact + tail).substr(0, 875), nullptr},
        {compact + tail + "x", nullptr},
        {full + tail + "x", nullptr},
        {full + Bytes(3320, '\0'), nullptr},  // as the song chooser's search takes one
        {"x", nullptr},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(p.ModelName + ": a file of " + std::to_string(c.text.size()) + " bytes");
      // A marker value: finding it afterwards proves that a refusal wrote nothing to the output.
      Bytes setup = "untouched";
      const std::string why = SongSetupFromFile(p, c.text, setup);
      if (c.expected) {
        EXPECT_EQ(why, "");
        EXPECT_EQ(setup, *c.expected);
      } else {
        EXPECT_EQ(why, "it is " + std::to_string(c.text.size()) + " bytes long; " + kSetupFileLengths);
        EXPECT_EQ(setup, "untouched");
      }
    }
    // A set-up that breaks its own form is refused by the slot it names,
    // also where the served form has no place for that slot.
    Bytes odd = full;
    // Insert blocks are 24 bytes long from position 17, so insert effect 2 starts at 41 and its
    // type is at 41 + 16 = 57. In the LE's form the same position belongs to master effect 1, as
    // the second refusal shows. The set-up has to be checked in its own form: once narrowed for
    // the LE, the 117 would be gone unseen.
    rec::Set(odd, 41 + 16, 117);  // insert effect 2
    Bytes setup = "untouched";
    EXPECT_EQ(SongSetupFromFile(p, odd + tail, setup), "the type of insert effect 2 is 117 (effect types run to 102)");
    odd = compact;
    rec::Set(odd, 41 + 16, 120);  // master effect 1 of the LE's set-up
    EXPECT_EQ(SongSetupFromFile(p, odd, setup), "the type of master effect 1 is 120 (effect types run to 102)");
    EXPECT_EQ(setup, "untouched");
  }
}

class SongSetupFileTest : public ::testing::TestWithParam<test::NamedModel> {
 protected:
  // dir and prompts are declared before app, which takes both when it is built; the chooser is
  // handed over in the body, when it exists.
  SongSetupFileTest() : app(dir.path(), {}, &prompts) {
    app.ChooseModel(GetParam().code, GetParam().extreme);
    app.FileDialogs().SetChooser(&chooser);
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  ScriptedFileChooser chooser;
};

TEST_P(SongSetupFileTest, SaveAndLoadRoundTrip) {
  const ModelProfile& p = app.Profile();
  Bytes song = test::FormedSongSetup(SongSetupLength(p), 21);
  rec::Put(song, 1, "My Song  ");
  ASSERT_TRUE(app.Song().SetSongSetup(song));
  const fs::path file = dir.path() / "my.tsq";
  chooser.Answers = {file.string()};
  ASSERT_TRUE(SaveSongSetupFile(app.FileDialogs(), prompts, p, *app.State().Combi.SongSetupEditBuffer));
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].DefaultExtension, "tsq");
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(file, written));
  EXPECT_EQ(written, song);
  EXPECT_EQ(written.size(), p.IsLE() ? 576u : 672u);
  if (p.IsLE()) {
    EXPECT_EQ(p.Combi.MfxStarts[0], 41);  // master effect 1 right after the single insert effect
  }

  // Loading a file changes the sections, not the current song set-up.
  ASSERT_TRUE(app.Song().SetSongSetup(BuildInitialSongSetup(p)));
  // A copy, taken after the initial set-up replaced the song: the load must bring the song back
  // into the sections while this value stays the same.
  const Bytes current = app.State().Combi.CurrentSongSetup;
  chooser.Answers = {file.string()};
  ASSERT_TRUE(LoadSongSetupFile(app.FileDialogs(), prompts, app.Song()));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, current);
  EXPECT_TRUE(prompts.Messages.empty());
}

// song stays in the editor throughout; the joined sections are compared with it after each group
// of refusals.
TEST_P(SongSetupFileTest, SyxNamesShortOrOtherFormFilesAndCancelChangeNothing) {
  const ModelProfile& p = app.Profile();
  const Bytes song = test::FormedSongSetup(SongSetupLength(p), 22);
  ASSERT_TRUE(app.Song().SetSongSetup(song));
  for (const char* name : {"x.syx", "x.SYX", "x.SyX"}) {
    chooser.Answers = {(dir.path() / name).string()};
    EXPECT_FALSE(SaveSongSetupFile(app.FileDialogs(), prompts, p, *app.State().Combi.SongSetupEditBuffer));
    EXPECT_FALSE(fs::exists(dir.path() / name));
  }
  EXPECT_EQ(prompts.Messages.size(), 3u);
  prompts.Messages.clear();

  const fs::path shortFile = dir.path() / "short.tsq";
  // One byte short gives 671 or 575, neither an accepted length, so the message names the size.
  ASSERT_TRUE(WriteWholeFile(shortFile, song.substr(0, song.size() - 1)));
  EXPECT_FALSE(ReadSongSetupFile(shortFile, app.Song(), prompts));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], shortFile.string() + "\nThis song set-up was not loaded: it is " +
                                     std::to_string(song.size() - 1) + " bytes long; " + kSetupFileLengths + ".");
  const fs::path empty = dir.path() / "empty.tsq";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  EXPECT_FALSE(ReadSongSetupFile(empty, app.Song(), prompts));
  EXPECT_EQ(prompts.Messages.back(), empty.string() + "\nThis File is Empty!\nNot loaded.");
  EXPECT_FALSE(ReadSongSetupFile(dir.path() / "missing.tsq", app.Song(), prompts));
  chooser.Answers = {std::nullopt};
  EXPECT_FALSE(LoadSongSetupFile(app.FileDialogs(), prompts, app.Song()));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);

  // A song set-up of another form: its master effect 2 of type 117.
  Bytes odd = test::FormedSongSetup(SongSetupLength(p), 24);
  rec::Set(odd, p.Combi.MfxStarts[1] + 16, 117);
  const fs::path oddFile = dir.path() / "odd.tsq";
  ASSERT_TRUE(WriteWholeFile(oddFile, odd));
  prompts.Messages.clear();
  chooser.Answers = {oddFile.string()};
  EXPECT_FALSE(LoadSongSetupFile(app.FileDialogs(), prompts, app.Song()));
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{oddFile.string() +
                                                        "\nThis song set-up was not loaded: the type of master "
                                                        "effect 2 is 117 (effect types run to 102)."}));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);

  // The set-up followed by 300 bytes (as the initial set-up is) loads its
  // set-up; followed by anything else, its form cannot be told: refused.
  const fs::path longer = dir.path() / "longer.tqs";
  // Seed 23 gives a record unlike song, so the load at the end is visible. The added word makes
  // 680 or 584 bytes, which is no accepted length; 300 bytes of 0x11 make 972 or 876, and that
  // loads.
  const Bytes other = test::FormedSongSetup(SongSetupLength(p), 23);
  ASSERT_TRUE(WriteWholeFile(longer, other + "trailing"));
  prompts.Messages.clear();
  EXPECT_FALSE(ReadSongSetupFile(longer, app.Song(), prompts));
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  ASSERT_TRUE(WriteWholeFile(longer, other + Bytes(static_cast<std::size_t>(form::kSongSetupTail), '\x11')));
  EXPECT_TRUE(ReadSongSetupFile(longer, app.Song(), prompts));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), other);
  // Still the one message of the refusal: a load that works adds none.
  EXPECT_EQ(prompts.Messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Models, SongSetupFileTest, ::testing::ValuesIn(test::AllModels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pel
