#include "app/working_folder.h"

#include <system_error>

#include "app/file_io.h"
#include "app/settings.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

WorkingFolderPlan PlanWorkingFolder(const fs::path& exeDir, const fs::path& userDataDir,
                                    const std::vector<std::string>& args) {
  WorkingFolderPlan plan;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    if (a == kFolderOption) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        plan.Error = "--folder needs a folder: --folder DIR";
        break;
      }
      value = args[i + 1];
    } else if (a.rfind(std::string(kFolderOption) + "=", 0) == 0) {
      value = a.substr(std::string(kFolderOption).size() + 1);
      if (value.empty()) {
        plan.Error = "--folder needs a folder: --folder DIR";
        break;
      }
    } else {
      continue;
    }
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(value), ec);
    plan.Folder = ec ? fs::path(value) : abs.lexically_normal();
    return plan;
  }
  if (IsFile(exeDir / kPortableMarkerName)) {
    plan.Folder = exeDir;
    return plan;
  }
  plan.Folder = userDataDir;
  // The first start under these rules takes over what an earlier run kept
  // beside the executable.
  std::error_code ec;
  if (IsFile(exeDir / kSettingsFileName) && !IsFile(userDataDir / kSettingsFileName) &&
      !fs::equivalent(exeDir, userDataDir, ec))
    plan.CopyFrom = exeDir;
  return plan;
}

bool IsWorkingSetFile(const fs::path& name) {
  const std::string file = name.filename().string();
  if (file == kSettingsFileName || file == kRecentFilesName) return true;
  const std::string ext = name.extension().string();
  return ext == ".dat" || ext == ".ini" || ext == ".txt";
}

std::vector<std::string> CopyWorkingSet(const fs::path& from, const fs::path& to, std::string* error) {
  std::vector<std::string> copied;
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::directory_iterator it(from, ec);
  if (ec) {
    if (error) *error += "Cannot read " + from.string() + ": " + ec.message() + "\n";
    return copied;
  }
  for (const fs::directory_entry& entry : it) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || !IsWorkingSetFile(entry.path().filename())) continue;
    const fs::path target = to / entry.path().filename();
    if (fs::exists(target, fileEc)) continue;
    if (fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, fileEc)) {
      copied.push_back(entry.path().filename().string());
    } else if (fileEc && error) {
      *error += "Cannot copy " + entry.path().string() + ": " + fileEc.message() + "\n";
    }
  }
  return copied;
}

std::vector<std::string> RemoveWriteTemporaries(const fs::path& folder) {
  std::vector<std::string> removed;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return removed;
  for (const fs::directory_entry& entry : it) {
    std::error_code fileEc;
    const std::string name = entry.path().filename().string();
    if (!IsWriteTemporaryName(name) || !entry.is_regular_file(fileEc) || entry.is_symlink(fileEc)) continue;
    if (fs::remove(entry.path(), fileEc)) removed.push_back(name);
  }
  return removed;
}

std::string WorkingSetCopiedText(const fs::path& from, const fs::path& to, std::size_t count) {
  return "Pelmoranth now keeps its settings and banks in\n" + to.string() + "\n\nThe " + std::to_string(count) +
         " files an earlier run kept in\n" + from.string() + "\nwere copied there once; the old ones stay as they are.";
}

}  // namespace pel
