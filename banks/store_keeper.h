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
// (SaveChangedStoreFiles: temporary, sync, rename; the list of the marks
// before the records). A slider dragged step by step, or a receive run
// storing one answer after another, is written once, when it has ended;
// changes that never rest for so long are written every kMostTicks ticks.
//
// The UI thread only takes a copy of what the store is to hold (the files
// of the image's parts, StoreSnapshotTaker, which builds anew only those of
// what changed; the marks; the edits); the comparison with the files and
// the writes run on the keeper's own thread, one write at a time, the
// newest copy taking the place of one that has not begun. What became of a
// write is taken on the UI thread at the next tick: a write that fails is
// said once, until one succeeds. The exit's write of the store
// (SaveStoreAtExit) first waits for the write under way and drops one not
// begun (AppState::StoreBehind), writes on the UI thread, and asks when it
// fails; it leaves the edits not written to the keeper (the quit asks for
// them, and a start after a run that ended drops them).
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
  // buffers hold now counts as written (the store it was loaded from).
  StoreKeeper(Application& app, std::unique_ptr<Timer> timer);
  StoreKeeper(const StoreKeeper&) = delete;
  StoreKeeper& operator=(const StoreKeeper&) = delete;
  // Lets the writes handed on end, then stops the thread.
  ~StoreKeeper() override;

  Timer& TickTimer() { return *timer_; }
  // Waits until every write handed on has ended, and says a failure as the
  // next tick would (the tests and the benchmark; the UI thread waits).
  void WaitForWrites();

  void Settle() override;
  void Written(bool ok) override;

 private:
  struct Outcome {
    bool Ok = true;
    StoreWriteFailure Failure;
  };
  void Tick();
  void Hand(StoreSnapshot snapshot);
  void Run();
  // What became of the writes since the last look, said when it failed.
  void TakeOutcome();

  Application& app_;
  std::unique_ptr<Timer> timer_;
  std::uint64_t seen_ = 0, written_ = 0;
  std::vector<KeptEdit> seenEdits_, writtenEdits_;
  StoreSnapshotTaker copies_;
  int ticksOwed_ = 0;
  bool failureSaid_ = false;

  // Shared with the keeper's thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<StoreSnapshot> next_;
  bool writing_ = false, stopping_ = false;
  std::optional<Outcome> outcome_;
  std::thread thread_;
};

// What the application's edit buffers hold that is not written, as the
// store keeps it.
std::vector<KeptEdit> EditsToKeep(Application& app);
// After a run that did not end, the edits the store kept go back into their
// edit buffers (each buffer belongs again to its slot and holds the edit,
// marked changed); an edit a buffer does not take is lost, named, and its
// file kept as NAME.bad. After a run that ended the file is removed: that
// run's exit asked for its edits. What became of each edit, for the
// start's message: the edits put back with their slots, those lost and why,
// a file of edits that was damaged (kept as NAME.bad; none of its edits goes
// back), a file that could not be removed.
KeptEditsBack PutBackKeptEdits(Application& app, bool earlierRunUnended);
// The message of a write of the store that failed while the program runs.
std::string StoreKeptFailureText(const StoreWriteFailure& failure);

}  // namespace pel
