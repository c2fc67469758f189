#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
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
    ASSERT_EQ(s.size(), le ? 876u : 972u);
    EXPECT_EQ(s.substr(0, 16), "INITIAL SEQUENCE");
    EXPECT_EQ(rec::Mid(s, le ? 17 : 113, 24), MakeInitialIfxBlock());
    EXPECT_EQ(rec::Mid(s, p.Combi.MfxStarts[0], 3), rec::Of({20, 6, 115}));
    EXPECT_EQ(rec::Mid(s, p.Combi.MfxRouting.start, 4), rec::Of({0, 0, 0, 127}));
    EXPECT_EQ(rec::Mid(s, p.Combi.Common.start, 10), rec::Of({0, 0, 0, 0, 4, 7, 144, 2, 3, 4}));
    for (int t = 0; t < 16; ++t) {
      const int start = ChannelStart(p, t);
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

class SongSetupFileTest : public ::testing::TestWithParam<test::NamedModel> {
 protected:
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
  const Bytes current = app.State().Combi.CurrentSongSetup;
  chooser.Answers = {file.string()};
  ASSERT_TRUE(LoadSongSetupFile(app.FileDialogs(), prompts, app.Song()));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), song);
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, current);
  EXPECT_TRUE(prompts.Messages.empty());
}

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
  ASSERT_TRUE(WriteWholeFile(shortFile, song.substr(0, song.size() - 1)));
  EXPECT_FALSE(ReadSongSetupFile(shortFile, app.Song(), prompts));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "Invalid Data!");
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

  // A longer string loads its song set-up and ignores the rest.
  const fs::path longer = dir.path() / "longer.tqs";
  const Bytes other = test::FormedSongSetup(SongSetupLength(p), 23);
  ASSERT_TRUE(WriteWholeFile(longer, other + "trailing"));
  EXPECT_TRUE(ReadSongSetupFile(longer, app.Song(), prompts));
  EXPECT_EQ(app.Song().BuildCurrentCombi(), other);
}

INSTANTIATE_TEST_SUITE_P(Models, SongSetupFileTest, ::testing::ValuesIn(test::AllModels()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pel
