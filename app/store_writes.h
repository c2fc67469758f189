// The working-image store's drum kit and pattern files written once per act.
//
// A single kit or pattern received or sent rewrites its store file at once,
// whole. An act that handles many of them (a Transmit of the kits or the
// patterns, a receive run) would rewrite the file once per item: instead it
// gathers the records it touched (StoreOwed) while it builds its dumps or
// while the receive side stores its own answers, and writes each file once,
// whole, when its part of the act ends (StoreWrites::Write, the store's
// writer in banks/working_store.h, set by the program's shell). The roads
// that write one kit or pattern (the kit and pattern receivers) hand it to
// the act gathering first (TakeDrumKit, TakePattern). A kit or pattern sent
// is stored by the receive side only when it is looped back (at once, or
// on the instrument's ACK for a write the editor takes then). The transfers keep the one StoreWrites of the program
// (midi/transfers.h).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pel {

class Asker;

// The records an act owes the store: user kit and user pattern numbers
// whose file records are to be replaced by what the image holds.
struct StoreOwed {
  std::set<int> DrumKits, Patterns;
  bool Empty() const { return DrumKits.empty() && Patterns.empty(); }
};

// What a write of the whole store could not write: the parts of the image
// that did not reach it ("the program banks", "the drum kits", ...) and one
// line per file that failed, naming the file and why.
struct StoreWriteFailure {
  std::vector<std::string> Parts;
  std::string Why;
  bool Empty() const { return Parts.empty(); }
};

struct StoreWrites {
  // Where the single kit and pattern writes go now (null: to the store, at
  // once). Set only for a synchronous span (Gathered).
  StoreOwed* Now = nullptr;
  // The acts whose own answers' writes are gathered, each with its owed
  // records: the receive side gathers while it stores an answer such an
  // act's entry took.
  std::vector<std::pair<const Asker*, StoreOwed*>> Acts;
  // Writes what `owed` holds, each file once, whole, saying a failure.
  // Unset (no store): nothing is written.
  std::function<void(const StoreOwed& owed)> Write;

  // The records the act gathers (null: the act gathers none).
  StoreOwed* OwedBy(const Asker* act) const;
  void Join(const Asker* act, StoreOwed* owed);
  void Leave(const Asker* act);
  // Writes what an act owes now, once, and empties it.
  void WriteOwed(StoreOwed& owed);
  // While an act gathers (Now), adds user kit (pattern) n to what it owes
  // and returns true: the act writes it. False: none gathers, and the
  // caller writes it to the store at once (SaveDrumKitToStore).
  bool TakeDrumKit(int n);
  bool TakePattern(int n);

  // While it lives, the single kit and pattern writes go to `owed` (a null
  // `owed` changes nothing).
  class Gathered {
   public:
    Gathered(StoreWrites& writes, StoreOwed* owed);
    Gathered(const Gathered&) = delete;
    Gathered& operator=(const Gathered&) = delete;
    ~Gathered();

   private:
    StoreWrites& writes_;
    StoreOwed* was_;
  };
};

}  // namespace pel
