#pragma once

#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>

#include "app/working_folder.h"

class QLockFile;

namespace pel {

// The working folder of this run, from the command line (QCoreApplication's
// arguments, program name first), the executable's folder and the per-user
// data folder (the platform's application data location).
WorkingFolderPlan ChooseWorkingFolder(const QStringList& arguments);

inline constexpr const char* kWorkingFolderLockName = "pelmoranth.lock";

// One program per working folder: holds a lock file in the folder for as
// long as it lives. A lock left by a program that is no longer running (a
// crash) is taken over. Once the folder is held, the temporaries of writes
// that were cut short are removed from it.
class WorkingFolderLock {
 public:
  explicit WorkingFolderLock(const std::filesystem::path& folder);
  ~WorkingFolderLock();
  WorkingFolderLock(const WorkingFolderLock&) = delete;
  WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;

  // True when this program now holds the folder.
  bool TryLock();
  // Why TryLock failed.
  std::string FailureText() const;
  // True when TryLock took over the lock file of a run that did not end (a
  // program killed, a computer gone down): a run that ends removes its own.
  bool EarlierRunUnended() const { return unended_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<QLockFile> lock_;
  bool failedOther_ = false;
  bool unended_ = false;
};

}  // namespace pel
