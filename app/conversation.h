// The one conversation with the instrument. SysEx answers carry no request
// id: the instrument answers what it was asked, in the order asked. So every
// message the program sends that the instrument answers (a dump or request,
// a parameter change, a write request, an identity request) is entered here
// as it goes out, in one ordered record of what is owed: the kind of answer
// (an ACK or ERR; a dump of a kind and, where the dump carries one, its
// number; an identity reply), its deadline and the act it belongs to (none
// for a selection's request or a slot paste). Each answer from the
// instrument goes to the oldest entry that expects it, and so to the act of
// that entry only: an answer owed to an earlier request is taken by that
// request and never completes, advances or ends a later act.
//
// Answers of one kind cannot be told apart (two current programs, two ACKs;
// a kit's or a slot's number tells those apart). So an act's request whose
// answer an earlier entry still in the record could take waits (is held),
// and every message sent after it with it, in order, until that entry is
// answered or has left the record; and a request no act waits on (a
// selection's, a slider's parameter change) waits for an earlier one an act
// waits on, or one whose act has ended or whose deadline has passed. So one request an act waits on is in
// flight at a time among those its answer could be told from, and an answer
// the instrument never gave shifts no later answer onto an act's request or
// away from it (answers no act waits on may go to each other: a selection's
// program is loaded whichever selection's entry takes it). Bank selects and
// program changes wait with the held messages too, so that nothing reaches
// the instrument before a message the user made earlier; notes and other
// controllers go at once.
//
// The deadline of an entry counts the wire: from the moment the request's
// last byte has left (after whatever the output still had to send) and the
// answers owed before it have arrived, plus the answer's own transfer time
// at MIDI speed, plus the one ACK time-out. At its deadline the act that
// waits is told (it ends, said in its own words); a request no act waits on
// (a selection's) is said on the status line. The entry then keeps its
// place for one more deadline at most: an answer that comes in that time is
// taken by it, as late (its act changes nothing), so that an instrument that
// was slow does not shift every later answer by one, and one that was off
// does not hold the conversation for ever.
//
// An entry whose act has ended (its deadline passed, or the act ended
// before it) takes no answer another request is owed: a request no act
// waits on waits behind it as an act's does. An act's request the same as
// one still owed whose act has ended (the same kind of answer and number, and
// nothing sent since that could change what the instrument answers) is not
// sent again nor held behind it: it joins that entry, whose answer, when it
// comes, is the new request's (its deadline the old one's). One past its
// deadline is not joined: the request is sent anew at once, beside it (the
// ended entry holds it for none of its late time), and whichever of the two
// answers comes first, the same for both, is the new request's; the other,
// should it still come, is taken as late. An act that sends several requests whose answers
// come in the order sent and are each its own (a paced Transmit: Asker::
// InOrder) does not wait for its own earlier entries, only for others'.
// An act the user stops (Stop, Cancel, Esc, its window closed) takes what
// it still had held with it (Cancel): nothing of it goes out after.
//
// A change of the MIDI ports (or going off line) ends the conversation held
// through the old ones: every act still owed an answer is told, in words
// that say why, and the messages held are not sent. The requests that went
// out through the old ports stay in the record as ended for their late
// time, as if their acts had ended then: an answer to one of them that
// still comes through the reopened ports (the same instrument, answering
// what it was asked before) is taken by it as late and changes nothing,
// never stored as an answer nobody asked for, nor given to a new request.
// So a new request whose answer one of them could take waits behind it as
// behind any ended entry, for no longer than its late time, counted from
// when it was sent (not from the change); requests of other kinds and
// numbers go at once, and none joins them (its answer may never come
// through the new ports). The output's time is counted afresh from the
// change.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/timer.h"

namespace pel {

struct ModelProfile;

// How long the program waits for the instrument's answer once its bytes have
// had the time the wire takes (an ACK, a dump, an identity reply).
inline constexpr int kAckTimeoutMs = 2000;
// MIDI carries 31,250 bits a second, ten bits a byte.
inline constexpr int kMidiBytesPerSecond = 3125;
// The time `bytes` take on the MIDI wire, in whole ms (rounded up).
int WireMs(std::size_t bytes);
// How much of the instrument's sequencer data the program counts on the wire
// for the answer to a sequence-data request (its length is not known before
// it comes): 128 KB, 42 s.
inline constexpr std::size_t kSequenceDataBytes = 128 * 1024;

// The time the program's deadlines count by, in ms. The running program uses
// the steady clock; tests move a manual one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() const = 0;
};
class SteadyClock : public Clock {
 public:
  std::int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};
class ManualClock : public Clock {
 public:
  std::int64_t NowMs() const override { return now_; }
  void Advance(std::int64_t ms) { now_ += ms; }

 private:
  std::int64_t now_ = 0;
};

// What the instrument answers a message with, or what a message from it is
// as an answer.
enum class Answer : int {
  None,            // no answer (a mode change), or a message that answers nothing
  Ack,             // ACK (23h) or ERR (24h)
  CurrentProgram,  // 40h
  CurrentCombi,    // 49h
  ProgramData,     // 4Ch: a bank or a slot (the number tells which)
  CombiData,       // 4Dh
  DrumKit,         // 52h: one kit (by number)
  AllDrumKits,     // 52h: every user kit
  Pattern,         // 69h: one user pattern (by number)
  AllPatterns,     // 69h: every user pattern
  Global,          // 51h
  Sequence,        // 48h
  ModeData,        // 42h
  Identity,        // universal identity reply
};
inline constexpr int kAnswerKinds = static_cast<int>(Answer::Identity) + 1;

struct Owed {
  Answer Kind = Answer::None;
  // The number the answer carries where it carries one (a kit, a pattern, a
  // bank or slot address); -1 for none.
  int Number = -1;
  // The answer's length on the wire, as the program counts it.
  std::size_t Bytes = 0;
};

// What the instrument owes for a message the program sends to it.
Owed OwedFor(const ModelProfile& p, std::string_view message);
// What a message from the instrument is as an answer (its Bytes unset).
// `Refusal` is set for an ERR.
Owed AnswerIn(std::string_view message, bool* refusal = nullptr);

// The instrument's answer to an entry, as its act is given it.
struct Reply {
  // The instrument's message: a dump, an ACK or ERR, an identity reply.
  std::string_view Message;
  bool Refused = false;  // an ERR
  // The entry's deadline had passed or its act had ended before it came:
  // an act that ended changes nothing on it.
  bool Late = false;
  // A dump the receive side stored; false: it did not take it, and `Why`
  // says why when it left that to be said in the act's own words (empty:
  // said already).
  bool Stored = true;
  std::string Why;
  // The entry's name, as a refusal names it ("program A006").
  std::string What;
};

// An act that waits in the conversation: it is told the ticket of each entry
// it asks for as the entry is made (before its bytes go out), when an
// entry's deadline passes with no answer, and each answer one of its
// entries takes (the one road from an answer to its act).
class Asker {
 public:
  virtual ~Asker() = default;
  virtual void Entered(std::uint64_t ticket) {}
  // `why`: "the Triton KBD did not answer within 4 s"; "the MIDI ports
  // changed before the Triton KBD answered" when the record was cleared
  // (Reset).
  virtual void Expired(std::uint64_t ticket, const std::string& why) = 0;
  // The instrument's answer to the entry of `ticket` (a dump once the
  // receive side has stored or refused it, an ACK, an ERR), late ones too.
  virtual void Answered(std::uint64_t ticket, const Reply& reply) {}
  // True for an act whose requests of a kind are each its own and answered
  // in the order sent (a paced Transmit): its requests do not wait for its
  // own earlier entries (answered or ended), only for other requests'.
  virtual bool InOrder() const { return false; }
};

class Conversation {
 public:
  Conversation(const ModelProfile& profile, Clock& clock, std::unique_ptr<Timer> timer);
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  // Where the messages go out (the MIDI output), and the status line's word
  // of messages that wait behind an earlier answer, of a late answer taken,
  // of a request no act waits on left unanswered. StatusGone: a word said
  // that no longer holds (the messages it counted went out; an answer came
  // on time after a late or missing one), to be cleared where it still
  // shows.
  std::function<void(const Bytes& message)> Output;
  std::function<void(const std::string& text)> Status;
  std::function<void(const std::string& text)> StatusGone;
  // Names a parameter change the sender did not name, when its name is
  // needed (a refusal, a status word): "the change of Cutoff (FILTER 1)";
  // empty, or no hook: "a parameter change". A change is named only then, so
  // that a slider's stream of changes costs no names.
  std::function<std::string(std::string_view message)> Namer;

  // Sends `message`: at once, or, while an earlier entry is owed an answer
  // this one's could not be told from (for a request no act waits on: an
  // entry an act waits on, or one whose act has ended), after it is answered
  // or gone (and every message sent after it with it, in order). An act's
  // request the same as one still owed whose act has ended joins that entry
  // instead (nothing is sent; the ticket returned is that entry's). `what` names it in a
  // refusal ("program A006"; empty: a name made from the message, as the
  // windows name it). While an act asks (Ask), the first entry made is its.
  // Returns the entry's ticket; 0 when nothing is owed.
  std::uint64_t Send(const Bytes& message, const std::string& what = {});
  // A channel message (status byte and its data): a bank select or a program
  // change waits behind the messages held, in order; anything else (notes,
  // the other controllers) goes at once.
  void SendChannel(const Bytes& message);

  // The ports the conversation went through changed (or the program went
  // off line): every act still owed an answer is told once (Expired, with
  // `why`: "the MIDI ports changed before the Triton KBD answered"), the
  // held messages are not sent (the status line says how many), and the
  // entries sent stay as ended ones until their late time is over.
  void Reset(const std::string& cause);

  // `asker` asks: the first message `send` sends that is owed an answer is
  // its entry (Asker::Entered tells it the ticket before the bytes go out).
  // Returns that ticket, 0 when `send` sent nothing owed an answer.
  std::uint64_t Ask(Asker& asker, const std::function<void()>& send);

  // An answer from the instrument: the oldest entry that expects it takes
  // it; an ERR no entry owed an ACK takes is the refusal of the oldest
  // request sent (a request for data the instrument will not give). Late: the entry's deadline had passed or its act had ended; its act
  // changes nothing on it.
  struct Taken {
    bool Matched = false;
    bool Refused = false;  // an ERR
    bool Late = false;
    Asker* By = nullptr;  // null: the entry belongs to no act (or its act ended)
    bool Owned = false;   // an act's (ended or not), or a data request sent before the ports changed
    Asker* Of = nullptr;  // the act the entry was made for, ended or not (null: none, or forgotten)
    std::uint64_t Ticket = 0;
    std::string What;  // the entry's name
    int Function = 0;  // the function byte of the message the entry was made for
  };
  Taken Take(std::string_view message);

  // The act of `ticket` ended before its answer (said by it): the entry keeps
  // its place, and its answer, when it comes, is taken as late. A request
  // for a dump still held (not sent) is not sent at all: it only asked for
  // what its act no longer waits for (a dump of the user's data and a
  // parameter change still go, in order).
  void Abandon(std::uint64_t ticket);
  // The user stopped the act of `ticket` (Stop, Cancel, Esc, its window
  // closed): as Abandon, and nothing it sent that is still held goes out
  // (its own message of whatever kind, and every other message sent in the
  // same Ask); their entries leave the record.
  void Cancel(std::uint64_t ticket);
  // The entry of `ticket` keeps its place past its deadline, owed, until its
  // answer comes or Abandon lets it go (it then lingers as late for one more
  // deadline, as any other): for an act that goes on waiting for an answer
  // of a length the program cannot count. False when the entry is gone or
  // its act has ended (the ports changed): it is not kept.
  bool KeepOpen(std::uint64_t ticket);
  // The request of `ticket` was asked again by a new one whose answer is the
  // same (a poll taken over by the next): its entry goes, and the first
  // answer that comes is the new request's.
  void Withdraw(std::uint64_t ticket);
  // What the status line says of a request no act waits on when its
  // deadline passes unanswered (" Program A006: whether the editor holds it
  // cannot be told"), in place of the conversation's own word; said at once
  // when that deadline has passed already.
  void SayUnanswered(std::uint64_t ticket, const std::string& word);
  // Whether the entry is still waiting for its answer (not answered, not
  // past its deadline, its act not ended).
  bool Waiting(std::uint64_t ticket) const;
  // Whether the entry's message went out (false while it waits behind a
  // late answer).
  bool Sent(std::uint64_t ticket) const;
  // Whether the entry was ended by a change of the ports (Reset), or has
  // left the record: an act told Expired then ends, said with the cause.
  bool EndedByPorts(std::uint64_t ticket) const;
  // The entry's deadline, in ms after its message was handed on (0 for no
  // such entry), and the words of an act that ends at it: "the Triton KBD
  // did not answer within 4 s".
  int DeadlineMs(std::uint64_t ticket) const;
  std::string NoAnswer(std::uint64_t ticket) const;
  std::string NoAnswerWithin(int ms) const;
  // "the Triton KBD"
  std::string Instrument() const;
  // What a message sent is, as the windows name it: "the current program",
  // "drum kit 002", "program bank B", "program A006".
  std::string NameOf(std::string_view message) const;

  // The acts that step on ACKs run one at a time: an ACK names no request,
  // and each such act steps on its own (a Write needs the instrument's edit
  // buffer to itself, too). Each act registers what it is while it runs
  // ("the Write into A006", "" while it does not run); a second one asked
  // while another runs is refused aloud, naming it (AckActRunning).
  int AddAckAct(std::function<std::string()> running);
  void RemoveAckAct(int id);
  // The act that runs, by its name; "" for none. `except`: the asking act.
  std::string AckActRunning(int except = 0) const;
  // The words of that refusal: "the Triton KBD has not yet answered the
  // Write into A006"; "" when none runs.
  std::string BusyWith(int except = 0) const;

  // An asker that goes away takes its entries with it (they stay, as
  // belonging to no act).
  void Forget(Asker& asker);

  // What is owed, oldest first (tests and the fuzz targets read it).
  struct Entry {
    std::uint64_t Ticket = 0;
    Owed Expects;
    std::string What;
    int Function = 0;  // of the message it was made for (41h a parameter change)
    Asker* By = nullptr;
    bool Held = true;       // not sent yet: waits behind a late entry
    bool Abandoned = false;  // its act ended
    bool Expired = false;   // its deadline passed
    bool KeptOpen = false;  // waited for past its deadline (KeepOpen)
    bool PortsChanged = false;  // sent through ports since changed (Reset)
    // The Ask it was sent in (0: none), and how many messages that could
    // change what the instrument answers had gone out before it.
    std::uint64_t AskId = 0, ChangesBefore = 0;
    // When it was handed on, when its answer should have come whole, its
    // deadline, and when it leaves the record unanswered.
    // The message of a parameter change sent unnamed (named when needed).
    Bytes Unnamed;
    // The status line's word when it goes unanswered (SayUnanswered; empty:
    // the conversation's own).
    std::string UnansweredWord;
    // The same request asked again by an act once this one's deadline had
    // passed, sent beside it (0: none): the first answer this entry takes is
    // that one's.
    std::uint64_t AskedAgainBy = 0;
    std::int64_t SentAt = 0, ArrivesBy = 0, Deadline = 0, DropAt = 0;
  };
  // What the entry is, as its refusal or a status word names it.
  std::string Named(const Entry& e) const;
  const std::deque<Entry>& Entries() const { return entries_; }
  // Messages waiting behind an earlier answer, in order.
  std::size_t HeldCount() const { return held_.size(); }
  // How many entries the record keeps at most: where the instrument stays
  // silent that long, the oldest entry no act waits on makes room (a held
  // message among them is not sent, counted in the status line's word).
  static constexpr std::size_t kMaxEntries = 65536;

  // The one timer of the deadlines (tests tick it after moving the clock).
  Timer& TimeOut() { return *timer_; }
  Clock& Time() { return clock_; }
  // Runs what is due now: deadlines passed, late entries dropped, held
  // messages sent. The timer calls it.
  void RunDue();

  // Counts for the fuzz targets' properties.
  int ExpiredCount() const { return expired_; }
  int LateCount() const { return late_; }

 private:
  struct Held {
    Bytes Message;
    std::uint64_t Ticket = 0;  // 0: owed nothing
    std::uint64_t AskId = 0;   // the Ask it was sent in (0: none)
  };
  // Entries sent (not held) and still in the record, by the kind of their
  // answer: all of a kind by ticket, and by the number they expect (the
  // kinds whose answers carry a number are always asked for by number).
  struct KindIndex {
    std::set<std::uint64_t> All;
    std::map<int, std::set<std::uint64_t>> ByNumber;
  };
  using Indexes = std::array<KindIndex, kAnswerKinds>;
  static std::uint64_t OldestIn(const Indexes& indexes, const Owed& answer);
  static void Add(Indexes& indexes, const Entry& e);
  static void Remove(Indexes& indexes, const Entry& e);
  // An act still waits on the entry.
  static bool Live(const Entry& e) { return e.By && !e.Abandoned && !e.Expired; }
  // The entry's act has ended, or its deadline has passed.
  static bool Ended(const Entry& e) { return e.Abandoned || e.Expired; }
  // Marks a sent entry abandoned (its act ended): out of the acts' index,
  // into the ended ones'; one kept open lingers from now.
  void EndEntry(Entry& e);
  // The entry a request `owed` may join (0: none): the newest sent of its
  // kind and number, its act ended, nothing that could change the answer
  // sent since.
  std::uint64_t Joinable(const Owed& owed) const;
  // Joins the request being sent to the entry of `ticket`.
  void Join(std::uint64_t ticket, const std::string& what);
  // Whether an earlier sent entry of `e`'s kind not of its own asker exists.
  bool OthersOwed(const Entry& e) const;
  // The held word cleared or said again after held messages went or left.
  void HeldChanged();
  // Whether `before`, sent earlier, is the request `e` asks again once its
  // deadline has passed: an act's, ended past its deadline, of the same kind
  // and number, through these ports, nothing sent since that could change
  // its answer. `e` does not wait for it.
  bool AskedAgain(const Entry& before, const Entry& e) const;
  // Whether an earlier sent entry that could take `e`'s answer is owed one
  // (one `e` asks again aside).
  bool OwedBefore(const Entry& e) const;
  // Whether the entry's message must wait: an act's request for an earlier
  // entry still in the record that could take its answer; a request no act
  // waits on for an earlier one an act waits on, or one past its deadline.
  bool MustWait(const Entry& e) const;
  // The entry no longer has an act waiting on it (abandoned, expired,
  // forgotten): out of the index of acts' entries.
  void NoLongerLive(Entry& e);
  Entry* Find(std::uint64_t ticket);
  const Entry* Find(std::uint64_t ticket) const;
  std::deque<Entry>::iterator Locate(std::uint64_t ticket);
  // The oldest entry sent that `answer` could answer (0: none).
  std::uint64_t OldestFor(const Owed& answer) const;
  void Index(const Entry& e);
  void Unindex(const Entry& e);
  // Takes the entry out of the record (and its held message, if any).
  void Erase(std::deque<Entry>::iterator it);
  // Hands the message on and starts the entry's deadline.
  void Emit(const Bytes& message, std::uint64_t ticket);
  void ReleaseHeld();
  void SayHeld();
  void MakeRoom();
  // The timer is moved only when the earliest due time comes before the
  // one it is set for; set later, it fires, and RunDue sets it again.
  void Reschedule();
  void ScheduleAt(std::int64_t at);
  // The status line's words of a request no act waits on left unanswered
  // (" Program A006 not received"), and of a late answer dropped ("
  // Program C121: late answer dropped"): what they are of first.
  std::string Unanswered(const Entry& e) const;
  std::string LateWord(const Entry& e) const;
  // Says a word of a late or missing answer, kept until the next answer
  // that comes on time, of whatever kind.
  void SayAnswerWord(const std::string& word);

  const ModelProfile& profile_;
  Clock& clock_;
  std::unique_ptr<Timer> timer_;
  std::deque<Entry> entries_;
  std::deque<Held> held_;
  Indexes sent_;
  // Of those, the entries an act waits on, and those whose act has ended or
  // whose deadline has passed.
  Indexes acted_, ended_;
  // Every entry sent by the time it falls due: its deadline, then (past it)
  // the time it leaves the record.
  std::set<std::pair<std::int64_t, std::uint64_t>> due_;
  // The words of the held messages last shown on the status line.
  std::string heldWord_;
  // The word of a late or missing answer last said.
  std::string answerWord_;
  std::vector<std::pair<int, std::function<std::string()>>> ackActs_;
  int nextAckAct_ = 1;
  std::uint64_t nextTicket_ = 1;
  Asker* asking_ = nullptr;
  std::uint64_t askedTicket_ = 0;
  // The Ask running (0: none), and the next one's number.
  std::uint64_t askId_ = 0, nextAskId_ = 1;
  // Messages sent so far that could change what the instrument answers.
  std::uint64_t changes_ = 0;
  // The timer fired (RunDue re-arms it).
  bool fired_ = false;
  // When the output has sent everything handed to it.
  std::int64_t outputFree_ = 0;
  bool running_ = false;
  bool releasing_ = false;
  int expired_ = 0, late_ = 0;
  // Held messages not sent to make room in the record.
  int notSent_ = 0;
  std::int64_t scheduledAt_ = 0;
};

}  // namespace pel
