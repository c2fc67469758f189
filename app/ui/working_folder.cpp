#include "app/ui/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace pel {

namespace {

std::filesystem::path PathOf(const QString& s) { return std::filesystem::path(s.toStdString()); }

}  // namespace

WorkingFolderPlan ChooseWorkingFolder(const QStringList& arguments) {
  std::vector<std::string> args;
  for (int i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  WorkingFolderPlan plan = PlanWorkingFolder(PathOf(QCoreApplication::applicationDirPath()), PathOf(data), args);
  if (!plan.Folder.empty()) QDir().mkpath(QString::fromStdString(plan.Folder.string()));
  return plan;
}

WorkingFolderLock::WorkingFolderLock(const std::filesystem::path& folder)
    : folder_(folder), lock_(std::make_unique<QLockFile>(QString::fromStdString((folder / kWorkingFolderLockName).string()))) {
  // A lock counts as long as the program that made it runs; QLockFile checks
  // that by its process id, so age alone never makes it stale.
  lock_->setStaleLockTime(0);
}

WorkingFolderLock::~WorkingFolderLock() = default;

bool WorkingFolderLock::TryLock() {
  if (lock_->isLocked()) return true;
  failedOther_ = false;
  std::error_code ec;
  const bool left = std::filesystem::exists(folder_ / kWorkingFolderLockName, ec);
  if (lock_->tryLock(200)) {
    unended_ = left;
    // No other program writes here now: a temporary left is one of an
    // interrupted write.
    RemoveWriteTemporaries(folder_);
    return true;
  }
  failedOther_ = lock_->error() == QLockFile::LockFailedError;
  return false;
}


std::string WorkingFolderLock::FailureText() const {
  if (failedOther_) {
    qint64 pid = 0;
    QString host, app;
    std::string who;
    if (lock_->getLockInfo(&pid, &host, &app)) who = " (process " + std::to_string(pid) + ")";
    return "Pelmoranth is already running with this working folder" + who + ":\n" + folder_.string() +
           "\n\nOnly one program can use a working folder at a time; this one quits.";
  }
  return "Pelmoranth cannot use its working folder:\n" + folder_.string() +
         "\n\nThe lock file \"" + kWorkingFolderLockName + "\" cannot be made there; this one quits.";
}

}  // namespace pel
