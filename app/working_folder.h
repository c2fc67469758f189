// Where the program keeps its settings and working-image store: the per-user
// data folder, unless the executable's folder holds a "portable" marker file
// (then that folder) or the command line names one with --folder DIR.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pel {

class Prompts;

inline constexpr const char* kPortableMarkerName = "portable";
inline constexpr const char* kFolderOption = "--folder";

struct WorkingFolderPlan {
  std::filesystem::path Folder;
  // A working set an earlier run left beside the executable, to be copied
  // once into Folder (empty when there is nothing to copy).
  std::filesystem::path CopyFrom;
  // A command line that could not be followed ("--folder" without a folder).
  std::string Error;
};

// args: the command line without the program name.
WorkingFolderPlan PlanWorkingFolder(const std::filesystem::path& exeDir, const std::filesystem::path& userDataDir,
                                    const std::vector<std::string>& args);

// The files of a working set: the settings file, the recent-files list, the
// store and data files (.dat), the windows' state files (.ini) and the sample
// name lists (.txt).
bool IsWorkingSetFile(const std::filesystem::path& name);

// Copies the working-set files of `from` into `to`, never over a file `to`
// already holds, each one written whole, the settings file last and only when
// every other file is there (it marks the copy done; until then the next
// start takes the copy up again). A file-size limit fails a copy instead of
// ending the program. A file larger than any file the working folder keeps
// (kLibraryFileCap) is no failure: it stays where it is, is not copied, and
// `tooLarge` (when given) gets its path. Returns the names copied; `error`
// gets one line per failure.
std::vector<std::string> CopyWorkingSet(const std::filesystem::path& from, const std::filesystem::path& to,
                                        std::string* error = nullptr,
                                        std::vector<std::filesystem::path>* tooLarge = nullptr);

// The start-up's take-over of plan.CopyFrom (nothing to do when empty): the
// copy, then its message in the message window. False when the copy failed
// and the program is to quit, so that the next start takes it up again.
bool TakeOverEarlierWorkingSet(const WorkingFolderPlan& plan, Prompts& prompts);

// Removes from the folder the temporaries that writes cut short left behind
// (names of the write routine's form only, regular files only). Returns the
// names removed.
std::vector<std::string> RemoveWriteTemporaries(const std::filesystem::path& folder);

// The message of a finished copy; the files left behind for their size are
// named.
std::string WorkingSetCopiedText(const std::filesystem::path& from, const std::filesystem::path& to,
                                 std::size_t count, const std::vector<std::filesystem::path>& tooLarge = {});
// The message of a copy that failed (error: CopyWorkingSet's lines); the
// program quits after it, so that the next start takes the copy up again.
std::string WorkingSetCopyFailedText(const std::filesystem::path& from, const std::filesystem::path& to,
                                     const std::string& error,
                                     const std::vector<std::filesystem::path>& tooLarge = {});

}  // namespace pel
