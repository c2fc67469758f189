#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/grid_utilities.h"
#include "app/prompts.h"
#include "app/settings.h"
#include "combi/combi_arranger.h"
#include "combi/song_setup_files.h"
#include "drums_arp_global/item_library.h"
#include "files/bank_manager.h"
#include "moss/moss_library.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Far more than the memory of the machine: a loader that reads it whole ends
// the program. Sparse, so it costs no disk.
constexpr std::uintmax_t kHugeSize = 40ull << 30;

// Which program banks an image holds.
std::vector<bool> ProgramBanksPresent(const TritonImage& image) {
  std::vector<bool> present;
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) present.push_back(image.ProgramBankPresent(b));
  return present;
}

class HugeFilesTest : public ::testing::Test {
 protected:
  HugeFilesTest() {
    app.ChooseModel(kModelTritonStudio, false);
    app.FileDialogs().SetChooser(&chooser);
  }
  // A sparse file of kHugeSize bytes under that name.
  fs::path Huge(const std::string& name) {
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, ""));
    fs::resize_file(path, kHugeSize);
    return path;
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
};

// Every loader that reads a whole file looks at its size first: a file larger
// than any file of its kind is refused before it is read, with a message that
// names it where the user chose it, and quietly where the program reads its
// own files. The program goes on.
TEST_F(HugeFilesTest, EveryLoaderRefusesAFileLargerThanAnyOfItsKind) {
  struct Case {
    const char* what;
    const char* name;
    bool message;  // the user chose the file: the refusal says so
    std::function<bool(const fs::path&)> load;  // true when the loader took the file
  };
  BankManager bank(app);
  const Case cases[] = {
      {"Bank Manager whole-image file", "huge.tri", true,
       [&](const fs::path& path) {
         // Image 0's open: the window asks for the file once it is up.
         chooser.Answers = {path.string(), std::nullopt};
         const TritonImage before = bank.Image();
         bank.AutoShow(0);
         bank.TimerTick();
         return ProgramBanksPresent(bank.Image()) != ProgramBanksPresent(before);
       }},
      {"Bank Manager's Load from File", "huge-load.tri", true,
       [&](const fs::path& path) {
         chooser.Answers = {path.string(), std::nullopt};
         const TritonImage before = bank.Image();
         bank.LoadFromFile();
         return ProgramBanksPresent(bank.Image()) != ProgramBanksPresent(before) ||
                bank.Image().FileTitle != before.FileTitle;
       }},
      {"song set-up file", "huge.tsq", true,
       [&](const fs::path& path) {
         chooser.Answers = {path.string()};
         return LoadSongSetupFile(app.FileDialogs(), prompts, app.Song());
       }},
      {"drum kit library", "huge.tdk", true,
       [&](const fs::path& path) { return app.Libraries().Drums.FileCommands().LoadFile(path.string()); }},
      {"pattern library", "huge.tap", true,
       [&](const fs::path& path) { return app.Libraries().Patterns.FileCommands().LoadFile(path.string()); }},
      {"MOSS library", "huge._ml", true, [&](const fs::path& path) { return app.MossLib().FileCommands().ImportFile(path.string()); }},
      {"arrangement file", "huge.tcpr", true,
       [&](const fs::path& path) { return !Load_Arr_Files(path, app.Profile(), prompts).empty(); }},
      {"part file", "huge.t_p", false,
       [&](const fs::path& path) {
         Bytes text;
         return ReadFileText(path, text);
       }},
      {"list file", "huge.ini", false,
       [&](const fs::path& path) {
         std::vector<std::string> lines{"old"};
         LoadListFile(path, lines);
         return !lines.empty();
       }},
      {"file compared before a write", "huge.dat", false,
       [&](const fs::path& path) { return FileHolds(path, "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompts.Messages.clear();
    const fs::path path = Huge(c.name);
    EXPECT_FALSE(c.load(path));
    if (c.message) {
      ASSERT_EQ(prompts.Messages.size(), 1u);
      EXPECT_NE(prompts.Messages[0].find(path.string()), std::string::npos);
      EXPECT_NE(prompts.Messages[0].find("This file cannot be loaded."), std::string::npos);
    } else {
      EXPECT_TRUE(prompts.Messages.empty());
    }
    fs::remove(path);
  }
}

// The program's own settings and recent-files list: a huge one is passed over
// as a missing one is.
TEST_F(HugeFilesTest, HugeSettingsAndRecentFilesAreNotRead) {
  test::TempDir folder;
  for (const char* name : {"pelmoranth.ini", "files.log"}) {
    ASSERT_TRUE(WriteWholeFile(folder.path() / name, ""));
    fs::resize_file(folder.path() / name, kHugeSize);
  }
  Settings s;
  EXPECT_FALSE(ReadSettings(folder.path(), s));
  EXPECT_TRUE(ReadRecentFiles(folder.path()).empty());
}

// The caps: a file of the cap's size is read, one byte more is not.
TEST(FileKindCaps, AFileOfTheCapIsReadOneByteMoreIsNot) {
  test::TempDir dir;
  const FileKindCap cap{"test", 4096};
  const fs::path path = dir.path() / "f";
  ASSERT_TRUE(WriteWholeFile(path, Bytes(4096, 'x')));
  Bytes out;
  EXPECT_EQ(ReadFileUpTo(path, out, cap), CappedRead::Read);
  EXPECT_EQ(out.size(), 4096u);
  fs::resize_file(path, 4097);
  EXPECT_EQ(ReadFileUpTo(path, out, cap), CappedRead::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadFileUpTo(dir.path() / "absent", out, cap), CappedRead::Failed);
  // The real files of each kind fit under theirs.
  EXPECT_GT(kPcgFileCap.Max, 2'400'000u);
  EXPECT_GT(kImageFileCap.Max, 2'400'000u);
}

}  // namespace
}  // namespace pel
