#include "app/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace pel {

namespace fs = std::filesystem;

bool ReadWholeFile(const fs::path& path, Bytes& out) {
  out.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) {
    out.clear();
    return false;
  }
  return true;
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

bool WriteWholeFile(const fs::path& path, std::string_view data, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::random_device rd;
  const fs::path tmp = dir / ("." + path.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Cannot write " + path.string() + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("Cannot write " + path.string() + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  // The descriptor is closed whether or not the flush succeeded.
  int flushError = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && flushError == 0) flushError = errno;
  if (flushError != 0) {
    ::unlink(tmp.c_str());
    return fail("Cannot write " + path.string() + ": " + std::strerror(flushError));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail("Cannot write " + path.string() + ": " + why);
  }
  if (error) error->clear();
  return true;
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
