// The resident memory the store keeper adds to the program, on a whole
// Triton image (every bank, kit and pattern held, the store holding it):
// three acts (a program pasted, a program bank loaded, the global data
// changed) written through the keeper, and the same acts written at once on
// the calling thread without it (--without), each process measured at its
// end, after the memory freed was given back to the system. The acts' own
// memory (the image's record of what the places changed held) is in both;
// what the keeper adds is the difference. Prints "rss_kb N" (./bench.sh).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/timer.h"
#include "app/triton_image.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "shell/startup.h"
#include "support/instrument_standin.h"

namespace fs = std::filesystem;

namespace {

long ResidentKb() {
  ::malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pel;
  const bool kept = !(argc == 2 && std::strcmp(argv[1], "--without") == 0);
  const fs::path folder = fs::temp_directory_path() / ("pelmoranth-keeper-memory-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  int rc = 0;
  {
    RecordingPrompts prompts;
    Application app(folder, {}, &prompts);
    app.ChooseModel(kModelTriton, false);
    LoadWorkingData(app);
    prompts.Messages.clear();  // (the GM file's: it is not there)
    {
      const test::InstrumentStandIn standIn(kModelTriton);
      if (!app.Image().TakeWhole(standIn.Image).empty()) rc = 1;
    }
    app.Image().SettleAll();
    if (!SaveStoreAtExit(app)) rc = 1;
    std::unique_ptr<StoreKeeper> keeper;
    if (kept) keeper = std::make_unique<StoreKeeper>(app, std::make_unique<ManualTimer>());
    const auto written = [&] {
      if (!keeper) {
        if (!SaveStoreAtExit(app)) rc = 1;
        return;
      }
      auto& timer = static_cast<ManualTimer&>(keeper->TickTimer());
      timer.Tick();
      timer.Tick();
      keeper->WaitForWrites();
    };
    TritonImage& image = app.Image();
    if (!image.PutProgram(0, 12, Bytes(image.Program(0, 13))).empty()) rc = 1;
    written();
    if (!image.PutProgramBank(1, std::vector<Bytes>(image.ProgramBank(2))).empty()) rc = 1;
    written();
    Bytes global = image.GlobalData();
    rec::Set(global, 1, rec::Get(global, 1) ^ 1);
    if (!image.PutGlobal(global).empty()) rc = 1;
    written();
    for (const std::string& m : prompts.Messages) {
      std::fprintf(stderr, "%s\n", m.c_str());
      rc = 1;
    }
    std::printf("rss_kb %ld\n", ResidentKb());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return rc;
}
