// The one act that waits for the instrument's next current program or
// combination (PendingReceive): Copy Program of bank F's current program,
// the MOSS library's Add Current Program, a Write with "Use WRITE command".
// There is one slot: the unit owns it, its time-out and what each act says.
//
// An act armed ends in exactly one of three ways, each said once in the
// act's own words (or, completed, as the act itself says what it did):
// - its answer completes it (Answered);
// - its answer is one it cannot take: a dump of another form, or a program
//   the copy buffer or the MOSS library refuses ("The program received was
//   not copied: ...");
// - it is ended before any answer: another act is asked while it waits (a
//   new act never waits behind an old one: the old one ends, said), a Write
//   or a mode change clears it, or no answer comes within the ACK time-out
//   ("The current program was not copied: the Triton did not answer within
//   2 s.").
// An act that has ended is out of the slot: no answer that comes later
// completes it, and what it would have changed stays as it was.
#pragma once

#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/timer.h"

namespace pel {

class Application;

class PendingAct {
 public:
  explicit PendingAct(Application& app);
  PendingAct(const PendingAct&) = delete;
  PendingAct& operator=(const PendingAct&) = delete;
  ~PendingAct();

  // The act waiting (kPendingNothing for none).
  PendingReceive Waiting() const { return act_; }

  // `act` waits from now on for the instrument's answer, for at most the ACK
  // time-out; the caller then sends its request. An act still waiting is
  // ended first, said: `act` was asked before its answer.
  void Arm(PendingReceive act);
  // Another act that needs no answer is asked (`title`, as Title names the
  // acts: "Write", "Copy Program"): the act waiting, when `ends` it, is ended,
  // said. `ends` kPendingNothing ends any act waiting.
  void Asked(const std::string& title, PendingReceive ends = kPendingNothing);
  // Ends the act waiting, if any, said with `reason` ("the mode changed
  // before the Triton answered").
  void End(const std::string& reason);
  // The mode changed: the act waiting ends, said.
  void ModeChanged();
  // The request (or dump) of `act`, waiting, did not go out: the road that
  // refused it said why (the sender's "... was not sent to the Triton:
  // ..."), so the act ends without a second word.
  void NotSent(PendingReceive act);

  // A current program (programs) or combination the editor took arrived:
  // the act waiting for it is completed (the write stored, the program filed
  // or copied; one they refuse is said in the act's words). A combination
  // answers only a write; with nothing waiting nothing is done.
  void Answered(bool programs, const Bytes& program);
  // The current item that arrived was refused (`why`): the act waiting for
  // it ends, said in its words; false when none waited for it (the caller
  // says the dump refused).
  bool Refused(bool programs, const std::string& why);

  // The words. Title: "Write", "Add Current Program", "Copy Program".
  static std::string Title(PendingReceive act);
  // What an act says when its answer (or, off-line, the program being
  // edited) is one it cannot take: "The program received was not added to
  // the MOSS library: why."
  std::string UnfitMessage(PendingReceive act, const std::string& why) const;
  // What an act says when it ends before an answer: "The current program was
  // not copied: reason." ("The copy buffer keeps what it held.").
  std::string EndedMessage(PendingReceive act, const std::string& reason) const;

  // The time-out (tests tick it).
  Timer& TimeOut() { return *timer_; }

  // What became of the acts armed so far: completed, or ended (refused,
  // unfit or ended before an answer) with their words said. Every act armed
  // is one of these or the one waiting.
  int ArmedCount() const { return armed_; }
  int CompletedCount() const { return completed_; }
  int SaidCount() const { return said_; }

 private:
  // Whether the act waiting waits for a current item of this kind.
  bool Waits(bool programs) const;
  // Empties the slot (and the write's target) and stops the time-out.
  void Clear();
  void Say(const std::string& message);
  // "the Triton" as the sentences name it.
  std::string Instrument() const;

  Application& app_;
  std::unique_ptr<Timer> timer_;
  PendingReceive act_ = kPendingNothing;
  int armed_ = 0, completed_ = 0, said_ = 0;
};

}  // namespace pel
