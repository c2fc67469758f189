// The sends into the instrument's memory, each an act that waits for
// nothing but the instrument's ACKs: a Write without the WRITE command, the
// tool bar's SEND (and an effect put into the item being edited, which
// takes its road), a paste into a slot of a bank window, a library's write
// into bank rows, an audition's write into the current slot, the halves of
// an exchange, the send of drum kits, user patterns or the global data.
// Each is an act of the conversation (app/conversation.h): each of its
// items' requests is an entry of its own, so an item's ACK or ERR is never
// taken by another request's entry (a slider's change), nor another's by
// it; and since the items go out one after another, each waiting for the
// answer of the one before, the act knows which of its own items each
// answer is.
//
// An act ends once, when every item has its answer or has ended: on its own
// ACK an item does what waited for it (the editor's slot takes what was
// sent); refused (ERR), unanswered by its deadline or before the ports
// changed, or held and never sent, it is gathered into the act's one
// message, which names each such item. Several acts may be owed at once.
//
// An act of several holds the user no longer than its need: once an item
// goes unanswered past its deadline, the items after it are not sent (the
// instrument answers in order and its answers carry no ids, so none could
// be told from the late answer of the one before): the act ends then, the
// item unanswered "may have been written", the rest "were not sent", and
// what the user did meanwhile goes out. The user may stop it (Stop) alike.

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/conversation.h"
#include "app/prompts.h"

namespace pel {

class SentActs : public Asker {
 public:
  // An act of one request.
  struct Act {
    // What is said when the instrument refused it, given "the Triton KBD
    // refused program A005" (the entry's name). Required.
    std::function<std::string(const std::string& why)> Refused;
    // What is said when no answer came, given "the Triton KBD did not answer
    // within 2 s" or "the MIDI ports changed before the Triton KBD
    // answered". Required.
    std::function<std::string(const std::string& why)> Unanswered;
    // What is said when it never went out (held behind an earlier answer
    // when the ports changed), given why; empty: as Unanswered.
    std::function<std::string(const std::string& why)> NotSent;
    // What its own ACK does; may be empty.
    std::function<void()> Acknowledged;
    // It writes into the instrument's memory: refused, its message names
    // the Memory Protect (MemoryProtectCause). Not so for an edit buffer.
    bool IntoMemory = true;
  };

  // One item of an act of several, in the act's order.
  struct Item {
    // How the instrument's words name it ("program A011"), and the slot it
    // goes into as the editor's words name it ("A011"; empty: the name).
    std::string Name, Slot;
    // Sends it (one request owed an ACK). False: nothing went, and the road
    // said why; the item is then left out.
    std::function<bool()> Send;
    // What its own ACK does: the editor takes what was sent. Run at once
    // when it went out with no answer owed (off line, no output).
    std::function<void()> Acknowledged;
  };
  // How an act of several ended, by its items' names in the act's order.
  struct Ending {
    std::vector<std::string> Acknowledged, Refused;
    // Not answered (sent, no answer by the deadline, or the ports changed
    // before it came) and never sent (held behind an earlier answer when
    // the ports changed), each with the words of why: "the Triton KBD did
    // not answer within 2 s".
    std::vector<std::pair<std::string, std::string>> Unanswered, NotSent;
    // Each item's slot, by its name.
    std::map<std::string, std::string> Slots;
    bool AllTaken() const { return Refused.empty() && Unanswered.empty() && NotSent.empty(); }
  };
  struct Items {
    std::vector<Item> List;
    // The act's one message at its end when an item was refused, not
    // answered or not sent ("" says nothing).
    std::function<std::string(const Ending&)> Said;
    // Runs once at the end, however it ended; may be empty.
    std::function<void(const Ending&)> Ended;
    // As Act::IntoMemory.
    bool IntoMemory = true;
  };

  SentActs(Conversation& conversation, Prompts& prompts);
  SentActs(const SentActs&) = delete;
  SentActs& operator=(const SentActs&) = delete;
  ~SentActs() override;

  // The first message `send` sends that is owed an answer is the act's
  // request. True when the act waits for it; false when nothing owed an
  // answer went out (off-line, no output, or the road refused it and said
  // why), and nothing waits.
  bool Send(Act act, const std::function<void()>& send);
  // The act of several: its items are asked in order (each waits in the
  // conversation behind the one before it). An item sent with no answer owed
  // (off line, no output) is taken at once. Returns the act's number (for
  // Stop) and how many items wait for their answers; with none, the act has
  // ended (its Ended ran) and its number is 0.
  struct Started {
    std::uint64_t Act = 0;
    std::size_t Waiting = 0;
  };
  Started SendEach(Items act);
  // The user stopped the act `act`: nothing of it still held goes out (said
  // "not sent"), the item sent and unanswered "may have been written", and
  // the act ends now with its one message. Nothing when it has ended.
  void Stop(std::uint64_t act);
  // Whether the act `act` still waits for an answer.
  bool IsRunning(std::uint64_t act) const;
  // The words of an act whose send the editor keeps whatever the
  // instrument answers (a paste, a kit, a pattern, the global data): `item`
  // names what the editor holds ("drum kit 003", "program A005").
  Act EditorKeeps(const std::string& item) const;

  // The one message of a write into the instrument's memory, or "" when
  // every item was taken. `lead` names the act where it has several items
  // ("the 3 programs written into A010-A012"): "Of the 3 programs written
  // into A010-A012, the Triton KBD refused program A011.\nThe editor's A011
  // keeps what it held; A010 and A012 were written." One item: "Not
  // written into A011: the Triton KBD refused program A011.\nThe editor's
  // A011 keeps what it held."
  std::string NotWritten(const Ending& ending, const std::string& lead) const;

  // How many acts wait for their answers.
  std::size_t WaitingCount() const;

  // Each item's entry is marked with its act and place in the act (the
  // act's number above, the item's below).
  void Expired(const Lapse& lapse) override;
  // Its own ACK runs what waited for it; its ERR is gathered into the act's
  // words. A late answer (the item ended at its deadline) does nothing.
  void Answered(const Reply& reply) override;

 private:
  struct Running;
  // The act an entry's mark names (null: ended), and the item.
  std::shared_ptr<Running> ActOf(std::uint64_t tag) const;
  // An item's entry ended one way or another; the act ends with its last.
  void ItemEnded(std::uint64_t act, const std::shared_ptr<Running>& run);
  // The act's items still owed end unanswered: one sent "may have been
  // written" (`sentWhy`), one held is not sent (`heldWhy`); the act's
  // entries end in one call (Conversation::Stop of its items).
  void EndRest(std::uint64_t act, const std::shared_ptr<Running>& run, const std::string& sentWhy,
               const std::string& heldWhy);
  Started Start(std::shared_ptr<Running> run, bool takeAtOnce);

  Conversation& conversation_;
  Prompts& prompts_;
  // The acts not yet ended, by number.
  std::map<std::uint64_t, std::shared_ptr<Running>> acts_;
  std::uint64_t nextAct_ = 1;
};

// The likely cause of a write into the instrument's memory that it refused,
// the one wording of it: said once in the message of each act so refused
// (the sends here, a Write with the WRITE command, a combination with its
// programs, a bank transmission, an exchange, a refusal come late).
// `instrument`: "the Triton KBD".
std::string MemoryProtectCause(const std::string& instrument);

// "A010", "A010 and A011", "A010, A011 and A012".
std::string JoinedNames(const std::vector<std::string>& names);
// As JoinedNames, three or more slots in a row said as a range: "A010-A014",
// "A010-A014 and A020", "program A010-A012" (names that end in a slot's
// letters and digits, counted by their digits).
std::string JoinedRanges(const std::vector<std::string>& names);

}  // namespace pel
