// Paths used by the tests: the instrument's own files (read in place, never
// copied) and fresh temporary folders.
#pragma once

#include <filesystem>
#include <string>

namespace pel::test {

// Folder of the real instrument files; empty when it is absent.
std::filesystem::path InstrumentDataDir();
// The source tree the tests were built from.
std::filesystem::path SourceDir();
// Path of one instrument file, or empty when the file is absent.
std::filesystem::path InstrumentFile(const std::string& name);

// A fresh, empty folder removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pel::test

// Skips the test when the instrument file is absent.
#define PEL_REQUIRE_INSTRUMENT_FILE(var, name)                                  \
  const std::filesystem::path var = ::pel::test::InstrumentFile(name);          \
  if (var.empty()) GTEST_SKIP() << "instrument file " << (name) << " is absent"
