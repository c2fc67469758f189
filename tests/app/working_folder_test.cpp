#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/file_io.h"
#include "app/prompts.h"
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

// A copy that meets a file-size limit (ulimit -f) goes on as far as it can:
// the program is not ended, the bank too large for the limit is named, the
// settings file (which marks the copy done) is not copied, and nothing half
// written is left. The next start takes the copy up again and finishes it
// without copying twice. The limit is set in a child process, which starts
// as a fresh program does, with the signal's default action.
TEST(WorkingFolder, ACopyCutShortByAFileSizeLimitIsReportedAndTakenUpAgain) {
  Folders f;
  Bytes bank;
  for (int i = 0; i < 69120; ++i) bank += static_cast<char>(i % 251);
  ASSERT_TRUE(WriteWholeFile(f.exe / "pelmoranth.ini", "[Pelmoranth]\r\n"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbprg0.dat", bank));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbglb.dat", Bytes(850, 'g')));
  ASSERT_TRUE(WriteWholeFile(f.exe / "files.log", "/a.tri\n"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    std::vector<std::string> copied = CopyWorkingSet(f.exe, f.data, &error);
    std::sort(copied.begin(), copied.end());
    int rc = 0;
    if (copied != std::vector<std::string>{"files.log", "tkbglb.dat"}) rc |= 1;
    if (error.find("tkbprg0.dat: File too large") == std::string::npos || error.find("pelmoranth.ini") != std::string::npos)
      rc |= 2;
    if (WorkingSetCopyFailedText(f.exe, f.data, error).find(error) == std::string::npos) rc |= 4;
    ::_exit(rc);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the files copied, 2: the error lines, 4: the message";
  EXPECT_FALSE(fs::exists(f.data / "pelmoranth.ini"));
  EXPECT_FALSE(fs::exists(f.data / "tkbprg0.dat"));
  EXPECT_TRUE(RemoveWriteTemporaries(f.data).empty());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(f.data / "tkbglb.dat", text));
  EXPECT_EQ(text, Bytes(850, 'g'));

  // The next start, without the limit, copies what is missing, settings last.
  const WorkingFolderPlan again = PlanWorkingFolder(f.exe, f.data, {});
  ASSERT_EQ(again.CopyFrom, f.exe);
  ASSERT_TRUE(WriteWholeFile(f.data / "files.log", "/b.tri\n"));  // written meanwhile: kept
  std::string error;
  EXPECT_EQ(CopyWorkingSet(again.CopyFrom, again.Folder, &error),
            (std::vector<std::string>{"tkbprg0.dat", "pelmoranth.ini"}));
  EXPECT_TRUE(error.empty()) << error;
  ASSERT_TRUE(ReadWholeFile(f.data / "tkbprg0.dat", text));
  EXPECT_TRUE(text == bank);
  ASSERT_TRUE(ReadWholeFile(f.data / "files.log", text));
  EXPECT_EQ(text, "/b.tri\n");
  EXPECT_TRUE(PlanWorkingFolder(f.exe, f.data, {}).CopyFrom.empty());
}


// A file of the earlier working set larger than any file the working folder
// keeps is left where it was and named; the copy goes on, is marked done, and
// the program starts. Before, such a file failed the copy and the program quit
// at every start until the file was removed.
TEST(WorkingFolder, AFileTooLargeToCopyIsLeftBehindAndTheProgramStarts) {
  Folders f;
  ASSERT_TRUE(WriteWholeFile(f.exe / "pelmoranth.ini", "[Pelmoranth]\r\n"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbprg0.dat", "bank A"));
  const fs::path huge = f.exe / "tpr_lib.ini";
  ASSERT_TRUE(WriteWholeFile(huge, ""));
  fs::resize_file(huge, kLibraryFileCap.Max + 1);

  RecordingPrompts prompts;
  EXPECT_TRUE(TakeOverEarlierWorkingSet(PlanWorkingFolder(f.exe, f.data, {}), prompts));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  const std::string& message = prompts.Messages[0];
  EXPECT_NE(message.find("The 2 files an earlier run kept in"), std::string::npos) << message;
  EXPECT_NE(message.find(huge.string()), std::string::npos) << message;
  EXPECT_NE(message.find("64 MB"), std::string::npos) << message;
  EXPECT_EQ(message.find("quits"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(f.data / "tpr_lib.ini"));
  EXPECT_EQ(fs::file_size(huge), kLibraryFileCap.Max + 1);
  EXPECT_TRUE(fs::exists(f.data / "pelmoranth.ini")) << "the copy is done";
  EXPECT_TRUE(PlanWorkingFolder(f.exe, f.data, {}).CopyFrom.empty());
  EXPECT_TRUE(RemoveWriteTemporaries(f.data).empty());

  // Nothing to take over: nothing said, and the program starts.
  RecordingPrompts quiet;
  EXPECT_TRUE(TakeOverEarlierWorkingSet(PlanWorkingFolder(f.exe, f.data, {}), quiet));
  EXPECT_TRUE(quiet.Messages.empty());
}

// The message of a copy counts what it copied and what it left behind in
// the right number: one file is "the file", "this file", "it".
TEST(WorkingFolder, TheCopysMessageSaysOneFileAsOne) {
  struct Case {
    const char* name;
    std::vector<std::string> files, huge;
    std::string copied, left;
  };
  const std::string copiedOne = "was copied there once; the old one stays as it is.";
  const std::vector<Case> cases = {
      {"one file copied", {"pelmoranth.ini"}, {}, "\n\nThe file an earlier run kept in\n", copiedOne},
      {"two copied, one too large",
       {"pelmoranth.ini", "tkbprg0.dat"},
       {"tpr_lib.ini"},
       "\n\nThe 2 files an earlier run kept in\n",
       "\n\nThis file is larger than any file Pelmoranth keeps (at most 64 MB); it was not copied and stays where it "
       "is:\n"},
      {"one copied, two too large",
       {"pelmoranth.ini"},
       {"tpr_lib.ini", "tcm_lib.ini"},
       "\n\nThe file an earlier run kept in\n",
       "\n\nThese files are larger than any file Pelmoranth keeps (at most 64 MB); they were not copied and stay where "
       "they are:\n"},
      {"none copied, the one file too large", {}, {"pelmoranth.ini"}, "\n\nNo file an earlier run kept in\n",
       "\nwas copied there.\n\nThis file is larger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    for (const std::string& name : c.files) ASSERT_TRUE(WriteWholeFile(f.exe / name, "[Pelmoranth]\r\n"));
    for (const std::string& name : c.huge) {
      ASSERT_TRUE(WriteWholeFile(f.exe / name, ""));
      fs::resize_file(f.exe / name, kLibraryFileCap.Max + 1);
    }
    RecordingPrompts prompts;
    EXPECT_TRUE(TakeOverEarlierWorkingSet(PlanWorkingFolder(f.exe, f.data, {}), prompts));
    ASSERT_EQ(prompts.Messages.size(), 1u);
    const std::string& m = prompts.Messages[0];
    EXPECT_NE(m.find(c.copied + f.exe.string() + "\n"), std::string::npos) << m;
    EXPECT_NE(m.find(c.left), std::string::npos) << m;
    if (c.huge.empty()) {
      EXPECT_EQ(m.find("larger"), std::string::npos) << m;
    }
  }
}

// A copy that fails stops the start: the message names the file and says
// that the program quits.
TEST(WorkingFolder, AFailedCopyStopsTheStart) {
  Folders f;
  ASSERT_TRUE(WriteWholeFile(f.exe / "pelmoranth.ini", "[Pelmoranth]\r\n"));
  ASSERT_TRUE(WriteWholeFile(f.exe / "tkbprg0.dat", "bank A"));
  // The per-user folder cannot be made: a plain file stands in its path.
  const fs::path blocked = f.root.path() / "blocked";
  ASSERT_TRUE(WriteWholeFile(blocked, "x"));
  WorkingFolderPlan plan = PlanWorkingFolder(f.exe, f.data, {});
  ASSERT_EQ(plan.CopyFrom, f.exe);
  plan.Folder = blocked / "data";
  RecordingPrompts prompts;
  EXPECT_FALSE(TakeOverEarlierWorkingSet(plan, prompts));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("tkbprg0.dat"), std::string::npos) << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find("Pelmoranth quits now."), std::string::npos) << prompts.Messages[0];
}

}  // namespace
}  // namespace pel
