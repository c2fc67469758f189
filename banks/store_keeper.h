// The working store kept up with the editor's image while the program runs,
// so that a run that does not end (the program killed, the computer gone
// down) loses at most its last seconds.
//
// The places changed in the editor (program, MOSS program and combination
// slots, drum kits, patterns, global data), their "edited" marks and the
// edits in the edit buffers not written into their slots reach the store
// soon after each act: a timer on the UI thread looks at the image's count
// of changes (TritonImage::Changes) and at the edits once a tick, and once a
// tick has gone by without a change while no act waits for an answer of the
// instrument, the store files that differ are written, each whole
// (StoreWriter: temporary, sync, rename; the list of the marks before the
// records). A slider dragged step by step, or a receive run storing one
// answer after another, is written once, when it has ended; changes that
// never rest for so long are written every kMostTicks ticks.
//
// The keeper is the store's one writer while it runs. The UI thread only
// takes a copy of what changed (StoreSnapshotTaker: the files of the parts
// whose records changed, the marks, the edits); the keeper's own thread
// compares it with what its book says each file holds (a size and a
// checksum per file, StoreWriter) and writes, one write at a time. A newer
// copy handed on before the one before it has begun takes its place, with
// every file of it that the newer one does not bring: nothing handed on is
// dropped. What a write could not write stays owed, and is written again
// at the next rest. What became of a write is taken on the UI thread at the
// next tick: a write that fails is said once, until one succeeds. The exit
// (SaveStoreAtExit, through AppState::StoreBehind) asks the keeper to write
// what is owed, edits not written included, and waits for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/timer.h"
#include "banks/working_store.h"

namespace pel {

class Application;

class StoreKeeper : public StoreWritesBehind {
 public:
  static constexpr int kTickMs = 1000;
  static constexpr int kMostTicks = 60;

  // Starts the timer and the keeper's thread; what the image and the edit
  // buffers hold now counts as the store's (the store it was loaded from).
  // The first write compares every file of the store with the image.
  StoreKeeper(Application& app, std::unique_ptr<Timer> timer);
  StoreKeeper(const StoreKeeper&) = delete;
  StoreKeeper& operator=(const StoreKeeper&) = delete;
  // Lets the writes handed on end, then stops the thread.
  ~StoreKeeper() override;

  Timer& TickTimer() { return *timer_; }
  // Waits until every write handed on has ended, and says a failure as the
  // next tick would (the tests and the benchmark; the UI thread waits).
  void WaitForWrites();

  bool WriteOwedNow(StoreWriteFailure* failure) override;

 private:
  struct Outcome {
    bool Ok = true;
    StoreWriteFailure Failure;
  };
  void Tick();
  // Hands on a copy of what changed, with the edits `edits`.
  void Hand(std::vector<KeptEdit> edits);
  void Run();
  // What became of the writes since the last look (none while one is under
  // way or waits); `owes` says whether a part is still owed after it.
  std::optional<Outcome> TakeOutcome(bool* owes);
  // The same, said when it failed (once, until a write succeeds).
  void SayOutcome();

  // The UI thread's.
  Application& app_;
  std::unique_ptr<Timer> timer_;
  StoreSnapshotTaker copies_;
  // The image's count of changes and the edits at the last tick, and those
  // of the last copy handed on.
  std::uint64_t seen_ = 0, handed_ = 0;
  std::vector<KeptEdit> seenEdits_, handedEdits_;
  // A write failed and left a part owed: handed on again at the next rest.
  bool owedAgain_ = false;
  int ticksOwed_ = 0;
  bool failureSaid_ = false;

  // The keeper's thread's.
  StoreWriter writer_;

  // Shared with the keeper's thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<StoreSnapshot> next_;
  bool writing_ = false, stopping_ = false, owes_ = false;
  std::optional<Outcome> outcome_;
  std::thread thread_;
};

// What the application's edit buffers hold that is not written, as the
// store keeps it.
std::vector<KeptEdit> EditsToKeep(Application& app);
// The exit's write of the store of the model set up at start: what it is
// owed, edits not written included. While the store keeper runs, the keeper
// writes it after the write under way and the exit waits for it
// (AppState::StoreBehind); a session without the keeper writes it at once,
// through the same writer (StoreWriter). Shows nothing: the exit asks
// whether to quit anyway.
bool SaveStoreAtExit(Application& app, StoreWriteFailure* failure = nullptr);
// After a run that did not end, the edits the store kept go back into their
// edit buffers (each buffer belongs again to its slot and holds the edit,
// marked changed); an edit a buffer does not take is lost, named, and its
// file kept as NAME.bad. After a run that ended the file is removed: that
// run's exit asked for its edits. What became of each edit, for the
// start's message: the edits put back with their slots, those lost and why,
// a file of edits that was damaged (kept as NAME.bad; none of its edits goes
// back), a file that could not be removed. A file of edits cut short is kept
// as NAME.bad too: the edits it holds whole go back, and those its header
// names but it lacks are named lost.
KeptEditsBack PutBackKeptEdits(Application& app, bool earlierRunUnended);
// The message of a write of the store that failed while the program runs.
std::string StoreKeptFailureText(const StoreWriteFailure& failure);

}  // namespace pel
