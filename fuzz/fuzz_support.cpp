/*
 * Backs the fuzz targets with per-model objects, scratch files and checks. Profiles and
 * applications are built on first request and cached in static arrays indexed by the model number
 * modulo kModels. Each application works in a subfolder of the one scratch folder, which file
 * writes and clearing share. A failed check or file write ends in Fail, which aborts.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/application.h"

namespace pel::fuzz {

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\nbroken property: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  std::abort();
}

// Entries 3 and 4 share one code, so callers pair it with IsExtremeOf: which = 9 gives 9 % 5 = 4,
// the Studio code with the extreme flag set. `which` must not be negative.
int ModelCodeOf(int which) {
  static constexpr std::array<int, kModels> kCodes{kModelTritonLE, kModelTriton, kModelTritonRack,
                                                   kModelTritonStudio, kModelTritonStudio};
  return kCodes[static_cast<std::size_t>(which % kModels)];
}

bool IsExtremeOf(int which) { return which % kModels == 4; }

const ModelProfile& Profile(int which) {
  static std::array<std::unique_ptr<ModelProfile>, kModels> profiles;
  auto& p = profiles[static_cast<std::size_t>(which % kModels)];
  if (!p) {
    p = std::make_unique<ModelProfile>();
    p->IsExtreme = IsExtremeOf(which);
    SelectModel(*p, ModelCodeOf(which), 0);
  }
  return *p;
}

// Only the call that builds a model's application uses `prompts`; its address is passed on, so the
// object should be static.
Application& ModelApp(int which, Prompts& prompts) {
  static std::array<std::unique_ptr<Application>, kModels> apps;
  auto& app = apps[static_cast<std::size_t>(which % kModels)];
  if (!app) {
    app = std::make_unique<Application>(ScratchFolder() / ("app" + std::to_string(which % kModels)), TimerFactory{},
                                        &prompts);
    app->ChooseModel(ModelCodeOf(which), IsExtremeOf(which));
  }
  return *app;
}

namespace {

struct Scratch {
  Scratch() {
    // In memory where the system has such a folder: the readers' files are
    // written whole and synced, which on a disk would set the pace.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    // The process id keeps fuzz processes running side by side out of each other's files.
    path = base / ("pelmoranth-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static Scratch scratch;
  return scratch.path;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Buffered bytes may fail only when flushed, so the stream is closed before its state is tested.
  out.close();
  if (!out) Fail("the scratch folder takes a file", __FILE__, __LINE__);
}

void ClearScratchFolder() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

bool IsCleanSysEx(std::string_view m) {
  if (m.size() < 2) return false;
  if (static_cast<unsigned char>(m.front()) != 0xF0 || static_cast<unsigned char>(m.back()) != 0xF7) return false;
  // F0 42 F7 tests only 42; F0 F7 has nothing between and passes.
  for (std::size_t i = 1; i + 1 < m.size(); ++i)
    if (static_cast<unsigned char>(m[i]) >= 0x80) return false;
  return true;
}

}  // namespace pel::fuzz
