#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/working_folder.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Two programs on one working folder: the second is refused while the first
// holds it, and may take it once the first is gone.
TEST(WorkingFolderLock, OneProgramPerFolder) {
  test::TempDir dir;
  auto first = std::make_unique<WorkingFolderLock>(dir.path());
  ASSERT_TRUE(first->TryLock());
  EXPECT_TRUE(fs::exists(dir.path() / kWorkingFolderLockName));

  WorkingFolderLock second(dir.path());
  EXPECT_FALSE(second.TryLock());
  EXPECT_NE(second.FailureText().find("already running"), std::string::npos);
  EXPECT_NE(second.FailureText().find(dir.path().string()), std::string::npos);

  EXPECT_FALSE(first->EarlierRunUnended());
  first.reset();
  EXPECT_TRUE(second.TryLock());
  EXPECT_FALSE(second.EarlierRunUnended()) << "the first run ended: its lock file went with it";
}

// A lock left by a program that crashed (its process is gone) is taken over,
// and the run that did not end is told.
TEST(WorkingFolderLock, LockOfACrashedProgramIsTakenOver) {
  test::TempDir dir;
  {
    std::ofstream out(dir.path() / kWorkingFolderLockName);
    out << "2147483646\n"
        << QCoreApplication::applicationName().toStdString() << "\n"
        << QSysInfo::machineHostName().toStdString() << "\n";
  }
  WorkingFolderLock lock(dir.path());
  EXPECT_TRUE(lock.TryLock());
  EXPECT_TRUE(lock.EarlierRunUnended());
}

// Holding the folder, the program removes the temporaries that interrupted
// writes left there, and nothing else; a program refused the folder removes
// nothing.
TEST(WorkingFolderLock, TemporariesOfInterruptedWritesAreRemoved) {
  test::TempDir dir;
  const std::vector<std::string> left = {".tkbprg0.dat.tmp123456", ".pelmoranth.ini.tmp7", ".a.tmp.tmp0"};
  const std::vector<std::string> kept = {"tkbprg0.dat", ".tmp123",      "tkbprg0.dat.tmp123", ".x.tmp12a",
                                         ".x.tmp",      ".x.tmp123.bak", "notes.tmp5"};
  auto plant = [&dir](const std::string& name) {
    std::ofstream out(dir.path() / name);
    out << "partial";
  };
  for (const auto& name : left) plant(name);
  for (const auto& name : kept) plant(name);
  fs::create_directory(dir.path() / ".folder.tmp1");

  auto first = std::make_unique<WorkingFolderLock>(dir.path());
  ASSERT_TRUE(first->TryLock());
  for (const auto& name : left) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir.path() / ".folder.tmp1"));

  // A temporary of the program that holds the folder stays while it runs.
  plant(left[0]);
  WorkingFolderLock second(dir.path());
  EXPECT_FALSE(second.TryLock());
  EXPECT_TRUE(fs::exists(dir.path() / left[0]));
}

// A folder where no lock can be made gives its own reason.
TEST(WorkingFolderLock, MissingFolderIsReported) {
  test::TempDir dir;
  WorkingFolderLock lock(dir.path() / "no" / "such");
  EXPECT_FALSE(lock.TryLock());
  EXPECT_NE(lock.FailureText().find("cannot"), std::string::npos);
}

}  // namespace
}  // namespace pel
