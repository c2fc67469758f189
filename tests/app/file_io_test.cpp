// Whole-file writes and what a write cut short leaves behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

TEST(WholeFileWrites, TheTemporariesOfAFileAreKnownByItsWholeName) {
  const struct {
    const char* name;
    const char* file;
    bool ours;
  } cases[] = {
      {".a.pcg.tmp123456", "a.pcg", true},
      {".a.pcg.tmp0", "a.pcg", true},
      {".a.pcg.bak.tmp5", "a.pcg.bak", true},
      {".a.pcg.bak.tmp5", "a.pcg", false},   // the file whose name begins with this one's
      {".a.pcg2.tmp5", "a.pcg", false},
      {".a.pcg.tmp5", "a.pc", false},        // and the other way round
      {".a.pcg.tmp1.tmp2", "a.pcg", false},  // the temporary of "a.pcg.tmp1"
      {".a.pcg.tmp1.tmp2", "a.pcg.tmp1", true},
      {".a.pcg.tmp", "a.pcg", false},
      {".a.pcg.tmp12a", "a.pcg", false},
      {"a.pcg.tmp5", "a.pcg", false},
      {".b.a.pcg.tmp5", "a.pcg", false},
      {".a.pcg.tmp5", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWriteTemporaryOf(c.name, c.file), c.ours) << c.name << " of " << c.file;
}

// A write cut short before its rename (the program killed, a power loss)
// leaves its temporary beside the file. The next write of that file, in any
// folder, removes those an earlier run left, and nothing else: not the
// temporaries of another file (one whose name begins with this one's
// included), not a name of another form, a folder or a link of the
// temporaries' form, nor a temporary written during this run, such as a
// staged write waiting for its commit.
TEST(WholeFileWrites, TheNextWriteOfAFileRemovesTheTemporariesAnEarlierRunLeft) {
  test::TempDir dir;
  const fs::path folder = dir.path() / "songs";
  fs::create_directories(folder);
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(2);
  const auto plant = [&](const std::string& name, bool old) {
    {
      std::ofstream out(folder / name);
      out << "a save cut short";
    }
    if (old) fs::last_write_time(folder / name, earlier);
  };
  const std::vector<std::string> left = {".a.pcg.tmp123456", ".a.pcg.tmp7"};
  const std::vector<std::string> others = {".a.pcg.bak.tmp5", ".a.pcg2.tmp5", ".a.pcg.tmp1.tmp2", ".a.pcg.tmp",
                                           ".a.pcg.tmp12a",   "a.pcg.tmp5",   ".b.a.pcg.tmp5",    ".a.pc.tmp5"};
  for (const std::string& name : left) plant(name, true);
  for (const std::string& name : others) plant(name, true);
  plant(".a.pcg.tmp99", false);  // a write of this run
  fs::create_directory(folder / ".a.pcg.tmp8");
  fs::last_write_time(folder / ".a.pcg.tmp8", earlier);
  plant("kept.txt", true);
  fs::create_symlink("kept.txt", folder / ".a.pcg.tmp9");

  ASSERT_TRUE(WriteWholeFile(folder / "a.pcg", "new contents"));
  for (const std::string& name : left) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(folder / ".a.pcg.tmp99"));
  EXPECT_TRUE(fs::is_directory(folder / ".a.pcg.tmp8"));
  EXPECT_TRUE(fs::is_symlink(folder / ".a.pcg.tmp9"));
  EXPECT_TRUE(fs::exists(folder / "kept.txt"));

  // The file whose name begins with the other's has its own.
  ASSERT_TRUE(WriteWholeFile(folder / "a.pcg.bak", "backup"));
  EXPECT_FALSE(fs::exists(folder / ".a.pcg.bak.tmp5"));
  EXPECT_TRUE(fs::exists(folder / ".a.pcg2.tmp5"));

  // Written through a link, the file's temporaries lie beside its target.
  fs::create_directories(dir.path() / "kept");
  ASSERT_TRUE(WriteWholeFile(dir.path() / "kept" / "b.pcg", "old"));
  fs::create_symlink(fs::path("..") / "kept" / "b.pcg", folder / "link.pcg");
  {
    std::ofstream out(dir.path() / "kept" / ".b.pcg.tmp4");
    out << "a save cut short";
  }
  fs::last_write_time(dir.path() / "kept" / ".b.pcg.tmp4", earlier);
  ASSERT_TRUE(WriteWholeFile(folder / "link.pcg", "through the link"));
  EXPECT_FALSE(fs::exists(dir.path() / "kept" / ".b.pcg.tmp4"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.pcg"));

  // A staged write keeps its temporary through another write of the file,
  // and its commit puts its data in place.
  StagedFile staged(folder / "a.pcg", "staged contents");
  ASSERT_TRUE(staged.Ready());
  ASSERT_TRUE(WriteWholeFile(folder / "a.pcg", "meanwhile"));
  ASSERT_TRUE(staged.Commit());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(folder / "a.pcg", text));
  EXPECT_EQ(text, "staged contents");

  // A failed write removes them too: the next save cannot leave them.
  plant(".c.dat.tmp3", true);
  fs::create_directories(folder / "c.dat" / "inside");
  std::string why;
  EXPECT_FALSE(WriteWholeFile(folder / "c.dat", "data", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(fs::exists(folder / ".c.dat.tmp3"));
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_FALSE(IsWriteTemporaryOf(entry.path().filename().string(), "c.dat")) << entry.path();
}

}  // namespace
}  // namespace pel
