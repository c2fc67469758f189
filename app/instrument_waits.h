// The acts that wait for the instrument's answer to what they sent: the
// second slot of a drag exchange, the drum kit request, the synchronised bulk
// and parameter-list sends, the poll, the combination-with-programs send.
// Each wait has one time-out here, and is started only with the words it
// says when no answer comes, so that none can wait for ever in silence.
//
// A wait ends in exactly one of these ways:
// - the instrument answers (Answered): the act goes on or completes;
// - no answer comes within the ACK time-out, or the window showing it is
//   closed, or the act ends it (End): its words are said once, naming what
//   was not done, and its window closes;
// - its own road ended it and said why, or the user stopped it (Drop).
// An answer that comes after the wait ended finds nothing waiting: it
// completes nothing and sends nothing.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/prompts.h"
#include "app/timer.h"
#include "app/window_registry.h"

namespace pel {

struct ModelProfile;

// How long the program waits for the instrument's answer (an ACK, a dump, an
// identity reply) before an act ends.
inline constexpr int kAckTimeoutMs = 2000;

enum class WaitFor : int {
  Exchange,   // the second slot of a bank window's drag exchange, sent on the first one's ACK
  DrumKit,    // the Drum Kits window's Receive: the kit requested
  BulkSend,   // "Sync to Triton" of the Transmit window: the ACK of the element sent
  ListSend,   // "Sync to Triton" of the parameter-list send: the ACK of the change sent
  Poll,       // "Poll Triton": the identity reply
  CombiSend,  // the combination-with-programs send: the ACK of the element sent
  kCount
};
inline constexpr int kWaitKinds = static_cast<int>(WaitFor::kCount);

// How a wait ends when no answer comes.
struct WaitEnding {
  // The message, given why the wait ended ("the Triton did not answer within
  // 2 s"): what was not done and what the instrument now holds. Called when
  // the wait ends, so it reads the act's state then. Required.
  std::function<std::string(const std::string& why)> Words;
  // An act whose end is a question (whether to go on without the answer)
  // asks it here instead of saying words; the question names what was not
  // done. Words or Ask is required.
  std::function<void(const std::string& why)> Ask;
  // What the act clears or closes when it ends unanswered (before its words
  // are said); may be empty.
  std::function<void()> Close;
  // The window that shows the wait (kCount: none): the user closing it ends
  // the wait, said.
  WindowId Window = WindowId::kCount;
};

class InstrumentWaits {
 public:
  InstrumentWaits(const ModelProfile& profile, Prompts& prompts, const std::function<std::unique_ptr<Timer>()>& timers);
  InstrumentWaits(const InstrumentWaits&) = delete;
  InstrumentWaits& operator=(const InstrumentWaits&) = delete;

  // `wait` waits from now for at most `ms`, ending as `ending` says. A wait
  // of the same kind still waiting is ended first, said (asked again before
  // the answer). An ending without words (nor question) starts nothing:
  // false.
  bool Start(WaitFor wait, WaitEnding ending, int ms = kAckTimeoutMs);
  bool Waiting(WaitFor wait) const;
  // The instrument answered: the wait ends, and true tells the caller to go
  // on with the act. False when nothing waited: a late or unasked answer,
  // which the caller leaves alone.
  bool Answered(WaitFor wait);
  // Ends the wait now, said with `why` ("the Transmitting window was closed
  // before the Triton answered").
  void End(WaitFor wait, const std::string& why);
  // Ends the wait without a word: the act's own road said why already, or
  // the user stopped it.
  void Drop(WaitFor wait);
  // The user closed `window`: the waits it shows end, said.
  void WindowClosed(WindowId window);

  // "the Triton did not answer within 2 s"
  std::string NoAnswer(int ms = kAckTimeoutMs) const;
  // "the Triton" as the sentences name it.
  std::string Instrument() const;

  // The time-out of a wait (tests tick it).
  Timer& TimeOut(WaitFor wait) { return *slots_[Index(wait)].timer; }

  // What became of the waits started so far: answered, ended with their
  // words said, or dropped. Every wait started is one of these or waiting.
  int StartedCount() const { return started_; }
  int AnsweredCount() const { return answered_; }
  int SaidCount() const { return said_; }
  int DroppedCount() const { return dropped_; }

 private:
  struct Slot {
    std::unique_ptr<Timer> timer;
    WaitEnding ending;
    bool waiting = false;
  };
  static std::size_t Index(WaitFor wait) { return static_cast<std::size_t>(wait); }
  // Empties the slot and returns its ending.
  WaitEnding Clear(WaitFor wait);

  const ModelProfile& profile_;
  Prompts& prompts_;
  std::array<Slot, kWaitKinds> slots_;
  int started_ = 0, answered_ = 0, said_ = 0, dropped_ = 0;
};

}  // namespace pel
