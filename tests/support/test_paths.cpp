#include "support/test_paths.h"

#include <cstdlib>
#include <random>

namespace pel::test {

namespace fs = std::filesystem;

// Only this file knows where the tests were built from, so that the other
// test sources compile alike in every checkout (and a compiler cache serves
// them there).
fs::path SourceDir() { return fs::path(PELMORANTH_SOURCE_DIR); }

fs::path InstrumentDataDir() {
  if (const char* env = std::getenv("PELMORANTH_TESTDATA")) {
    fs::path p = fs::path(env) / "instrument";
    if (fs::is_directory(p)) return p;
  }
  fs::path p = SourceDir() / ".." / "shared" / "testdata" / "instrument";
  std::error_code ec;
  if (fs::is_directory(p, ec)) return p;
  return {};
}

fs::path InstrumentFile(const std::string& name) {
  const fs::path dir = InstrumentDataDir();
  if (dir.empty()) return {};
  fs::path p = dir / name;
  std::error_code ec;
  return fs::is_regular_file(p, ec) ? p : fs::path();
}

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("pelmoranth-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

}  // namespace pel::test
