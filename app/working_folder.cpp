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
  // A file-size limit met by a copy fails that copy; by default the system
  // would end the program there, mid-copy.
  IgnoreFileSizeLimitSignal();
  std::vector<std::string> copied;
  auto fail = [error](const std::string& line) {
    if (error) *error += line + "\n";
  };
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::directory_iterator it(from, ec);
  if (ec) {
    fail("Cannot read " + from.string() + ": " + ec.message());
    return copied;
  }
  std::vector<fs::path> files;
  bool settings = false;
  for (const fs::directory_entry& entry : it) {
    std::error_code fileEc;
    if (!entry.is_regular_file(fileEc) || !IsWorkingSetFile(entry.path().filename())) continue;
    if (entry.path().filename() == kSettingsFileName)
      settings = true;
    else
      files.push_back(entry.path().filename());
  }
  // The settings file in `to` marks the copy done, so it comes last, and only
  // once every other file is there: until then each start takes the copy up
  // again, and what an earlier try copied (whole) stays as it is.
  bool failed = false;
  auto copy = [&](const fs::path& name) {
    const fs::path source = from / name, target = to / name;
    std::error_code fileEc;
    if (fs::exists(target, fileEc)) return;
    Bytes data;
    std::string why;
    if (const CappedRead r = ReadFileUpTo(source, data, kLibraryFileCap); r != CappedRead::Read) {
      fail(r == CappedRead::TooLarge ? FileTooLargeMessage(source, kLibraryFileCap) : "Cannot read " + source.string());
      failed = true;
    } else if (!WriteWholeFile(target, data, &why)) {
      fail(why.empty() ? "Cannot write " + target.string() : why);
      failed = true;
    } else {
      copied.push_back(name.string());
    }
  };
  for (const fs::path& name : files) copy(name);
  if (settings && !failed) copy(kSettingsFileName);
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

std::string WorkingSetCopyFailedText(const fs::path& from, const fs::path& to, const std::string& error) {
  return "Pelmoranth now keeps its settings and banks in\n" + to.string() + "\n\nThe files an earlier run kept in\n" +
         from.string() + "\ncould not all be copied there:\n\n" + error +
         "\nThe old files stay as they are, and the next start takes the copy up again. Pelmoranth quits now.";
}

}  // namespace pel
