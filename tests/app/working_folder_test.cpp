#include <gtest/gtest.h>

#include <algorithm>

#include "app/file_io.h"
#include "app/working_folder.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

struct Folders {
  test::TempDir root;
  fs::path exe, data;
  Folders() : exe(root.path() / "bin"), data(root.path() / "data") {
    fs::create_directories(exe);
    fs::create_directories(data);
  }
};

TEST(WorkingFolder, PerUserFolderUnlessPortableOrNamed) {
  Folders f;
  // The per-user folder by default, even when the executable's folder is writable.
  EXPECT_EQ(PlanWorkingFolder(f.exe, f.data, {}).Folder, f.data);
  // --folder DIR wins over everything, in both spellings.
  EXPECT_EQ(PlanWorkingFolder(f.exe, f.data, {"--folder", (f.root.path() / "x").string()}).Folder,
            f.root.path() / "x");
  EXPECT_EQ(PlanWorkingFolder(f.exe, f.data, {"--folder=" + (f.root.path() / "y").string()}).Folder,
            f.root.path() / "y");
  EXPECT_FALSE(PlanWorkingFolder(f.exe, f.data, {"--folder"}).Error.empty());
  // A "portable" marker keeps the data beside the executable.
  ASSERT_TRUE(WriteWholeFile(f.exe / "portable", ""));
  const WorkingFolderPlan portable = PlanWorkingFolder(f.exe, f.data, {});
  EXPECT_EQ(portable.Folder, f.exe);
  EXPECT_TRUE(portable.CopyFrom.empty());
}

// A working set an earlier run left beside the executable is copied once
// into the per-user folder; nothing there is overwritten.
TEST(WorkingFolder, OldWorkingSetIsCopiedOnce) {
  Folders f;
  EXPECT_TRUE(PlanWorkingFolder(f.exe, f.data, {}).CopyFrom.empty()) << "nothing to copy";
  ASSERT_TRUE(WriteWholeFile(f.exe / "pelmoranth.ini", "[Pelmoranth]\r\n"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbprg0.dat", "bank A"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "files.log", "/a.tri\n"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "pelmoranth.lock", "1\n"));
  ASSERT_TRUE(WriteWholeFile(f.data / "tkbprg1.dat", "newer bank B"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbprg1.dat", "older bank B"));

  const WorkingFolderPlan plan = PlanWorkingFolder(f.exe, f.data, {});
  ASSERT_EQ(plan.CopyFrom, f.exe);
  std::string error;
  std::vector<std::string> copied = CopyWorkingSet(plan.CopyFrom, plan.Folder, &error);
  std::sort(copied.begin(), copied.end());
  EXPECT_EQ(copied, (std::vector<std::string>{"files.log", "pelmoranth.ini", "tkbprg0.dat"}));
  EXPECT_TRUE(error.empty());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(f.data / "tkbprg1.dat", text));
  EXPECT_EQ(text, "newer bank B");
  EXPECT_FALSE(fs::exists(f.data / "pelmoranth.lock"));
  EXPECT_TRUE(fs::exists(f.exe / "tkbprg0.dat")) << "the old files stay";
  // Once the per-user folder has its settings, there is nothing more to copy.
  EXPECT_TRUE(PlanWorkingFolder(f.exe, f.data, {}).CopyFrom.empty());
  EXPECT_NE(WorkingSetCopiedText(f.exe, f.data, 3).find(f.data.string()), std::string::npos);
}

}  // namespace
}  // namespace pel
