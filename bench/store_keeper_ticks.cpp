// The work the store keeper does on the UI thread after an act on a whole
// Triton image (every bank, kit and pattern held, the store holding it),
// and the exit's write without the keeper, to be counted in instructions
// under valgrind's callgrind, which the machine's load does not change
// (docs/performance.md). Each act is made `count` times (20 unless given),
// every other one bringing back what the one before changed:
//   paste        a program pasted into a slot
//   exchange     two programs of two banks exchanged (a bank window's drag)
//   bank         a program bank received (or loaded)
//   receive-all  the image replaced whole by the instrument's, every part
//                changed
//   exit         a program pasted, then the exit's write of the store
//                without the keeper (SaveStoreAtExit)
// The keeper's timer is ticked by hand until the act is written (its
// thread's writes waited for outside the count); the work counted is that
// of KeeperTick (each tick) or ExitWrite (each exit), on the main thread:
//   valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no
//     --toggle-collect='KeeperTick*' --toggle-collect='ExitWrite*'
//     build/bench/bench/bench_store_keeper_ticks paste
// Prints "acts N" and "ticks N".
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// (Not inlined, so that callgrind finds them by name.)
__attribute__((noinline)) void KeeperTick(pel::ManualTimer& timer) { timer.Tick(); }
__attribute__((noinline)) bool ExitWrite(pel::Application& app) { return pel::SaveStoreAtExit(app); }

namespace {

using namespace pel;

// The image after a Receive All: every program, combination, kit and the
// global data other than before.
TritonImage OtherWholeImage(const TritonImage& image) {
  TritonImage other(image);
  const auto flip = [](Bytes record) {
    if (!record.empty()) record[0] = static_cast<char>(record[0] == 'Z' ? 'Y' : 'Z');
    return record;
  };
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    if (image.ProgramBankPresent(b))
      for (int k = 0; k < TritonImage::kSlots; ++k) (void)other.PutProgram(b, k, flip(image.Program(b, k)));
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    if (image.CombiBankPresent(b))
      for (int k = 0; k < TritonImage::kSlots; ++k) (void)other.PutCombi(b, k, flip(image.Combi(b, k)));
  for (int k = 0; k < image.DrumKitPlaces(); ++k) (void)other.PutDrumKit(k, flip(image.DrumKit(k)));
  Bytes global = image.GlobalData();
  rec::Set(global, 1, rec::Get(global, 1) ^ 1);
  (void)other.PutGlobal(global);
  other.SettleAll();
  return other;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string act = argc >= 2 ? argv[1] : "";
  const int count = argc >= 3 ? std::atoi(argv[2]) : 20;
  if (act != "paste" && act != "exchange" && act != "bank" && act != "receive-all" && act != "exit") {
    std::fprintf(stderr, "usage: %s paste|exchange|bank|receive-all|exit [count]\n", argv[0]);
    return 2;
  }
  const fs::path folder = fs::temp_directory_path() / ("pelmoranth-keeper-ticks-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  int rc = 0, ticks = 0;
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
    const TritonImage first(app.Image());
    const TritonImage second = OtherWholeImage(first);
    std::unique_ptr<StoreKeeper> keeper;
    if (act != "exit") keeper = std::make_unique<StoreKeeper>(app, std::make_unique<ManualTimer>());
    TritonImage& image = app.Image();
    for (int n = 0; n < count && rc == 0; ++n) {
      const TritonImage& to = n % 2 == 0 ? second : first;
      std::string fault;
      if (act == "paste" || act == "exit") {
        fault = image.PutProgram(0, 12, to.Program(0, 12));
      } else if (act == "exchange") {
        const Bytes a = image.Program(0, 0), c = image.Program(2, 64);
        fault = image.PutProgram(0, 0, c) + image.PutProgram(2, 64, a);
      } else if (act == "bank") {
        fault = image.PutProgramBank(1, to.ProgramBank(1));
      } else {
        fault = image.TakeWhole(to);
        image.SettleAll();
      }
      if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        rc = 1;
      }
      if (!keeper) {
        if (!ExitWrite(app)) rc = 1;
        continue;
      }
      // The act seen, written once it rests, then nothing.
      auto& timer = static_cast<ManualTimer&>(keeper->TickTimer());
      for (int t = 0; t < 3; ++t, ++ticks) KeeperTick(timer);
      keeper->WaitForWrites();
    }
    for (const std::string& m : prompts.Messages) {
      std::fprintf(stderr, "%s\n", m.c_str());
      rc = 1;
    }
    std::printf("acts %d\nticks %d\n", count, ticks);
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return rc;
}
