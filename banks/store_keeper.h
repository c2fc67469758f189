// The working store kept up with the editor's image while the program runs,
// so that a run that does not end (the program killed, the computer gone
// down) loses at most its last seconds.
//
// The places changed in the editor (program, MOSS program and combination
// slots, drum kits, patterns, global data) and their "edited" marks reach
// the store soon after each act: a timer on the UI thread looks at the
// image's count of changes (TritonImage::Changes) once a tick, and once a
// tick has gone by without a change while no act waits for an answer of the
// instrument, the store files that differ from the image are written, each
// whole (SaveStoreAtExit: temporary, sync, rename), the list of the edited
// places with them. A slider dragged step by step, or a receive run storing
// one answer after another, is written once, when it has ended; changes
// that never rest for so long are written every kMostTicks ticks. A write
// that fails is said once, until one succeeds; the exit write tries again
// and asks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/timer.h"

namespace pel {

class Application;
struct StoreWriteFailure;

class StoreKeeper {
 public:
  static constexpr int kTickMs = 1000;
  static constexpr int kMostTicks = 60;

  // Starts the timer; what the image holds now counts as written (the
  // store it was loaded from).
  StoreKeeper(Application& app, std::unique_ptr<Timer> timer);
  StoreKeeper(const StoreKeeper&) = delete;
  StoreKeeper& operator=(const StoreKeeper&) = delete;
  ~StoreKeeper();

  Timer& TickTimer() { return *timer_; }

 private:
  void Tick();
  Application& app_;
  std::unique_ptr<Timer> timer_;
  std::uint64_t seen_ = 0, written_ = 0;
  int ticksOwed_ = 0;
  bool failureSaid_ = false;
};

// The message of a write of the store that failed while the program runs.
std::string StoreKeptFailureText(const StoreWriteFailure& failure);

}  // namespace pel
