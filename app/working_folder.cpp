#include "app/working_folder.h"

#include <system_error>

#include "app/file_io.h"
#include "app/prompts.h"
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

std::vector<std::string> CopyWorkingSet(const fs::path& from, const fs::path& to, std::string* error,
                                        std::vector<fs::path>* tooLarge) {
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
    const CappedRead r = ReadFileUpTo(source, data, kLibraryFileCap);
    if (r == CappedRead::TooLarge) {
      // Not a file this program wrote there: it stays behind, and the copy
      // goes on without it.
      if (tooLarge) tooLarge->push_back(source);
    } else if (r != CappedRead::Read) {
      fail("Cannot read " + source.string());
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

namespace {

std::string TooLargeText(const std::vector<fs::path>& tooLarge) {
  if (tooLarge.empty()) return {};
  const bool one = tooLarge.size() == 1;
  std::string text = std::string(one ? "\n\nThis file is" : "\n\nThese files are") +
                     " larger than any file Pelmoranth keeps (at most " + std::to_string(kLibraryFileCap.Max >> 20) +
                     " MB); " +
                     (one ? "it was not copied and stays where it is:\n" : "they were not copied and stay where they are:\n");
  for (const fs::path& file : tooLarge) text += file.string() + "\n";
  return text;
}

}  // namespace

std::string WorkingSetCopiedText(const fs::path& from, const fs::path& to, std::size_t count,
                                 const std::vector<fs::path>& tooLarge) {
  const std::string copied =
      count == 0   ? "No file an earlier run kept in\n" + from.string() + "\nwas copied there."
      : count == 1 ? "The file an earlier run kept in\n" + from.string() +
                         "\nwas copied there once; the old one stays as it is."
                   : "The " + std::to_string(count) + " files an earlier run kept in\n" + from.string() +
                         "\nwere copied there once; the old ones stay as they are.";
  return "Pelmoranth now keeps its settings and banks in\n" + to.string() + "\n\n" + copied + TooLargeText(tooLarge);
}

std::string WorkingSetCopyFailedText(const fs::path& from, const fs::path& to, const std::string& error,
                                     const std::vector<fs::path>& tooLarge) {
  return "Pelmoranth now keeps its settings and banks in\n" + to.string() + "\n\nThe files an earlier run kept in\n" +
         from.string() + "\ncould not all be copied there:\n\n" + error +
         "\nThe old files stay as they are, and the next start takes the copy up again. Pelmoranth quits now." +
         TooLargeText(tooLarge);
}

bool TakeOverEarlierWorkingSet(const WorkingFolderPlan& plan, Prompts& prompts) {
  if (plan.CopyFrom.empty()) return true;
  std::string error;
  std::vector<fs::path> tooLarge;
  const std::vector<std::string> copied = CopyWorkingSet(plan.CopyFrom, plan.Folder, &error, &tooLarge);
  // Started without the settings and banks it was to take over, the run
  // would show initial banks and write them at its exit: it stops here, and
  // the next start takes the copy up again.
  if (!error.empty()) {
    prompts.ShowMessage(WorkingSetCopyFailedText(plan.CopyFrom, plan.Folder, error, tooLarge));
    return false;
  }
  if (!copied.empty() || !tooLarge.empty())
    prompts.ShowMessage(WorkingSetCopiedText(plan.CopyFrom, plan.Folder, copied.size(), tooLarge));
  return true;
}

}  // namespace pel
