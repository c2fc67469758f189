// The working store kept up with the editor while the program runs: each
// act's changes are written once the image rests, whole, not once per step;
// a stream of changes that never rests is written every kMostTicks ticks;
// the writes run off the UI thread; a write that fails is said once, and
// the exit's write, which waits for the keeper's, says its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "support/edit_load_key.h"
#include "support/read_only_folder.h"
#include "support/standin_session.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

struct KeptStore {
  explicit KeptStore(bool keep = true) : app(dir.path(), {}, &prompts) {
    app.ChooseModel(kModelTriton, false);
    LoadWorkingStore(app);
    EXPECT_TRUE(SaveStoreAtExit(app));  // the store an earlier run left
    prompts.Messages.clear();             // (the GM file's, missing here)
    if (keep) Keep();
  }
  // The keeper starts (its thread with it).
  void Keep() { keeper = std::make_unique<StoreKeeper>(app, std::make_unique<ManualTimer>()); }
  // One tick of the keeper's timer; the files it wrote, once its thread
  // wrote them.
  std::uint64_t Tick() {
    const std::uint64_t before = FileWritesSoFar().Files;
    EXPECT_TRUE(static_cast<ManualTimer&>(keeper->TickTimer()).Tick());
    keeper->WaitForWrites();
    return FileWritesSoFar().Files - before;
  }
  // A step of a drag on a global setting: the global data changed once.
  void GlobalStep(int value) {
    Bytes global = app.Image().GlobalData();
    rec::Set(global, 1, value);
    ASSERT_EQ(app.Image().PutGlobal(global), "");
  }
  Bytes Stored(const fs::path& path) {
    Bytes data;
    EXPECT_TRUE(ReadWholeFile(path, data)) << path;
    return data;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  std::unique_ptr<StoreKeeper> keeper;
};

TEST(StoreKeeper, AnActIsWrittenOnceWhenTheImageRests) {
  KeptStore k;
  const ModelProfile& p = k.app.Profile();
  EXPECT_TRUE(k.keeper->TickTimer().IsActive());
  EXPECT_EQ(k.keeper->TickTimer().Interval(), StoreKeeper::kTickMs);
  EXPECT_EQ(k.Tick(), 0u) << "nothing changed since the load";

  // Twenty steps of one drag between two ticks, then the drag rests: the
  // global file and the list of the edited places, once each.
  for (int v = 1; v <= 20; ++v) k.GlobalStep(v);
  EXPECT_EQ(k.Tick(), 0u) << "still moving at the tick";
  EXPECT_EQ(k.Tick(), 2u);
  EXPECT_EQ(k.Tick(), 0u);
  EXPECT_EQ(rec::Get(k.Stored(GlobalStorePath(k.dir.path(), p)), 1), 20);
  EXPECT_NE(k.Stored(EditedPlacesStorePath(k.dir.path(), p)).find("global data"), std::string::npos);

  // A program slot pasted: its bank file and the list.
  ASSERT_EQ(k.app.Image().PutProgram(0, 12, test::FormedProgram(540, 12)), "");
  EXPECT_EQ(k.Tick(), 0u);
  EXPECT_EQ(k.Tick(), 2u);
  EXPECT_NE(k.Stored(EditedPlacesStorePath(k.dir.path(), p)).find("program 0 12"), std::string::npos);

  // A stream that never rests (a receive run storing an answer each tick)
  // is written every kMostTicks ticks, and once more when it rests.
  std::vector<std::uint64_t> written;
  for (int t = 0; t < StoreKeeper::kMostTicks + 2; ++t) {
    k.GlobalStep(40 + t);
    written.push_back(k.Tick());
  }
  std::vector<std::uint64_t> expected(StoreKeeper::kMostTicks + 2, 0);
  expected[StoreKeeper::kMostTicks - 1] = 1;  // the global file; the list is as it was
  EXPECT_EQ(written, expected);
  EXPECT_EQ(k.Tick(), 1u);
  EXPECT_TRUE(k.prompts.Messages.empty());
}

// On line, while an act waits for the instrument's answer, the changes
// wait with it: they are written once the act has ended.
TEST(StoreKeeper, AnActWaitingForTheInstrumentHoldsTheWriteUntilItEnds) {
  test::StandInSession s;
  ASSERT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
  s.app.Image().SettleAll();
  ASSERT_TRUE(SaveStoreAtExit(s.app));
  StoreKeeper keeper(s.app, std::make_unique<ManualTimer>());
  const auto tick = [&keeper] {
    const std::uint64_t before = FileWritesSoFar().Files;
    EXPECT_TRUE(static_cast<ManualTimer&>(keeper.TickTimer()).Tick());
    keeper.WaitForWrites();
    return FileWritesSoFar().Files - before;
  };
  (void)s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0, "A000 was selected");
  ASSERT_FALSE(s.replies.empty()) << "the stand-in answers";
  ASSERT_EQ(s.app.Image().PutProgram(0, 12, s.app.Image().Program(0, 10)), "");
  EXPECT_EQ(tick(), 0u);
  EXPECT_EQ(tick(), 0u) << "the request is still owed";
  s.Pump();
  EXPECT_EQ(tick(), 2u) << "the bank file and the list";
  EXPECT_EQ(tick(), 0u);
}

TEST(StoreKeeper, AWriteThatFailsIsSaidOnce) {
  KeptStore k(false);
  EXPECT_TRUE(test::RunWithReadOnlyFolder(k.dir.path(), [&k] {
    k.Keep();  // (its thread in the process that writes)
    for (int v = 1; v <= 3; ++v) {
      k.GlobalStep(v);
      k.Tick();
      k.Tick();
    }
    return k.prompts.Messages.size() == 1u &&
           k.prompts.Messages[0].rfind("The global data and the list of the places changed in the editor could not "
                                       "be written to the working folder.",
                                       0) == 0 &&
           k.prompts.Messages[0].find("they are written as soon as the working folder takes them again") !=
               std::string::npos;
  }));
}

// The UI thread only hands the write on: with every file held at its
// rename until the UI thread has ticked (a slow disk), each tick returns
// with nothing put in place yet, and the files are put in place by the
// keeper's thread. (How long a tick holds the UI thread is a figure of the
// benchmarks: BM_StoreKeptAfterAct.)
TEST(StoreKeeper, TheWritesRunOffTheUiThread) {
  KeptStore k;
  std::mutex m;
  std::vector<std::thread::id> writers;
  const std::thread::id ui = std::this_thread::get_id();
  std::atomic<bool> ticked{false};
  WatchWholeFileRenames([&](const fs::path&) {
    {
      const std::lock_guard lock(m);
      writers.push_back(std::this_thread::get_id());
    }
    // (A write on the UI thread would wait for its own ticks: it goes on;
    // and a tick that waits for the keeper's thread gets it at last.)
    if (std::this_thread::get_id() == ui) return;
    for (int wait = 0; wait < 10000 && !ticked; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // (Whatever ends the test lets the write go on and end first.)
  const std::shared_ptr<void> opened(nullptr, [&](void*) {
    ticked = true;
    k.keeper->WaitForWrites();
    WatchWholeFileRenames(nullptr);
  });
  const fs::path list = EditedPlacesStorePath(k.dir.path(), k.app.Profile());
  const std::string listBefore = k.Stored(list);
  ASSERT_EQ(k.app.Image().PutProgram(0, 12, test::FormedProgram(540, 12)), "");
  auto& timer = static_cast<ManualTimer&>(k.keeper->TickTimer());
  for (int t = 0; t < 2; ++t) EXPECT_TRUE(timer.Tick());
  {
    const std::lock_guard lock(m);
    EXPECT_TRUE(std::none_of(writers.begin(), writers.end(), [ui](std::thread::id id) { return id == ui; }))
        << "the UI thread wrote";
  }
  EXPECT_EQ(k.Stored(list), listBefore) << "a tick waited for a write";
  ticked = true;
  k.keeper->WaitForWrites();
  WatchWholeFileRenames(nullptr);
  EXPECT_EQ(writers.size(), 2u) << "the list, then the bank";
  for (const std::thread::id id : writers) EXPECT_NE(id, ui);
  EXPECT_NE(k.Stored(list).find("program 0 12"), std::string::npos);
}

// An act that stores a kit, a pattern or the global data (a receive, a
// send's ACK) while the keeper runs leaves their files to it: nothing is
// written on the UI thread, and the keeper's thread writes them at its
// ticks, with the list of the marks first.
TEST(StoreKeeper, AnActsKitPatternAndGlobalWritesGoToTheKeepersThread) {
  KeptStore k;
  const ModelProfile& p = k.app.Profile();
  std::mutex m;
  std::vector<std::thread::id> writers;
  WatchWholeFileRenames([&](const fs::path&) {
    const std::lock_guard lock(m);
    writers.push_back(std::this_thread::get_id());
  });
  Bytes kit = k.app.Image().DrumKit(2);
  rec::Put(kit, 1, "STORED KIT      ");
  ASSERT_EQ(k.app.Image().PutDrumKit(2, kit), "");
  const Bytes pattern = test::FormedPattern(3);
  ASSERT_EQ(k.app.Image().PutPattern(p.FirstUserPattern + 3, pattern), "");
  k.GlobalStep(rec::Get(k.app.Image().GlobalData(), 1) ^ 1);
  k.app.Image().SettleAll();  // as the instrument's own dumps or ACKs settle them
  EXPECT_TRUE(SaveDrumKitToStore(k.app, 2));
  EXPECT_TRUE(SavePatternToStore(k.app, 3));
  EXPECT_TRUE(SaveGlobalToStore(k.app));
  {
    const std::lock_guard lock(m);
    EXPECT_TRUE(writers.empty()) << "written on the UI thread";
  }
  k.Tick();
  k.Tick();
  WatchWholeFileRenames(nullptr);
  EXPECT_FALSE(writers.empty());
  for (const std::thread::id id : writers) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_NE(k.Stored(DrumKitStorePath(k.dir.path(), p)).find("STORED KIT"), std::string::npos);
  EXPECT_EQ(k.Stored(GlobalStorePath(k.dir.path(), p)).substr(0, p.GlobalDataSize),
            k.app.Image().GlobalData().substr(0, p.GlobalDataSize));
  EXPECT_TRUE(k.prompts.Messages.empty());
}

// The exit asks the keeper for what the store is owed while the keeper's
// write of the act before is still under way (a slow disk): the keeper
// writes it after that write, on its own thread, and the exit waits for
// it; each file then holds the newer data, and nothing is owed after.
TEST(StoreKeeper, TheExitWriteWaitsForTheKeepersWriteUnderWay) {
  KeptStore k;
  std::mutex m;
  std::vector<std::thread::id> writers;
  std::vector<fs::path> renamed;
  std::atomic<bool> underWay{false};
  WatchWholeFileRenames([&](const fs::path& path) {
    underWay = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::lock_guard lock(m);
    writers.push_back(std::this_thread::get_id());
    renamed.push_back(path.filename());
  });
  ASSERT_EQ(k.app.Image().PutProgram(0, 12, test::FormedProgram(540, 12)), "");
  auto& timer = static_cast<ManualTimer&>(k.keeper->TickTimer());
  timer.Tick();
  timer.Tick();  // handed on
  while (!underWay) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(k.app.Image().PutProgram(0, 13, test::FormedProgram(540, 13)), "");
  EXPECT_TRUE(SaveStoreAtExit(k.app));
  k.keeper->WaitForWrites();
  WatchWholeFileRenames(nullptr);
  const std::thread::id ui = std::this_thread::get_id();
  EXPECT_TRUE(std::none_of(writers.begin(), writers.end(), [ui](std::thread::id id) { return id == ui; }))
      << "the UI thread wrote";
  const fs::path bank = ProgramBankStorePath(k.dir.path(), k.app.Profile(), 0).filename();
  EXPECT_EQ(std::count(renamed.begin(), renamed.end(), bank), 2) << "the act's bank, then the exit's";
  EXPECT_NE(k.Stored(EditedPlacesStorePath(k.dir.path(), k.app.Profile())).find("program 0 13"), std::string::npos);
  EXPECT_TRUE(k.Stored(ProgramBankStorePath(k.dir.path(), k.app.Profile(), 0)).find(test::FormedProgram(540, 13)) !=
              std::string::npos);
  EXPECT_EQ(k.Tick(), 0u) << "nothing is written twice over";
}

// The UI thread ticks on while the keeper's thread writes (a slow disk):
// the changes of several acts are handed on behind a write under way, each
// newer copy taking the place of one not begun with whatever of it the
// newer one does not bring. Once the writes have ended the store holds
// what the editor holds: every part changed, the marks and the edit not
// written.
TEST(StoreKeeper, TicksWhileAWriteIsUnderWayLoseNothing) {
  KeptStore k;
  Application& app = k.app;
  TritonImage& image = app.Image();
  const ModelProfile& p = app.Profile();
  // The keeper's first write is held at its first rename until the UI
  // thread has ticked through every act. (The flag orders nothing else
  // between the threads: what the keeper's thread reads of the UI thread's
  // after it is left to the keeper's own order, which the thread
  // sanitizer checks.)
  std::atomic<bool> ticked{false};
  std::atomic<int> renames{0};
  WatchWholeFileRenames([&](const fs::path&) {
    while (!ticked.load(std::memory_order_relaxed)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++renames;
  });
  // (Whatever ends the test lets the write go on and end first.)
  const std::shared_ptr<void> opened(nullptr, [&](void*) {
    ticked.store(true, std::memory_order_relaxed);
    k.keeper->WaitForWrites();
    WatchWholeFileRenames(nullptr);
  });
  EditState& e = app.State().Edit;
  e.CurrentProgramBank = 1;
  e.CurrentProgramNumber = 5;
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), image.Program(1, 5)));
  Bytes kit = image.DrumKit(2);
  rec::Put(kit, 1, "KIT WHILE BUSY  ");
  // Acts one after another, each resting a tick: handed on at once.
  const std::vector<std::function<std::string()>> acts = {
      [&] { return image.PutProgram(0, 12, test::FormedProgram(540, 12)); },
      [&] { return image.PutProgram(2, 40, test::FormedProgram(540, 40)); },
      [&] { return app.Program().PutName("EDIT WHILE BUSY "); },
      [&] { return image.PutCombi(3, 7, test::FormedCombi(448, 7)); },
      [&] { return image.PutDrumKit(2, kit); },
      [&] { return image.PutPattern(p.FirstUserPattern + 4, test::FormedPattern(4)); },
      [&] { return image.PutProgram(0, 13, test::FormedProgram(540, 13)); },
  };
  auto& timer = static_cast<ManualTimer&>(k.keeper->TickTimer());
  for (const auto& act : acts) {
    ASSERT_EQ(act(), "");
    EXPECT_TRUE(timer.Tick());
    EXPECT_TRUE(timer.Tick());
  }
  EXPECT_EQ(renames.load(), 0);
  ticked.store(true, std::memory_order_relaxed);
  k.keeper->WaitForWrites();
  EXPECT_TRUE(k.prompts.Messages.empty());
  ASSERT_TRUE(app.EditBuffer(true).IsChanged());
  const std::vector<KeptEdit> edits = EditsToKeep(app);
  const FileWriteCounts before = FileWritesSoFar();
  StoreWriteFailure failure;
  EXPECT_TRUE(SaveChangedStoreFiles(k.dir.path(), p, image, &failure, &edits)) << failure.Why;
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 0u) << "the store did not hold the editor's";
  std::vector<KeptEdit> kept;
  ASSERT_TRUE(ParseKeptEdits(k.Stored(KeptEditsStorePath(k.dir.path(), p)), kept));
  EXPECT_EQ(kept, edits);
}

// A part that came from initial records at start has no file yet: the
// keeper's first write, the exit's here with nothing changed, writes it.
TEST(StoreKeeper, TheFirstWriteComparesEveryFileOfTheStore) {
  KeptStore k(false);
  const fs::path bank = CombiBankStorePath(k.dir.path(), k.app.Profile(), 1);
  const Bytes stored = k.Stored(bank);
  ASSERT_TRUE(fs::remove(bank));
  k.Keep();
  EXPECT_EQ(k.Tick(), 0u) << "nothing changed";
  EXPECT_TRUE(SaveStoreAtExit(k.app));
  ASSERT_TRUE(fs::exists(bank));
  EXPECT_EQ(k.Stored(bank), stored);
}

// A write of the keeper's that failed and was not said yet when the exit
// writes the store: the exit waits for the keeper, writes and fails, and
// its failure is the one said (the exit asks); the keeper says nothing of
// its own, then or after (the program kept running).
TEST(StoreKeeper, TheExitWriteWaitsForTheKeeperAndItsFailureIsSaidOnce) {
  KeptStore k(false);
  EXPECT_TRUE(test::RunWithReadOnlyFolder(k.dir.path(), [&k] {
    k.Keep();
    auto& timer = static_cast<ManualTimer&>(k.keeper->TickTimer());
    k.GlobalStep(7);
    timer.Tick();
    timer.Tick();  // handed on; it fails on the keeper's thread
    StoreWriteFailure failure;
    const bool ok = SaveStoreAtExit(k.app, &failure);
    k.GlobalStep(8);
    k.Tick();
    k.Tick();
    return !ok && failure.Parts == std::vector<std::string>{"the global data", "the list of the places changed in the editor"} &&
           k.prompts.Messages.empty();
  }));
}

}  // namespace
}  // namespace pel
