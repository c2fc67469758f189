// The one conversation with the instrument: the one book of what it owes.
//
// SysEx answers carry no request id; the instrument answers what it was
// asked, in the order asked. Every message the program sends that the
// instrument answers (a dump or a request, a parameter change, the write
// request, the identity request) is entered here as it goes out: the answer
// it is owed (an ACK or ERR; a dump of a kind and, where it carries one, its
// number; an identity reply), its deadline, and its act (an Asker, with the
// act's own mark for it; none for a selection's request or a slider's
// change). Acts keep no tickets: the conversation tells each of its entries
// (Asker::Expired, Asker::Answered, OwedTo) and ends them in one call (End,
// Stop).
//
// The rules, each in one place below:
// 1. Record. An answer goes to the oldest entry that expects it, and so to
//    that entry's act only: an answer owed to an earlier request never
//    completes, steps or ends a later act. Only an entry whose message had
//    gone out when the answer came takes it: one that came before is no
//    request's (a dump of it then goes as one the instrument sent of
//    itself). An ERR goes to the oldest entry sent, ended ones kept for
//    their late answer included (the instrument answers in order); when
//    that is a request for data (which the instrument may ignore as well as
//    refuse) and a later message sent is owed an answer too, the ERR may be
//    either's: it ends the request, named as one of them ("one of: the
//    sequence data, the current program"), and each later one that could
//    have taken it keeps its own deadline, counted from the ERR, its lapse
//    saying the ERR may have been its refusal.
// 2. Hold. Answers of a kind cannot be told apart, so an act's request waits
//    while an earlier entry could take its answer (an InOrder act, a paced
//    Transmit, not for its own); a request no act waits on waits only for
//    acts' entries and ended ones (a slider's change not for earlier
//    changes of its parameter past their deadline: a drag goes at the
//    hand's pace). Whatever is sent after a held message
//    waits with it, in order: bank selects and program changes too; notes
//    and other controllers go at once.
// 3. Deadline. It counts the wire: from when the request's last byte has
//    left and the answers owed before it have come, plus its answer's time
//    at MIDI speed, plus the ACK time-out (2 s). At it the act is told (it
//    ends in its own words); a request no act waits on is said on the status
//    line.
// 4. Linger. An entry past its deadline, or whose act ended, keeps its place
//    for one more deadline: an answer in that time is taken by it as late
//    and changes nothing, so a slow instrument shifts no later answer, and
//    one that was off holds nothing for ever. So an answer more than twice
//    its deadline late may still be taken by the next request of its kind.
// 5. Kept open. An act that waits for an answer of a length the program
//    cannot count (the sequence data) keeps its entry past its deadline
//    (KeepOpen): it stays owed, holding later requests of its kind, until
//    its answer comes or its act ends it (Esc, the wait's window closed, the
//    mode left, the ports changed); from then it lingers as in rule 4.
// 6. Join. An act's request the same as one owed whose act has ended
//    (nothing sent since that could change an answer of its kind) joins that
//    entry before its deadline; past it, it is sent again at once, beside
//    it, and the first of the two answers is the new request's (the other
//    stays for the second answer, which may never come: it is never joined,
//    and the same request asked again goes beside it too). What could change
//    an answer is counted by kind: a note changes nothing; a controller,
//    pitch bend or aftertouch the current program or combination; a program
//    change or bank select those and the sequencer data; a dump its own
//    kind (a slot dump the current item too); a parameter change, the write
//    request or a mode change everything.
// 7. Cancel. An act the user stops (Stop, Cancel, Esc, its window closed)
//    takes what it still had held with it: nothing of it goes out after.
// 8. Ports. A change of the MIDI ports (or going off line) first closes the
//    way out: from then nothing held goes out, whatever act ends first (an
//    act that steps on its own ends there too, Reset's `ending`); then it
//    tells every act still owed an answer, drops the held messages unsent,
//    and keeps the entries sent as ended for their late time: an answer to
//    one of them that still comes is taken as late, never stored nor given
//    to a new request.
// An act's entries are marked with one tag (TagOf): the act's number above,
// its item's place below.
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
  // The entry, and the mark its act gave it when it asked (Conversation::
  // Ask): which of the act's items it is.
  std::uint64_t Ticket = 0, Tag = 0;
};

// An entry of an act that ended with no answer, as its act is told it.
struct Lapse {
  std::uint64_t Ticket = 0, Tag = 0;
  // "the Triton KBD did not answer within 4 s"; "the MIDI ports changed
  // before the Triton KBD answered".
  std::string Why;
  // Its message went out (false: it waited behind an earlier answer when
  // the ports changed, and was never sent).
  bool Sent = true;
  // The ports changed (or the program went off line) before its answer.
  bool ByPorts = false;
  // Its deadline, in ms after its message was handed on.
  int DeadlineMs = 0;
};

// An act that waits in the conversation. The conversation keeps the act's
// entries and tells it of each: its deadline passed, or the ports changed,
// with no answer (Expired), or its answer came (Answered, the one road from
// an answer to its act, late ones too). The act keeps no tickets: each entry
// carries the act's own mark for it (the Tag it asked with).
class Asker {
 public:
  virtual ~Asker() = default;
  virtual void Expired(const Lapse& lapse) = 0;
  virtual void Answered(const Reply& reply) {}
  // True for an act whose requests of a kind are each its own and answered
  // in the order sent (a paced Transmit): its requests do not wait for its
  // own earlier entries (answered or ended), only for other requests'.
  virtual bool InOrder() const { return false; }
  // An act that steps on ACKs names itself while it runs ("the Write into
  // A006"; "" while it does not run): such acts run one at a time, an ACK
  // naming no request (Conversation::BusyWith).
  virtual std::string AckActName() const { return {}; }
  // True while the act runs and will name, in the words it ends with, the
  // late refusal (ERR) its entry marked `tag` took: that refusal is not
  // said apart as well (each refusal is said once).
  virtual bool NamesLateRefusal(std::uint64_t tag) const { return false; }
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
  // Hands over the answers that have come but wait to be handled (the MIDI
  // input's, while the program was busy): the timer calls it before it
  // judges any deadline, so that an answer is judged by when it came, not
  // by when the program got round to it. Empty: nothing waits.
  std::function<void()> TakeArrived;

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
  // `ending` runs first, with the way out closed: what ends then (an act
  // that steps on its own, ending) lets nothing held go out.
  void Reset(const std::string& cause, const std::function<void()>& ending = {});

  // `asker` asks: the first message `send` sends that is owed an answer is
  // its entry, marked `tag` (which of the act's items it is). Returns its
  // ticket, 0 when `send` sent nothing owed an answer.
  std::uint64_t Ask(Asker& asker, const std::function<void()>& send, std::uint64_t tag = 0);
  // The ticket of the first entry `send` makes, belonging to no act (0:
  // nothing owed an answer went out): a sender that needs its own entry's
  // ticket (to cancel it, or to tell it from later ones) asks for it here.
  std::uint64_t Noted(const std::function<void()>& send);
  // An act's mark for its item `item`, with `act` the act's own number
  // (each act counts its runs): the act above, the item below.
  static constexpr std::uint64_t TagOf(std::uint64_t act, std::size_t item) { return act << 32 | item; }
  static constexpr std::uint64_t ActOfTag(std::uint64_t tag) { return tag >> 32; }
  static constexpr std::size_t ItemOfTag(std::uint64_t tag) { return static_cast<std::size_t>(tag & 0xFFFFFFFFu); }

  // The act's entries not ended yet (those of `tag`, or all; with
  // Of::Items, every item of the act `tag` names, TagOf): End as Abandon,
  // Stop as Cancel, each of them; one call ends an act however many entries
  // it has.
  static constexpr std::uint64_t kEveryTag = ~std::uint64_t{0};
  enum class Of : std::uint8_t { Tag, Items };
  void End(const Asker& asker, std::uint64_t tag = kEveryTag, Of of = Of::Tag);
  void Stop(const Asker& asker, std::uint64_t tag = kEveryTag, Of of = Of::Tag);
  // The entries the act still waits on, oldest first.
  struct Owing {
    std::uint64_t Ticket = 0, Tag = 0;
    bool Sent = false;  // false: held behind an earlier answer
  };
  std::vector<Owing> OwedTo(const Asker& asker, std::uint64_t tag = kEveryTag) const;

  // An answer from the instrument: the oldest entry that expects it takes
  // it; an ERR, the oldest request sent, of whatever kind (rule 1: one that
  // may be a later message's is named as one of them). Neither goes to an
  // entry whose message went out after `arrivedAt` (or is still held): none
  // takes it then. Late: the entry's deadline had passed or its act had
  // ended; its act changes nothing on it.
  struct Taken {
    bool Matched = false;
    bool Refused = false;  // an ERR
    bool Late = false;
    Asker* By = nullptr;  // null: the entry belongs to no act (or its act ended)
    bool Owned = false;   // an act's (ended or not), or a data request sent before the ports changed
    Asker* Of = nullptr;  // the act the entry was made for, ended or not (null: none, or forgotten)
    std::uint64_t Ticket = 0, Tag = 0;
    std::string What;  // the entry's name
    int Function = 0;  // the function byte of the message the entry was made for
  };
  // `arrivedAt`: when the answer came, on the clock (kNow: unknown, now). The
  // record is judged as it stood then: an answer that came before its
  // entry's late time ran out is that entry's, however long the program
  // took to handle it.
  static constexpr std::int64_t kNow = -1;
  Taken Take(std::string_view message, std::int64_t arrivedAt = kNow);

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
  // late answer, or once it has left the record); of an act's, the newest
  // entry it marked `tag`.
  bool Sent(std::uint64_t ticket) const;
  bool Sent(const Asker& asker, std::uint64_t tag) const;
  // The newest entry whose message has gone out (0: none): what is sent
  // after a message came cannot be what it answers.
  std::uint64_t NewestSent() const;
  // What an ERR may have refused besides `first` (the entry that took it):
  // the requests gone out up to `newest` (NewestSent when it came), oldest
  // first, each name once, `first` before them, the identity request (never
  // refused) left out; `most` names at most, `more` set when others are left
  // out.
  std::vector<std::string> SentUpTo(std::uint64_t newest, const std::string& first, std::size_t most,
                                    bool& more) const;
  // Whether a parameter change (of a program or combination, a drum kit or
  // a pattern) whose act has not ended is still in the record: held, owed,
  // or past its deadline and still able to take a late answer.
  bool ParameterChangeOwed() const;
  // Whether an act that has not ended still waits for an answer: a message
  // held, or one owed its answer before its deadline. (The working store
  // waits for such an act to end before it writes what the act changed.)
  bool ActWaiting() const;
  // The entry's deadline, in ms after its message was handed on (0 for no
  // such entry), and the words of an act that ends at a deadline of `ms`:
  // "the Triton KBD did not answer within 4 s".
  int DeadlineMs(std::uint64_t ticket) const;
  std::string NoAnswerWithin(int ms) const;
  // "the Triton KBD"
  std::string Instrument() const;
  // What a message sent is, as the windows name it: "the current program",
  // "drum kit 002", "program bank B", "program A006".
  std::string NameOf(std::string_view message) const;

  // The acts the conversation knows (each from its start to Forget). Those
  // that step on ACKs run one at a time: an ACK names no request, and each
  // such act steps on its own (a Write needs the instrument's edit buffer to
  // itself, too); a second one asked while another runs is refused aloud,
  // naming it. The act that runs, by its name (Asker::AckActName), "" for
  // none; `except`: the asking act.
  void Enrol(Asker& asker);
  std::string AckActRunning(const Asker* except = nullptr) const;
  // The words of that refusal: "the Triton KBD has not yet answered the
  // Write into A006"; "" when none runs.
  std::string BusyWith(const Asker* except = nullptr) const;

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
    std::uint64_t Tag = 0;  // its act's mark
    // Where it stands in time: held (not sent yet, behind an earlier
    // answer), owed its answer, waited for past its deadline (KeepOpen, rule
    // 5: until its answer or its act's end), or past its deadline and
    // lingering as late until DropAt.
    enum class Stage : std::uint8_t { Held, Owed, KeptOpen, Overdue };
    Stage At = Stage::Held;
    // Whether its act has ended: by the act (Abandon, Cancel), or because
    // the ports it went through changed (Reset).
    enum class Ended : std::uint8_t { No, ByAct, ByPorts };
    Ended Over = Ended::No;
    bool Held() const { return At == Stage::Held; }
    bool Overdue() const { return At == Stage::Overdue; }
    bool KeptOpen() const { return At == Stage::KeptOpen; }
    bool ActEnded() const { return Over != Ended::No; }
    bool PortsChanged() const { return Over == Ended::ByPorts; }
    // The Ask it was sent in (0: none), and how many messages that could
    // change the answer of its kind had gone out before it.
    std::uint64_t AskId = 0, ChangesBefore = 0;
    // Sent beside the same request asked again, it stayed for the other of
    // the two answers once the first was taken: an answer that may never
    // come, so no request joins it, and the same request asked again goes
    // beside it at once while nothing could have changed the answer.
    bool Spare = false;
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
    // When its own message's last byte has left.
    std::int64_t WireEnd = 0;
    // An ERR taken by an earlier request may have been its refusal (rule
    // 1): its lapse says so.
    bool MayBeRefused = false;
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

 private:
  // RunDue as of `now` (an answer's arrival, before the clock's now).
  void RunDueAt(std::int64_t now);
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
  static bool Live(const Entry& e) { return e.By && !e.ActEnded() && !e.Overdue(); }
  // The entry's act has ended, or its deadline has passed.
  static bool Ended(const Entry& e) { return e.ActEnded() || e.Overdue(); }
  // An ERR taken by `oldest`, a request for data, may be that of a later
  // message sent that is owed an answer (rule 1): those are marked, and
  // their deadlines counted from now, the request's answer no longer before
  // them. Returns the names it may refuse, the request's first (one alone:
  // it is the request's).
  // Only messages gone out by `at`, when the ERR came, are named.
  std::vector<std::string> MayRefuse(std::deque<Entry>::iterator oldest, std::int64_t at);
  // The act's entries (of `tag`, or all) whose act has not ended, oldest
  // first.
  std::vector<std::uint64_t> NotEnded(const Asker& asker, std::uint64_t tag, Of of = Of::Tag) const;
  // Marks a sent entry abandoned (its act ended): out of the acts' index,
  // into the ended ones'; one kept open lingers from now.
  void EndEntry(Entry& e);
  // The entry a request `owed` may join (0: none): the newest sent of its
  // kind and number, its act ended, nothing that could change the answer
  // sent since or held.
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
  // waits on for an earlier one an act waits on, or one past its deadline
  // (a slider's change: not for a change of its parameter).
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
  // " (the ERR before may have refused it)" for an entry
  // MayBeRefused, else "".
  std::string MayBeRefusedWord(const Entry& e) const;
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
  std::vector<Asker*> acts_;
  std::uint64_t nextTicket_ = 1;
  Asker* asking_ = nullptr;
  std::uint64_t askedTicket_ = 0, askTag_ = 0;
  // The Ask running (0: none), and the next one's number.
  std::uint64_t askId_ = 0, nextAskId_ = 1;
  // Messages sent so far that could change what the instrument answers, by
  // the kind of answer they could change: a controller moved changes no
  // pattern nor the sequencer data, a program dump no drum kit.
  std::array<std::uint64_t, kAnswerKinds> changes_{};
  std::uint64_t ChangesOf(Answer kind) const { return changes_[static_cast<std::size_t>(kind)]; }
  // The timer fired (RunDue re-arms it).
  bool fired_ = false;
  // When the output has sent everything handed to it.
  std::int64_t outputFree_ = 0;
  bool running_ = false;
  bool takingArrived_ = false;  // TakeArrived runs (from the timer)
  bool releasing_ = false;
  // A port change is ending what went through the old ports: nothing held
  // goes out until it is done.
  bool closing_ = false;
  // The ticket Noted looks for (0: none yet) while it runs.
  bool noting_ = false;
  std::uint64_t notedTicket_ = 0;
  // Held messages not sent to make room in the record.
  int notSent_ = 0;
  std::int64_t scheduledAt_ = 0;
};

}  // namespace pel
