#include "app/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "app/file_write_counts.h"
#include "app/prompts.h"

namespace pel {

namespace fs = std::filesystem;

bool ReadWholeFile(const fs::path& path, Bytes& out) {
  out.clear();
  // Opened without waiting (a FIFO would wait for a writer), then taken only
  // when it is a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Shorter than its size said: it shrank while read.
        ok = n == 0;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    // Grown since its size was taken: the rest is read too.
    char more[65536];
    while (ok) {
      const ssize_t n = ::read(fd, more, sizeof more);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      out.append(more, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) {
    out.clear();
    out.shrink_to_fit();
  }
  return ok;
}

bool ReadFileOfSize(const fs::path& path, Bytes& out, std::uintmax_t expected) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size != expected) {
    out.clear();
    return false;
  }
  if (!ReadWholeFile(path, out) || out.size() != expected) {
    out.clear();
    return false;
  }
  return true;
}

CappedRead ReadFileUpTo(const fs::path& path, Bytes& out, const FileKindCap& cap) {
  out.clear();
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return CappedRead::Failed;
  if (size > cap.Max) return CappedRead::TooLarge;
  if (!ReadWholeFile(path, out)) return CappedRead::Failed;
  // The file grew between the size check and the read.
  if (out.size() > cap.Max) {
    out.clear();
    out.shrink_to_fit();
    return CappedRead::TooLarge;
  }
  return CappedRead::Read;
}

std::string FileTooLargeMessage(const fs::path& path, const FileKindCap& cap) {
  return path.string() + "\nThis file is larger than any " + cap.Kind + " file (at most " +
         std::to_string(cap.Max >> 20) + " MB).\nThis file cannot be loaded.";
}

std::string FileEmptyMessage(const fs::path& path) { return path.string() + "\n" + kFileEmptyMessage; }

std::string FileUnreadableMessage(const fs::path& path) {
  return path.string() + "\nThis file cannot be read.\nThis file cannot be loaded.";
}

bool ReadFileReporting(const fs::path& path, Bytes& out, const FileKindCap& cap, Prompts& prompts) {
  switch (ReadFileUpTo(path, out, cap)) {
    case CappedRead::Read: return true;
    case CappedRead::TooLarge: prompts.ShowMessage(FileTooLargeMessage(path, cap)); return false;
    case CappedRead::Failed: prompts.ShowMessage(FileUnreadableMessage(path)); return false;
  }
  return false;
}

fs::path FollowLinks(const fs::path& path) {
  fs::path at = path;
  // A loop of links ends after as many steps as the system itself takes.
  for (int step = 0; step < 40; ++step) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) break;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) break;
    at = to.is_absolute() ? to : (at.has_parent_path() ? at.parent_path() : fs::path(".")) / to;
  }
  return at;
}

bool IsWriteTemporaryName(const std::string& name) {
  const std::size_t tmp = name.rfind(".tmp");
  if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2 || tmp + 4 >= name.size())
    return false;
  for (std::size_t i = tmp + 4; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

bool IsWriteTemporaryOf(const std::string& name, const std::string& fileName) {
  const std::string head = "." + fileName + ".tmp";
  if (fileName.empty() || name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(head.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
}

// When this run began, by the wall clock, in nanoseconds: the process's
// start after boot (/proc/self/stat) taken from the time since boot now.
// 0 when the system does not tell.
std::int64_t ReadRunStart() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  // The command name in parentheses may hold anything: the fields after it
  // are counted from its closing parenthesis (the 22nd is the start time,
  // in clock ticks after boot).
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int n = 3; n <= 22; ++n)
    if (!(fields >> field)) return 0;
  std::uint64_t startTicks = 0;
  if (std::from_chars(field.data(), field.data() + field.size(), startTicks).ec != std::errc()) return 0;
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  timespec real{}, boot{};
  if (perSecond <= 0 || ::clock_gettime(CLOCK_REALTIME, &real) != 0 || ::clock_gettime(CLOCK_BOOTTIME, &boot) != 0)
    return 0;
  const auto ticks = static_cast<std::uint64_t>(perSecond);
  const auto sinceBoot =
      static_cast<std::int64_t>(startTicks / ticks * 1000000000 + startTicks % ticks * 1000000000 / ticks);
  return Nanoseconds(real) - (Nanoseconds(boot) - sinceBoot);
}

std::int64_t RunStart() {
  static const std::int64_t start = ReadRunStart();
  return start;
}

// Removes what an earlier run's write of `target` left beside it when it
// was cut short before its rename (the program killed, a power loss): the
// regular files named as the temporaries of this very file are ("." NAME
// ".tmp" digits), last written before this run began. The temporaries of a
// write of this run (a staged file waiting for its commit), those of any
// other file (one whose name begins with this one's included) and anything
// else stay.
void RemoveStaleTemporaries(const fs::path& target) {
  const std::int64_t start = RunStart();
  if (start <= 0) return;
  const std::string fileName = target.filename().string();
  std::error_code ec;
  fs::directory_iterator it(FolderOf(target), ec);
  if (ec) return;
  for (const fs::directory_entry& entry : it) {
    if (!IsWriteTemporaryOf(entry.path().filename().string(), fileName)) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && Nanoseconds(st.st_mtim) < start)
      ::unlink(entry.path().c_str());
  }
}

// What FileWritesSoFar tells (writes may come from any thread).
std::atomic<std::uint64_t> writtenFiles{0}, writtenBytes{0}, writeSyncs{0};
std::function<void(const fs::path&)> renameWatch;

// One file on its way: the temporary beside the file it replaces.
struct PendingFile {
  fs::path Target;  // the file written, links followed
  fs::path Temporary;
  bool Ready = false;
};

// Writes the data to a new temporary beside the target, with the target's
// permission bits, and syncs it. False (temporary removed) on failure.
bool WriteTemporary(PendingFile& f, std::string_view data, std::string& why) {
  RemoveStaleTemporaries(f.Target);
  std::random_device numbers;
  struct stat old {};
  const bool replacing = ::stat(f.Target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    f.Temporary = FolderOf(f.Target) / ("." + f.Target.filename().string() + ".tmp" + std::to_string(numbers() % 1000000));
    fd = ::open(f.Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  int failure = 0;
  if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) failure = errno;
  std::size_t done = 0;
  while (failure == 0 && done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
  writtenBytes += done;
  // The descriptor is closed whether or not the flush succeeded.
  if (failure == 0) {
    ++writeSyncs;
    if (::fsync(fd) != 0) failure = errno;
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    ::unlink(f.Temporary.c_str());
    why = std::strerror(failure);
    return false;
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ++writeSyncs;
  ::close(fd);
}

}  // namespace

FileWriteCounts FileWritesSoFar() { return {writtenFiles.load(), writtenBytes.load(), writeSyncs.load()}; }

void WatchWholeFileRenames(std::function<void(const fs::path&)> watch) { renameWatch = std::move(watch); }

std::vector<bool> WriteWholeFiles(const std::vector<WholeFile>& files, std::string* error) {
  std::vector<bool> written(files.size(), false);
  std::vector<PendingFile> pending(files.size());
  auto fail = [&](std::size_t i, const std::string& why) {
    if (!error) return;
    if (!error->empty()) *error += "\n";
    *error += "Cannot write " + files[i].Path.string() + ": " + why;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    pending[i].Target = FollowLinks(files[i].Path);
    std::string why;
    pending[i].Ready = WriteTemporary(pending[i], files[i].Data, why);
    if (!pending[i].Ready) fail(i, why);
  }
  std::vector<fs::path> folders;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!pending[i].Ready) continue;
    if (renameWatch) renameWatch(files[i].Path);
    if (::rename(pending[i].Temporary.c_str(), pending[i].Target.c_str()) != 0) {
      fail(i, std::strerror(errno));
      ::unlink(pending[i].Temporary.c_str());
      continue;
    }
    written[i] = true;
    ++writtenFiles;
    const fs::path folder = FolderOf(pending[i].Target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  // The renames last through a power loss only once their folder is synced.
  for (const fs::path& folder : folders) SyncFolder(folder);
  return written;
}

StagedFile::StagedFile(const fs::path& path, std::string_view data) : path_(path) {
  PendingFile f;
  f.Target = FollowLinks(path);
  std::string why;
  if (!WriteTemporary(f, data, why)) {
    error_ = "Cannot write " + path.string() + ": " + why;
    return;
  }
  target_ = f.Target;
  temporary_ = f.Temporary;
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      error_(std::move(other.error_)) {
  other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    error_ = std::move(other.error_);
    other.temporary_.clear();
  }
  return *this;
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool StagedFile::Commit(std::string* error) {
  if (!error_.empty()) {
    if (error) *error = error_;
    return false;
  }
  if (error) error->clear();
  if (temporary_.empty()) return true;
  if (renameWatch) renameWatch(path_);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = "Cannot write " + path_.string() + ": " + std::strerror(errno);
    Discard();
    if (error) *error = error_;
    return false;
  }
  temporary_.clear();
  ++writtenFiles;
  SyncFolder(FolderOf(target_));
  return true;
}

bool WriteWholeFile(const fs::path& path, std::string_view data, std::string* error) {
  std::string why;
  const bool ok = WriteWholeFiles({WholeFile{path, data}}, &why)[0];
  if (error) *error = ok ? std::string() : why;
  return ok;
}

bool SaveFileReporting(const fs::path& path, std::string_view data, Prompts& prompts) {
  std::string error;
  if (WriteWholeFile(path, data, &error)) return true;
  prompts.ShowMessage(error.empty() ? "Cannot write " + path.string() : error);
  return false;
}

std::string FileTooLargeToSaveMessage(const fs::path& path, std::uintmax_t size, const FileKindCap& cap) {
  const std::uintmax_t mb = (size + (1u << 20) - 1) >> 20;
  return path.string() + "\nThis " + cap.Kind + " holds " + std::to_string(mb) + " MB, more than any " + cap.Kind +
         " file (at most " + std::to_string(cap.Max >> 20) + " MB).\nThe file is not written: make the " + cap.Kind +
         " smaller and save it again.";
}

bool SaveFileReporting(const fs::path& path, std::string_view data, const FileKindCap& cap, Prompts& prompts) {
  if (data.size() > cap.Max) {
    prompts.ShowMessage(FileTooLargeToSaveMessage(path, data.size(), cap));
    return false;
  }
  return SaveFileReporting(path, data, prompts);
}

bool FileHolds(const fs::path& path, std::string_view data) {
  std::error_code ec;
  if (fs::file_size(path, ec) != data.size() || ec) return false;
  Bytes old;
  return ReadWholeFile(path, old) && old == data;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace pel
