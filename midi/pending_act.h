// The one act that waits for the instrument (PendingReceive): Copy Program of
// bank F's current program and the tool bar's GET of the current program or combination wait for the
// instrument's answer to their own request for its current item,
// a Write with "Use WRITE command" for the ACK of the item it sent to the
// edit buffer and then for the ACK of its own write request. There is one
// slot: the unit owns it and what each act says; the deadline of each step
// is that of its request in the conversation (app/conversation.h), which
// hands it only the answer to that request.
//
// Only the instrument answers an act: what the program sends itself and its
// loop-back never complete one. A road that sends the instrument a current
// program or combination, or asks it for one, while an act waits on the
// current item of that kind ends that act first, said (CurrentItemMoved,
// which the sender calls for every such send), so the answer that comes
// after it is no answer to the act: a GET or a copy waits on the current item of its kind until its answer; a Write on the
// instrument's edit buffer of its kind until its write request has gone
// out (from then on the instrument has stored what it sent, or refuses it,
// before anything later reaches it). An item of the other kind ends
// nothing. A slot written by another act, taken on that act's ACK, is no
// road of the user's: when it is the current slot, its record goes to the
// instrument's edit buffer once no act waits on the current item of its
// kind (WhenCurrentFree), and ends nothing; over an edit made meanwhile it
// asks first (the edit buffer's door).
//
// An act armed ends in exactly one of three ways, each said once in the
// act's own words (or, completed, as the act itself says what it did):
// - its answer completes it (Answered);
// - its answer is one it cannot take: a dump of another form, or a program
//   the copy buffer refuses ("The program received was
//   not copied: ..."), or an ERR to its request (the refusal, in its words);
// - it is ended before any answer: another act is asked while it waits (a
//   new act never waits behind an old one: the old one ends, said), a road
//   sends or asks for a current item of its kind, a Write or a mode change
//   clears it, or
//   no answer comes by its request's deadline ("The current program was not
//   copied: the Triton did not answer within 2 s."). A Write whose write
//   request had gone out (not one held and never sent) says the instrument
//   may hold it ("A006 may have been written: ..."); the editor keeps what
//   it held.
// An act that has ended is out of the slot: no answer that comes later
// completes it, and what it would have changed stays as it was.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/conversation.h"
#include "midi/say_gate.h"

namespace pel {

class Application;

class PendingAct : public Asker {
 public:
  explicit PendingAct(Application& app);
  PendingAct(const PendingAct&) = delete;
  PendingAct& operator=(const PendingAct&) = delete;
  ~PendingAct() override;

  // The act waiting (kPendingNothing for none).
  PendingReceive Waiting() const { return act_; }

  // `act` waits from now on for the instrument's answer to the request
  // `send` sends (the write: its item), which ends no act, until that
  // request's deadline. An act still waiting is ended first, said (`act` was
  // asked before its answer), but for a Write asked while a Write waits:
  // the second is refused, said, and the first goes on (the instrument's
  // edit buffer is the first one's until it answers). When `send` says it
  // sent nothing, the road that refused it said why, and the act ends
  // without a second word. True when the act waits.
  // `say`: the user's say its answer carries (midi/say_gate.h), for the
  // edit its question was asked over before the request went.
  bool Ask(PendingReceive act, const std::function<bool()>& send, const pel::Say& say = {});
  // Another act that needs no answer is asked (`title`, as Title names the
  // acts: "Write", "Copy Program"): the act waiting, when `ends` it, is ended,
  // said. `ends` kPendingNothing ends any act waiting.
  void Asked(const std::string& title, PendingReceive ends = kPendingNothing);
  // Ends the act waiting, if any, said with `reason` ("the mode changed
  // before the Triton answered").
  void End(const std::string& reason);
  // The mode changed: the act waiting ends, said.
  void ModeChanged();
  // A road sends the instrument a current program (`programs`) or
  // combination, or asks it for one (`cause`, "F005 was selected"): the act
  // waiting on the current item of that kind ends, said ("The current
  // program was not copied: F005 was selected before the Triton KBD
  // answered."). The waiting act's own request ends nothing.
  void CurrentItemMoved(bool programs, const std::string& cause);
  // Whether the act waiting waits on the current item of that kind (a
  // Write: until its write request has gone out).
  bool WaitsOnCurrent(bool programs) const;
  // `put` sends the current slot's new record to the instrument's edit
  // buffer: at once when no act waits on the current item of that kind,
  // else once it no longer does (answered, ended, a Write's request gone
  // out), so that it ends no act and no answer of the act's is loaded over
  // it. The newest put of a kind waiting stands for those before it. It
  // passes the edit buffer's door when it runs, with the say its road kept
  // (banks/slot_takes.h CurrentSlotTaken): an edit made while it waited is
  // asked for then.
  void WhenCurrentFree(bool programs, std::function<void()> put);

  // The conversation's word on the act's request: entered (its ticket), past
  // its deadline with no answer, or answered. A current program or
  // combination the editor took completes the GET, or the copy or the MOSS
  // library's act waiting for it (one they refuse, or the editor did not
  // take, is said in the act's words); an ACK steps the write on (its item
  // is in the instrument's edit buffer: the write request goes out) or
  // completes it (the slot of the image takes the item); an ERR ends the
  // act, said as its refusal. Any other answer changes nothing.
  void Expired(const Lapse& lapse) override;
  void Answered(const Reply& reply) override;
  // What the act waiting is, as a refusal of another act names it ("the
  // Write into A006"); "" when none waits for an ACK.
  std::string AckActName() const override;

  // The words. Title: "Write", "Copy Program", "Receive Current Program".
  static std::string Title(PendingReceive act);
  // What an act says when its answer (or, off-line, the program being
  // edited) is one it cannot take: "The program received was not copied:
  // why."
  std::string UnfitMessage(PendingReceive act, const std::string& why) const;
  // What an act says when it ends before an answer: "The current program was
  // not copied: reason." ("The copy buffer keeps what it held.").
  std::string EndedMessage(PendingReceive act, const std::string& reason) const;

  // What became of the acts armed so far: completed, or ended (refused,
  // unfit or ended before an answer) with their words said. Every act armed
  // is one of these or the one waiting.
  int ArmedCount() const { return armed_; }
  int CompletedCount() const { return completed_; }
  int SaidCount() const { return said_; }

 private:
  // Empties the slot (and the write's target); the request's entry stays,
  // its answer to come taken as late.
  void Clear();
  // The act's own answer, on time: its step or its end.
  void AnsweredStep(const Reply& reply);
  // The write's ACK: its next step, or its end.
  void WriteAcknowledged();
  // The act waiting ends with `message`, said.
  void EndSaying(const std::string& message);
  void Say(const std::string& message);
  // "the Triton" as the sentences name it.
  std::string Instrument() const;

  Application& app_;
  PendingReceive act_ = kPendingNothing;
  // While an act sends its own request, the sends it makes end nothing.
  bool asking_ = false;
  // Runs the puts that waited for the kind's act (WhenCurrentFree) once no
  // act waits on their kind.
  void RunWaitingPuts();
  std::vector<std::pair<bool, std::function<void()>>> puts_;
  // The write request's mark: the act's number above (each act armed has
  // its own), 1 below.
  std::uint64_t WriteRequestTag() const { return Conversation::TagOf(static_cast<std::uint64_t>(armed_), 1); }
  int armed_ = 0, completed_ = 0, said_ = 0;
};

}  // namespace pel
