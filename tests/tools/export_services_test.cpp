/*
 * Runs the exports through a whole Application, with recorded prompts and scripted answers in
 * place of dialogs. The Cakewalk instrument and Cubase script exports take their path from the
 * configuration and refuse one shorter than 10 characters; the drum kit export asks for a path
 * each time. Results are checked on disk as well as in the messages, because some callers want no
 * report of success while a failure must still be told.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "midi/transfers.h"
#include "midi/write_to_triton.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "tools/cakewalk_export.h"
#include "tools/drum_kit_texts.h"
#include "tools/export_services.h"

namespace pel {
namespace {

// The folder and the prompts are declared before the application because its constructor uses
// them. The chooser comes after it, and is handed over in the constructor body, when every member
// exists.
class ExportServicesTest : public ::testing::Test {
 protected:
  ExportServicesTest() : app(dir.path(), {}, &prompts) {
    app.ChooseModel(kModelTriton, false);
    app.FileDialogs().SetChooser(&chooser);
  }
  // A path of exactly n characters in the test folder (n large enough).
  std::string PathOfLength(std::size_t n, const std::string& ext) {
    // Joining with an empty name adds the trailing separator, so it is counted in the length.
    std::string base = (dir.path() / "").string();
    // The sizes are unsigned: an n below base plus extension would wrap to a huge length and make
    // the string constructor throw.
    std::string name(n - base.size() - ext.size(), 'x');
    return base + name + ext;
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  ScriptedFileChooser chooser;
};

TEST_F(ExportServicesTest, PathRuleAndMessagesOfBothExports) {
  // 9 characters: refused, nothing written; the text comes back anyway.
  app.Config().CakewalkScriptPath = "a/b/c.ins";
  app.Config().CubaseScriptPath = "a/b/c.txt";
  EXPECT_FALSE(app.Exports().ExportCakewalkInstruments().empty());
  EXPECT_FALSE(app.Exports().ExportCubaseScript(true).empty());
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{"Invalid Path\nUse PatchView's File Menu to set new path to Cakewalk INS",
                                      "Invalid Path\nUse PatchView's File Menu to set new path to Cubase script"}));
  EXPECT_FALSE(std::filesystem::exists("a/b/c.ins"));

  prompts.Messages.clear();
  // Folder length + 5 leaves one 'x' in front of ".ins"; the max keeps the path at the 10
  // characters the export demands.
  const std::string ins = PathOfLength(std::max<std::size_t>(10, (dir.path() / "").string().size() + 5), ".ins");
  const std::string txt = (dir.path() / "Triton.txt").string();
  app.Config().CakewalkScriptPath = ins;
  app.Config().CubaseScriptPath = txt;
  const std::string text = app.Exports().ExportCakewalkInstruments();
  app.Exports().ExportCubaseScript(true);
  app.Exports().ExportCubaseScript(false);  // no report on success
  // Three exports but two messages: the second Cubase run passed false and stayed silent.
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{"Cakewalk Instrument File created in: \n" + ins,
                                                         "Cubase script created in: \n" + txt}));
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(ins, written));
  EXPECT_EQ(written, text);

  // A path that cannot be written reports the failure.
  prompts.Messages.clear();
  // The folder "missing" is not created by the export, so the write fails. The message appears
  // although the argument is false, which silences success only.
  app.Config().CubaseScriptPath = (dir.path() / "missing" / "folder.txt").string();
  app.Exports().ExportCubaseScript(false);
  EXPECT_EQ(prompts.Messages.size(), 1u);
  // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
  // rest of the text open.
  EXPECT_EQ(prompts.Messages[0].rfind("Invalid Path", 0), 0u);
}

TEST_F(ExportServicesTest, TenCharacterPathIsWritten) {
  // Relative to the working directory: a path of exactly 10 characters.
  const auto old = std::filesystem::current_path();
  // The working directory belongs to the whole process. The checks before it is restored are
  // EXPECTs, which carry on after a failure; an ASSERT there would leave the later tests in this
  // folder.
  std::filesystem::current_path(dir.path());
  app.Config().CubaseScriptPath = "abcdef.txt";
  app.Exports().ExportCubaseScript(true);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "abcdef.txt"));
  std::filesystem::current_path(old);
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{"Cubase script created in: \nabcdef.txt"}));
}

TEST_F(ExportServicesTest, WriteDialogUpdatesTheScriptWithoutReport) {
  app.Config().CubaseScriptPath = (dir.path() / "update.txt").string();
  // The write dialog holds the export as a callable that may be unset, so it is checked before the
  // call.
  ASSERT_TRUE(app.Transfer().Write().ExportCubaseScript);
  app.Transfer().Write().ExportCubaseScript();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "update.txt"));
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST_F(ExportServicesTest, DrumKitExportAsksForAPathAndWritesTheLowLayerNames) {
  auto& image = app.Image();
  // 16 bytes of name and 128 keys of 32 bytes: 16 + 32 * 128 = 4112.
  Bytes kit(4112, '\0');
  kit.replace(0, 16, "My/Kit          ");
  // Key 36: low layer ROM sample 2 (bytes 13-16 of the key).
  kit[16 + 32 * 36 + 12] = 0;
  kit[16 + 32 * 36 + 15] = 2;
  // An empty text means the image took the record; otherwise it is the reason for the refusal.
  ASSERT_EQ(image.PutDrumKit(3, kit), "");
  app.State().Edit.CurrentDrumKit = 3;
  app.State().Names.DrumSampleNames.Set(2, 0, "002 Kick 2");
  app.Profile().DrumSampleCounts[0] = 10;

  chooser.Answers.push_back(std::nullopt);
  app.Exports().ExportCakewalkDrumKit();  // cancelled: nothing
  ASSERT_EQ(chooser.Shown.size(), 1u);
  // The proposed file name drops the '/' of "My/Kit" because it would split the path. The heading
  // inside the file, checked below, keeps it.
  EXPECT_EQ(chooser.Shown[0].ProposedName, "003 MyKit");
  EXPECT_EQ(chooser.Shown[0].DefaultExtension, "ins");

  const std::string path = (dir.path() / "kit.ins").string();
  chooser.Answers.push_back(path);
  app.Exports().ExportCakewalkDrumKit();
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_NE(text.find("\r\n[Triton 003 My/Kit Drums]\r\n0="), std::string::npos);
  // The stored name "002 Kick 2" loses its sample number; the line carries the key number, 36,
  // instead.
  EXPECT_NE(text.find("\r\n36=Kick 2\r\n"), std::string::npos);
  EXPECT_TRUE(prompts.Messages.empty());

  // A file that cannot be written (no such folder; a folder of that name) is
  // named in a message.
  const std::string blocked = (dir.path() / "blocked.ins").string();
  // A folder with something in it cannot be opened as a file, nor simply removed or replaced by
  // one. The last check makes sure the failed write left it in place.
  std::filesystem::create_directories(dir.path() / "blocked.ins" / "inside");
  for (const std::string& bad : {(dir.path() / "missing" / "kit.ins").string(), blocked}) {
    prompts.Messages.clear();
    chooser.Answers.push_back(bad);
    app.Exports().ExportCakewalkDrumKit();
    ASSERT_EQ(prompts.Messages.size(), 1u) << bad;
    EXPECT_EQ(prompts.Messages[0].rfind("Cannot write " + bad, 0), 0u) << prompts.Messages[0];
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "blocked.ins" / "inside"));
}

TEST(DrumKitTexts, LayerTextsOfAKit) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  Bytes kit(4112, '\0');
  kit[16 + 32 * 5 + 0] = 1;                        // high layer RAM
  // The sample number is stored high byte first: 1 * 256 + 5 = 261. It has no name in the list, so
  // the text ends after the number.
  kit[16 + 32 * 5 + 2] = 1, kit[16 + 32 * 5 + 3] = 5;  // sample 261
  ASSERT_EQ(app.Image().PutDrumKit(1, kit), "");
  app.State().Names.DrumSampleNames.Set(0, 0, "000 Silence");
  const auto high = DrumKitLayerTexts(app.State(), 1, DrumLayer::High);
  ASSERT_EQ(high.size(), 128u);
  EXPECT_EQ(high[5], " RAM:261");
  // Key 6 is all zeros, which reads as ROM sample 0 and not as an empty key.
  EXPECT_EQ(high[6], " ROM:000 Silence");
  EXPECT_TRUE(DrumKitLayerTexts(app.State(), 77, DrumLayer::Low).empty());  // no such kit: no texts, none made up
}

}  // namespace
}  // namespace pel
