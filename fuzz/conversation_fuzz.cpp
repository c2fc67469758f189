// The conversation with the instrument: the acts of every kind ask it things
// (selections in the bank windows, Copy, Write with and without the WRITE
// command and the tool bar's SEND of the item being edited, the kit,
// pattern, global and sequence requests, the receive runs, the Transmit
// paced and synchronised, the parameter-list send, the drag exchange, the
// combination-with-programs send, the poll, slot sends, slider changes, mode
// changes, port changes), the user stops them or presses Esc and asks again,
// and a stand-in instrument answers what it was asked, in the order asked,
// after delays the input chooses, or refuses (ERR), stays silent, or loses
// an answer; now and then it sends a dump from its own panel. A program
// change it is sent moves its current program or combination, as the
// instrument's does.
//
// What must hold whatever happens, by group (each group can be left out, see
// Checks below):
// - answers: every answer is taken by the request it answers, or by none;
//   answers no act waits on may go to each other, and one that names no
//   request may go to an entry whose own answer was lost;
// - order: what goes out keeps the order the program sent it in: nothing
//   overtakes a message held before it, nor a program change (a
//   selection's or a step's; those of one number go out in the order sent);
// - settled: once the instrument has answered all it will and the clock is
//   past every deadline, nothing waits: the record is empty, nothing is
//   held, no wait, pending act, receive run or Transmit is still running,
//   and every wait and act started ended once;
// - mark: while the editor does not hold the item of the slot last selected
//   in a bank window (its request unanswered, or answered by another), the
//   selection's "not received" mark stays (a dump from the instrument's
//   panel its request's entry took is its answer: nothing tells them apart);
// - selection: Copy, Write and SEND do not take the editor's item as the
//   selected slot's while the editor does not hold that slot's item;
// - store: the editor's image holds in a slot only what the instrument held
//   there at some time (nothing is stored as a slot's but that slot's own);
// - ended: an entry whose act has ended never takes an answer another
//   request still waits for (an ERR names none: it goes to the oldest entry
//   sent, as the instrument answers in order, and that entry's own answer
//   is then not coming);
// - stops: nothing an act held goes out after the user stopped it, and a
//   stopped Transmit makes no new element;
// - pace: a paced Transmit ends within its pace (its wire time, its
//   interval per element and a bound, and the deadline and late time of
//   each other request owed an ACK meanwhile, which its elements wait
//   behind), not a deadline per element, whether or not the instrument
//   answers;
// - again: a request asked again after Esc does not wait behind the one the
//   Esc abandoned;
// - words: no "cannot be told" for an ERR an act's own entry took; every
//   refusal said names something the instrument refused, once; a refusal of
//   Copy, Write or SEND names the selected slot;
// - lists: a parameter-list send started over a running one keeps its group
//   choice;
// - combi_send: the combination-with-programs send counts as written only
//   the elements the instrument acknowledged;
// - acts: an answer ends no act but the one whose entry took it (the acts
//   waiting for the current item, the waits, the receive run, the Transmit).
// - written: a send into the instrument's memory (a library's write into
//   bank rows, an audition's auto-write, the global data sent, a user
//   pattern written or initialised) puts what it sent into the editor's
//   slot only once the instrument held it there; a slot that did not take
//   it is named in the words said (alone or in a range, "A010-A025");
// - book: an act that has ended has no entry still waiting on it;
// - unasked: a dump no request owns (an answer past its late time, or one
//   the instrument sent of itself) does not replace what the user changed
//   (the target's own record of it, not the program's marks: the program or
//   combination being edited, a program, MOSS program or combination slot,
//   a drum kit, a user pattern, the global data, while the editor holds the
//   change and the instrument does not) without a
//   question; and after the question: Cancel keeps the change; Yes (write
//   the edit first) loads nothing over it before the instrument took the
//   write, and keeps it when the write is refused (ERR) or unanswered; No
//   (or Load) loads what came;
// - asked: the same of a dump a request took (its answer, or one its entry
//   took in its place): it replaces a place the user changed only after a
//   question answered to load it, or where the request carried the user's
//   say for that place as it holds now (a receive run's one question at its
//   Start, GET's question over the edit, each given before the request
//   went; a slot chosen in a bank window drops the edit, as on the
//   instrument): a place changed after the say is asked for again; and
//   after the question Cancel keeps the change, Load (No) loads what came;
// - need: a write of several slots to an instrument that does not answer
//   ends by the wire time of its rows and of what else went out meanwhile
//   plus one deadline and late time (and those of other requests sent
//   meanwhile), not one deadline and late time per slot.
//
// Input: the first byte chooses the model; each later byte pair is one step
// (what happens, and a number for it): below 240 the first 24 kinds of step
// (byte modulo 24), from 240 on the later ones (selections in the bank
// windows, Copy, Write and SEND, Esc and ask again, the list send, the drag
// exchange, the combination send, mode changes, the next question's answer
// (of a question over an edit: Yes, Cancel or No); from 250 on the sends
// into the instrument's memory: library writes, auditions with auto-write,
// the global data, user patterns; 251 edits the program or combination
// being edited, a slot, a drum kit, a user pattern or the global data, or
// hands on the oldest answer past its late time; 255 writes many slots to
// an instrument made silent). A GET's or a panel dump's number from 240 on
// makes it the GET the tool bar asks after the edit's question, or a panel
// dump of a place the user changed.
//
// Environment: PEL_CONVERSATION_SKIP=group,group leaves those groups out;
// PEL_CONVERSATION_ONLY=group,... checks only those; PEL_CONVERSATION_REPORT=1
// prints each broken group once per input and goes on instead of stopping;
// PEL_CONVERSATION_TRACE=1 prints the steps, the messages and the words.
// Groups named in kOffUnlessNamed below are checked only when named in
// PEL_CONVERSATION_WITH=group,... (or PEL_CONVERSATION_ONLY).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/text_helpers.h"
#include "app/application.h"
#include "app/codec.h"
#include "app/conversation.h"
#include "app/initial_records.h"
#include "app/instrument_waits.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/slot_writes.h"
#include "combi/combi_editor.h"
#include "drums_arp_global/pattern_model.h"
#include "files/editor_part_sends.h"
#include "combi/triton_combi_class.h"
#include "files/combi_with_programs_send.h"
#include "fuzz_support.h"
#include "midi/bulk_transmitter.h"
#include "midi/dump_receivers.h"
#include "midi/edit_buffer_asks.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_run.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/write_to_triton.h"
#include "param_lists/parameter_lists.h"
#include "program/program_editor.h"
#include "support/instrument_standin.h"
#include "support/edit_load_key.h"

namespace {

using namespace pel;

// ---- The property groups ---------------------------------------------------

enum Group : int {
  kAnswers,
  kOrder,
  kSettled,
  kMark,
  kSelection,
  kStore,
  kEnded,
  kStops,
  kPace,
  kAgain,
  kWords,
  kLists,
  kCombiSend,
  kActs,
  kWritten,
  kBook,
  kUnasked,
  kNeed,
  kAsked,
  kGroups
};
constexpr const char* kGroupNames[kGroups] = {"answers", "order", "settled", "mark",  "selection", "store",
                                              "ended",   "stops", "pace",    "again", "words",     "lists",
                                              "combi_send", "acts", "written", "book", "unasked", "need",
                                              "asked"};
// The groups checked only when named (PEL_CONVERSATION_WITH or
// PEL_CONVERSATION_ONLY), a comma list: none now. A group whose property
// the program does not keep yet can wait here until it does.
constexpr const char* kOffUnlessNamed = "";

struct Checking {
  bool On[kGroups];
  bool Report = false;
  bool Trace = false;  // PEL_CONVERSATION_TRACE: prints the steps, what goes out and what comes in
};

bool Names(const char* list, const char* group) {
  const std::string text = std::string(",") + list + ",";
  return text.find(std::string(",") + group + ",") != std::string::npos;
}

const Checking& Checks() {
  static const Checking c = [] {
    Checking out{};
    const char* only = std::getenv("PEL_CONVERSATION_ONLY");
    const char* skip = std::getenv("PEL_CONVERSATION_SKIP");
    const char* with = std::getenv("PEL_CONVERSATION_WITH");
    for (int g = 0; g < kGroups; ++g) {
      const bool named = (only && *only && Names(only, kGroupNames[g])) || (with && Names(with, kGroupNames[g]));
      out.On[g] = (named || ((!only || !*only) && !Names(kOffUnlessNamed, kGroupNames[g]))) &&
                  !(skip && Names(skip, kGroupNames[g]));
    }
    const char* report = std::getenv("PEL_CONVERSATION_REPORT");
    out.Report = report && *report && *report != '0';
    const char* trace = std::getenv("PEL_CONVERSATION_TRACE");
    out.Trace = trace && *trace && *trace != '0';
    return out;
  }();
  return c;
}

// ---- The clock ---------------------------------------------------------------

// Timers that fire on the fuzz target's clock: each runs out at its start
// plus its interval; Advance fires them in time order.
class ClockedTimer;
struct TimerPark {
  ManualClock* clock = nullptr;
  std::set<ClockedTimer*> timers;
  // Looks at the program before and after each timer fired.
  std::function<void(const Timer& fired)> BeforeFire;
  std::function<void(const Timer& fired)> AfterFire;
};

class ClockedTimer : public Timer {
 public:
  explicit ClockedTimer(TimerPark& park) : park_(park) { park_.timers.insert(this); }
  ~ClockedTimer() override { park_.timers.erase(this); }
  void Start(int ms) override {
    interval_ = ms;
    due_ = park_.clock->NowMs() + std::max(0, ms);
    active_ = true;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  int Interval() const override { return interval_; }
  std::int64_t Due() const { return due_; }
  void Fire() {
    // A repeating timer runs on from its tick, as Qt's does.
    due_ = park_.clock->NowMs() + std::max(1, interval_);
    if (OnTick) OnTick();
  }

 private:
  TimerPark& park_;
  int interval_ = 0;
  std::int64_t due_ = 0;
  bool active_ = false;
};

// Moves the clock to `until`, firing every timer due by then in time order.
void AdvanceTo(TimerPark& park, std::int64_t until) {
  for (int guard = 0; guard < 100000; ++guard) {
    ClockedTimer* next = nullptr;
    for (ClockedTimer* t : park.timers)
      if (t->IsActive() && t->Due() <= until && (!next || t->Due() < next->Due())) next = t;
    if (!next) break;
    if (next->Due() > park.clock->NowMs()) park.clock->Advance(next->Due() - park.clock->NowMs());
    if (park.BeforeFire) park.BeforeFire(*next);
    next->Fire();
    if (park.AfterFire) park.AfterFire(*next);
  }
  if (until > park.clock->NowMs()) park.clock->Advance(until - park.clock->NowMs());
}

// ---- The session -----------------------------------------------------------

// Message windows that answer OK (or as the input says) and keep what was
// said during the step being run.
class SaidPrompts : public fuzz::CountingPrompts {
 public:
  void ShowMessage(const std::string& text) override {
    ++Messages;
    if (Checks().Trace) std::fprintf(stderr, "           said: %s\n", text.c_str());
    Said.push_back(text);
    if (OnSaid) OnSaid(text);
  }
  // A question over an edit (write it first?) is answered as the input
  // says: Yes, Cancel or No; the answers given are kept, in order.
  bool ShowConfirm(const std::string& text, bool offer, bool* doNotShowAgain) override {
    if (Checks().Trace) std::fprintf(stderr, "           asked: %s\n", text.c_str());
    return CountingPrompts::ShowConfirm(text, offer, doNotShowAgain);
  }
  SaveAnswer AskToSave(const std::string& text) override {
    if (Checks().Trace) std::fprintf(stderr, "           asked: %s\n", text.c_str());
    ++Questions;
    SaveAnswers.push_back(SaveWith);
    return SaveWith;
  }
  std::vector<std::string> Said;
  std::function<void(const std::string& text)> OnSaid;
  SaveAnswer SaveWith = SaveAnswer::Save;
  std::vector<SaveAnswer> SaveAnswers;
};

// A reply of the stand-in with the ticket of the request it answers (0: the
// message answered was owed nothing, or it came from the panel).
struct Reply {
  Bytes message;
  std::uint64_t ticket = 0;
  std::string answers;  // the name of the message answered
  std::string item;     // a dump of the current item from the panel: the item's name
};

// A selection in a bank window: the slot and the ticket of its request.
struct Selection {
  bool Made = false;
  int Bank = 0, Number = 0;
  std::uint64_t Ticket = 0;
};

struct Session {
  TimerPark park;
  SaidPrompts prompts;
  std::unique_ptr<Application> app;
  std::unique_ptr<test::InstrumentStandIn> standIn;
  fuzz::FakeMidiSystem system;
  std::deque<Reply> replies;
  std::set<std::uint64_t> emitted;
  std::uint64_t lastEmitted = 0;
  // The newest ticket issued, as last seen, and for each program change
  // sent and not yet gone out, the newest ticket issued before it.
  std::uint64_t newestIssued = 0;
  // (By their numbers: those of one number go out in the order sent. Every
  // program change the steps send is entered, a selection's too.)
  std::map<int, std::deque<std::uint64_t>> programChanges;
  int nextProgramNumber = 0;
  // Program changes seen going out.
  int programChangesOut = 0;
  // The newest ticket issued before the last program change that went out.
  std::uint64_t programChangeFloor = 0;
  // The groups broken on this input (reported once each).
  std::set<int> broken;

  // The latest selection of programs [0] and combinations [1]; the slot of
  // every selection's request by its ticket, and the name of what the
  // stand-in answered it with.
  Selection latest[2];
  std::map<std::uint64_t, std::tuple<bool, int, int>> selections;
  std::map<std::uint64_t, std::string> selectionAnswers;
  // The dumps from the instrument's panel a selection's entry took, by its
  // ticket: the program cannot tell one from its answer (the protocol
  // carries no request ids), so the editor holds it as the slot's.
  std::map<std::uint64_t, std::string> selectionPanelDumps;
  // The selection whose request is being sent (it goes out before its
  // ticket is known, when nothing holds it).
  std::optional<std::tuple<bool, int, int>> selecting;
  // The bank the instrument last had selected (bank select MSB and LSB).
  int bankMsb = 0, bankLsb = 0;
  // Every name the stand-in's slots held, by kind, bank and number; the
  // slots not judged: those a drag exchange reached (the editor says there
  // what the instrument holds when the second slot goes unanswered), and
  // those whose dump the ports' change kept from the instrument.
  std::map<std::tuple<bool, int, int>, std::set<std::string>> history;
  std::set<std::tuple<bool, int, int>> unjudged;
  // The name of every entry that went out, as the record names it, and the
  // names of the refusals the program was given and has not said yet.
  std::map<std::uint64_t, std::string> names;
  std::multiset<std::string> refusals;
  // The requests whose answer was lost on the way, or taken by an entry
  // whose own answer was: each leaves its entry to take the next answer of
  // its kind (an ACK, an ERR or a dump without a number names no request,
  // and the instrument answers in order), as the program cannot tell.
  std::set<std::uint64_t> lost;
  // Held entries of acts the user stopped; the newest ticket when the
  // Transmit was stopped (none of its own after it), and whether it was.
  std::set<std::uint64_t> stopped;
  std::uint64_t transmitStopFloor = 0;
  bool transmitStopped = false;
  // A paced Transmit running: its start, elements, the longest element on
  // the wire so far.
  bool pacing = false;
  std::int64_t paceStart = 0;
  int paceElements = 0, paceInterval = 0, paceWire = 0;
  // What other requests sent meanwhile may hold it: each answer on the wire
  // (the instrument sends it before the ACKs), and for a request owed an
  // ACK as its elements are, its deadline and late time (its elements wait
  // while that entry could take their ACKs). Each request counted once.
  std::int64_t paceOthers = 0;
  std::set<std::uint64_t> paceSeen;
  // The combination-with-programs send: the entry of each element sent (0
  // the combination, i + 1 timbre i's program), those acknowledged.
  bool combiSend = false;
  std::map<std::uint64_t, int> combiElements;
  std::set<int> combiAcked;
  // The parameter-list send's rows (unsynchronised, they are entries of no
  // act): the entries made by its OK and by its timer; the newest ticket
  // before its timer fired.
  std::set<std::uint64_t> listRows;
  std::uint64_t listFloor = 0;
  // Each place a send into the instrument's memory wrote: what it sent,
  // what the editor and the instrument hold there, the name the words give
  // it; whether the instrument has held what was sent since, whether the
  // editor took it, whether the words named it.
  struct Written {
    std::string key;
    Bytes sent;
    std::function<Bytes()> editor, instrument;
    bool held = false, taken = false, said = false;
  };
  std::vector<Written> written;
  // The slots an exchange reached, which the editor keeps exchanged: at the
  // end each holds what the instrument holds there, or the words named it.
  struct Kept {
    std::string key;
    std::function<bool()> same;
    bool said = false;
  };
  std::vector<Kept> kept;
  // The names the user gave the program and combination being edited, each
  // with the name it replaced: an edited item is still its slot's.
  std::map<std::string, std::string> editedFrom;
  int nextEdit = 0;
  // What the user changed, as the target saw it done (not the program's
  // marks): the name last given to the program [0] and combination [1]
  // being edited, and each user pattern (by absolute number) and the global
  // data as the user left them. A change is the user's to keep while the
  // editor holds it and the instrument does not (neither written nor sent).
  std::string userEdit[2];
  std::map<int, Bytes> userPatterns;
  std::optional<Bytes> userGlobal;
  // Each slot (programs, image bank, number) and drum kit as the user left
  // it.
  std::map<std::tuple<bool, int, int>, Bytes> userSlots;
  std::map<int, Bytes> userKits;
  int placeEdits = 0;
  // The user's say before a request went, for a place the user had changed,
  // with what it held then (the edit buffers by the edit's name): a receive
  // run's question at its Start (`run`), GET's over the edit. Good while the
  // act that asked runs; the next Start or GET makes its own.
  struct Say {
    std::string key;
    Bytes held;
    bool run = false;
    int armed = 0;  // GET's: the acts on the current item armed by then
  };
  std::vector<Say> says;
  // A Yes to the question over an unasked dump, while its write is owed:
  // the edit it was for ([0] programs, [1] combinations) and the write's
  // entry. Not judged once a step that could change the edit has run.
  struct YesWrite {
    bool on = false;
    int k = 0;
    std::string edit;
    std::uint64_t write = 0;
  } yes;
  // A write of several slots to an instrument made silent, while it is
  // judged: when its time starts (the entries before it gone), the wire
  // time of its rows' dumps, of everything else that went out since, the
  // deadline and late time of every other request sent since, the names of
  // its items' entries and the newest ticket before it. (Entries made by
  // steps that start other sends into the memory, whose items may name the
  // same slots, are not its own.)
  struct ManySlots {
    bool armed = false;
    std::int64_t start = 0, rowsWire = 0, wire = 0, others = 0;
    std::size_t rows = 0;
    std::set<std::string> names;
    std::uint64_t newest = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> notItsOwn;
  } many;
  // The rows such writes wrote in this input (a few hundred at most: each
  // waits for its answer).
  int manyRows = 0;
};

[[maybe_unused]] void Broken(Session& s, Group g, const std::string& what, const char* file, int line) {
  if (!Checks().Report) {
    const std::string text = std::string("[") + kGroupNames[g] + "] " + what;
    fuzz::Fail(text.c_str(), file, line);
  }
  if (s.broken.insert(g).second) std::fprintf(stderr, "broken property [%s]: %s\n", kGroupNames[g], what.c_str());
}
// The words are built only when the property broke.
#define PROPERTY(s, group, cond, text)                                     \
  do {                                                                     \
    if (Checks().On[group] && !(cond)) Broken(s, group, text, __FILE__, __LINE__); \
  } while (0)

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A record's name (its first 16 bytes, without the spaces after it).
std::string NameOf(const Bytes& record) {
  std::string name = record.substr(0, std::min<std::size_t>(16, record.size()));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// The stand-in names its records after their places: "P00-005", "C01-017".
bool StandInName(const std::string& name, bool programs) {
  return name.size() == 7 && name[0] == (programs ? 'P' : 'C') && name[3] == '-' &&
         std::all_of(name.begin() + 1, name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
         std::all_of(name.begin() + 4, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The banks the selections, writes and checks of slots use: the first
// internal banks (never the MOSS bank F, nor the GM bank).
int Banks(const Session& s, bool programs) {
  const ModelProfile& p = s.app->Profile();
  return std::max(1, std::min(5, programs ? p.ProgramBankCount : p.CombiBankCount));
}

const Bytes& StandInRecord(const Session& s, bool programs, int bank, int number) {
  return programs ? s.standIn->Image.Program(bank, number) : s.standIn->Image.Combi(bank, number);
}

void RecordHistory(Session& s, bool programs) {
  for (int bank = 0; bank < Banks(s, programs); ++bank)
    for (int number = 0; number < TritonImage::kSlots; ++number)
      s.history[{programs, bank, number}].insert(NameOf(StandInRecord(s, programs, bank, number)));
}

std::string SlotName(const Session& s, bool programs, int bank, int number) {
  return ImageSlotName(s.app->Profile(), programs, bank, number);
}

// "" when the editor holds the item of the slot last selected (or nothing
// was selected), else what it holds instead.
std::string NotHeld(Session& s, bool programs) {
  const Selection& sel = s.latest[programs ? 0 : 1];
  if (!sel.Made) return {};
  const auto answered = s.selectionAnswers.find(sel.Ticket);
  const std::string expected = answered != s.selectionAnswers.end()
                                   ? answered->second
                                   : NameOf(StandInRecord(s, programs, sel.Bank, sel.Number));
  std::string held = NameOf(programs ? s.app->Program().BuildCurrentProgram() : s.app->Combi().BuildCurrentCombi());
  // (An edit of the slot's item is still the slot's item; the slot's item
  // may be an edit the editor sent before.)
  for (int k = 0; k < 16 && held != expected && s.editedFrom.count(held); ++k) held = s.editedFrom[held];
  // (An editor that holds no item takes none as the slot's.)
  if (held == expected || held.empty()) return {};
  if (const auto panel = s.selectionPanelDumps.find(sel.Ticket);
      panel != s.selectionPanelDumps.end() && held == panel->second)
    return {};
  return "the editor holds \"" + held + "\", not \"" + expected + "\" of " +
         SlotName(s, programs, sel.Bank, sel.Number) + ", the slot selected";
}

// What a name says of the item in a sentence: "the change of Cutoff (FILTER
// 1)" as "cutoff (filter 1)", "program A006" as it is.
std::string Core(const std::string& name) {
  std::string core = Lower(name);
  for (const char* lead : {"the change of ", "the ", "a ", "an "})
    if (core.rfind(lead, 0) == 0) {
      core = core.substr(std::string(lead).size());
      break;
    }
  return core;
}

// A message said: a refusal names something the instrument refused, and
// says it once.
// A slot's place as a number ("A013": bank A, 13), when `text` holds a slot
// name at `at` that is not part of a longer word; -1 when it does not.
int SlotAt(const std::string& text, std::size_t at, char bank = 0) {
  const auto digit = [&text](std::size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
  if (!bank) {
    if (at >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at]))) return -1;
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) return -1;
    bank = text[at++];
  }
  if (!digit(at) || !digit(at + 1) || !digit(at + 2) || digit(at + 3)) return -1;
  return (std::toupper(static_cast<unsigned char>(bank)) - 'A') * 1000 + std::stoi(text.substr(at, 3));
}

// Whether the words name `key`: whole, or for a key ending in a slot ("A013",
// "program a013") also within a range of slots after the same words
// ("A010-A025", "A010-025", "program a010-a012").
bool NamesPlace(const std::string& text, const std::string& key) {
  if (text.find(key) != std::string::npos) return true;
  if (key.size() < 4) return false;
  const std::size_t lead = key.size() - 4;
  const int slot = SlotAt(key, lead);
  if (slot < 0) return false;
  for (std::size_t dash = text.find('-'); dash != std::string::npos; dash = text.find('-', dash + 1)) {
    if (dash < 4 + lead || text.compare(dash - 4 - lead, lead, key, 0, lead) != 0) continue;
    const int from = SlotAt(text, dash - 4);
    if (from < 0) continue;
    const int to = SlotAt(text, dash + 1) >= 0 ? SlotAt(text, dash + 1) : SlotAt(text, dash + 1, text[dash - 4]);
    if (to >= 0 && from <= slot && slot <= to) return true;
  }
  return false;
}

void SaidWords(Session& s, const std::string& text) {
  for (Session::Written& w : s.written)
    if (!w.taken && NamesPlace(text, w.key)) w.said = true;
  for (Session::Kept& k : s.kept)
    if (NamesPlace(text, k.key)) k.said = true;
  std::string lower = Lower(text);
  // An act whose request an earlier ERR may have refused (that ERR, taken
  // by an older request's entry, was said then as "one of" them) says so
  // when it ends unanswered: no refusal of its own.
  static const std::string kMayHave = " (the err before may have refused it)";
  for (std::size_t at = lower.find(kMayHave); at != std::string::npos; at = lower.find(kMayHave, at))
    lower.erase(at, kMayHave.size());
  if (lower.find(" refused ") == std::string::npos) return;
  // Refusals the program makes itself (a record it would not send, a slot
  // it would not hold) name no answer.
  if (lower.find("was not sent to the") != std::string::npos) return;
  // A name is said whole, or by its place ("drum kit 004" of "drum kit 004
  // k004", in a run "Drum Kit 004-019").
  const auto says = [&lower](std::string core) {
    // The current item is also the one sent to the instrument's edit buffer.
    for (const char* item : {"program", "combination"})
      if (core == std::string("current ") + item &&
          lower.find(std::string(item) + " sent to its edit buffer") != std::string::npos)
        return true;
    while (true) {
      if (!core.empty() && NamesPlace(lower, core)) return true;
      const std::size_t cut = core.rfind(' ');
      if (cut == std::string::npos || core.find(' ') == cut) return false;
      core.resize(cut);
    }
  };
  std::set<std::string> named;
  for (const std::string& core : s.refusals)
    if (says(core)) named.insert(core);
  std::string refused;
  for (const std::string& core : s.refusals) refused += (refused.empty() ? "" : ", ") + core;
  PROPERTY(s, kWords, !named.empty(),
           "a refusal names nothing the instrument refused and had not been said (" +
               (refused.empty() ? std::string("none") : refused) + "): \"" + text + "\"");
  // (One refusal said per name: the same item refused twice is said twice.)
  for (const std::string& core : named) s.refusals.erase(s.refusals.find(core));
}

void SeeIssued(Session& s) {
  for (const Conversation::Entry& e : s.app->Talk().Entries()) s.newestIssued = std::max(s.newestIssued, e.Ticket);
}

std::uint64_t Newest(const Session& s) {
  std::uint64_t newest = 0;
  for (const Conversation::Entry& e : s.app->Talk().Entries()) newest = std::max(newest, e.Ticket);
  return newest;
}

const Conversation::Entry* EntryOf(const Session& s, std::uint64_t ticket) {
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.Ticket == ticket) return &e;
  return nullptr;
}

// The entry of the conversation whose message is going out now: the newest
// sent entry not seen going out before.
std::uint64_t NewlyEmitted(Session& s) {
  std::uint64_t ticket = 0;
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (!e.Held() && !s.emitted.count(e.Ticket)) ticket = std::max(ticket, e.Ticket);
  return ticket;
}

// Whether the entry is one of the write of many slots being judged.
bool OfManySlots(const Session& s, const Conversation::Entry& e) {
  const std::uint64_t t = e.Ticket;
  return e.By == &s.app->Sends() && t > s.many.newest &&
         std::none_of(s.many.notItsOwn.begin(), s.many.notItsOwn.end(),
                      [t](const auto& w) { return w.first < t && t <= w.second; }) &&
         s.many.names.count(s.app->Talk().Named(e));
}

// Whether the message going out is one of its rows (the newest entry sent
// not seen going out before).
bool ItemOfManySlots(Session& s, const Bytes& message) {
  if (static_cast<unsigned char>(message[0]) != 0xF0 || OwedFor(s.app->Profile(), message).Kind == Answer::None)
    return false;
  const Conversation::Entry* e = EntryOf(s, NewlyEmitted(s));
  return e && OfManySlots(s, *e);
}

// A bank select or program change on the global channel, as the
// instrument takes it: the program change moves its current program (in
// the program modes) or combination (in the combination modes) to that
// slot of the bank last selected. (The GM and EXB banks lie outside the
// slots the steps choose; a change into them moves nothing here.)
void ChannelMessage(Session& s, const Bytes& message) {
  const int status = static_cast<unsigned char>(message[0]);
  if ((status & 0x0F) != (s.app->State().Config.GlobalChannel & 0x0F) || message.size() < 2) return;
  const int data1 = static_cast<unsigned char>(message[1]);
  if ((status & 0xF0) == 0xB0 && message.size() >= 3) {
    if (data1 == 0) s.bankMsb = static_cast<unsigned char>(message[2]);
    if (data1 == 32) s.bankLsb = static_cast<unsigned char>(message[2]);
    return;
  }
  if ((status & 0xF0) != 0xC0) return;
  test::InstrumentStandIn& standIn = *s.standIn;
  const ModelProfile& p = s.app->Profile();
  const int mode = standIn.Mode;
  if ((mode == p.Modes.Program || mode == p.Modes.ProgramEdit) && (s.bankMsb == 0 || s.bankMsb == 63) &&
      s.bankLsb < p.ProgramBankCount && !standIn.Image.Program(s.bankLsb, data1).empty())
    standIn.CurrentProgram = standIn.Image.Program(s.bankLsb, data1);
  if ((mode == p.Modes.Combi || mode == p.Modes.CombiEdit) && s.bankLsb < p.CombiBankCount &&
      !standIn.Image.Combi(s.bankLsb, data1).empty())
    standIn.CurrentCombi = standIn.Image.Combi(s.bankLsb, data1);
}

void OnSend(Session& s, const Bytes& message) {
  if (message.empty()) return;
  if (s.many.armed && !ItemOfManySlots(s, message)) s.many.wire += WireMs(message.size());
  const bool sysex = static_cast<unsigned char>(message[0]) == 0xF0;
  std::uint64_t ticket = 0;
  if (sysex && OwedFor(s.app->Profile(), message).Kind != Answer::None) {
    ticket = NewlyEmitted(s);
    // Every message owed an answer goes out as an entry of the record (a
    // request whose act ended while it was held is not sent at all).
    PROPERTY(s, kOrder, ticket != 0,
             "a message owed an answer went out with no entry (function " + std::to_string(rec::Get(message, 5)) + ")");
    // Owed messages leave in the order they were sent.
    PROPERTY(s, kOrder, ticket == 0 || ticket > s.lastEmitted, "owed messages left out of order");
    // ... and none sent before a program change goes out after it.
    PROPERTY(s, kOrder, ticket == 0 || ticket > s.programChangeFloor,
             "a message went out after a program change sent after it");
    // Nothing an act held goes out once the user stopped it.
    PROPERTY(s, kStops, !s.stopped.count(ticket),
             "a message held by an act the user stopped went out after the stop: " + s.app->Talk().NameOf(message));
    if (ticket != 0 && s.many.armed && !ItemOfManySlots(s, message))
      if (const Conversation::Entry* e = EntryOf(s, ticket))
        s.many.others += 2 * (WireMs(e->Expects.Bytes) + kAckTimeoutMs);
    if (ticket != 0) {
      s.lastEmitted = std::max(s.lastEmitted, ticket);
      s.emitted.insert(ticket);
      s.newestIssued = std::max(s.newestIssued, ticket);
      if (const Conversation::Entry* e = EntryOf(s, ticket)) {
        s.names[ticket] = s.app->Talk().Named(*e);
        if (e->By == &s.app->Transfer().Transmit())
          s.paceWire = std::max(s.paceWire, WireMs(message.size()));
      }
    }
  }
  const bool programChange = message.size() == 2 && (static_cast<unsigned char>(message[0]) & 0xF0) == 0xC0;
  if (programChange) ++s.programChangesOut;
  const auto pc = programChange ? s.programChanges.find(static_cast<unsigned char>(message[1])) : s.programChanges.end();
  if (pc != s.programChanges.end() && !pc->second.empty()) {
    const std::uint64_t floor = pc->second.front();
    pc->second.pop_front();
    // Nothing sent after the program change went out before it.
    PROPERTY(s, kOrder, s.lastEmitted <= floor, "a message overtook a program change sent before it");
    s.programChangeFloor = std::max(s.programChangeFloor, floor);
  }
  if (!sysex) ChannelMessage(s, message);
  // A selection's request reaches an instrument that has gone to the slot
  // selected (its bank select and program change went before it): it
  // answers with what it holds as its current item now.
  const int function = sysex && message.size() > 5 ? rec::Get(message, 5) : 0;
  if (s.selecting && ticket != 0 && function == (std::get<0>(*s.selecting) ? 0x10 : 0x19)) {
    s.selections[ticket] = *s.selecting;
    s.selecting.reset();
  }
  if (const auto sel = s.selections.find(ticket); sel != s.selections.end() && (function == 0x10 || function == 0x19))
    s.selectionAnswers[ticket] = NameOf(function == 0x10 ? s.standIn->CurrentProgram : s.standIn->CurrentCombi);
  if (Checks().Trace)
    std::fprintf(stderr, "%8lld   out %02X #%llu %s\n", static_cast<long long>(s.park.clock->NowMs()),
                 sysex ? static_cast<unsigned>(function) : static_cast<unsigned>(static_cast<unsigned char>(message[0])),
                 static_cast<unsigned long long>(ticket), sysex ? s.app->Talk().NameOf(message).c_str() : "");
  const std::string answers = sysex ? s.app->Talk().NameOf(message) : std::string();
  for (Bytes& reply : s.standIn->Feed(message)) s.replies.push_back({std::move(reply), ticket, answers, {}});
  if (function == 0x4C || function == 0x11) RecordHistory(s, true);
  if (function == 0x4D || function == 0x11) RecordHistory(s, false);
}

bool InRecord(const Session& s, std::uint64_t ticket) { return EntryOf(s, ticket) != nullptr; }

// The entry a wait waits on (0: none).
std::uint64_t WaitTicket(Application& app, WaitFor wait) {
  if (!app.Waits().Waiting(wait)) return 0;
  const auto owing = app.Talk().OwedTo(app.Waits(), static_cast<std::uint64_t>(wait));
  return owing.empty() ? 0 : owing.front().Ticket;
}

std::set<std::uint64_t> Tickets(const Session& s) {
  std::set<std::uint64_t> out;
  for (const Conversation::Entry& e : s.app->Talk().Entries()) out.insert(e.Ticket);
  return out;
}

// ---- What is looked at after each step, answer and timer ---------------------

void CheckSelectionMarks(Session& s) {
  for (const bool programs : {true, false}) {
    if (!s.app->Midi().SelectionFault(programs).empty()) continue;
    PROPERTY(s, kMark, NotHeld(s, programs).empty(), "the selection's mark is clear while " + NotHeld(s, programs));
  }
}

// A slot dump may wait behind an earlier answer while the editor's image
// already holds it: the slots are judged when nothing is held. (`exempt`:
// the ports changed, and what they held is not sent: the slots that now
// hold what the instrument never got are left out from then on.)
void CheckStore(Session& s, bool exempt = false) {
  if (!Checks().On[kStore] || s.app->Talk().HeldCount() != 0) return;
  for (const bool programs : {true, false})
    for (int bank = 0; bank < Banks(s, programs); ++bank)
      for (int number = 0; number < TritonImage::kSlots; ++number) {
        const std::string name =
            NameOf(programs ? s.app->Image().Program(bank, number) : s.app->Image().Combi(bank, number));
        if (!StandInName(name, programs) || s.unjudged.count({programs, bank, number})) continue;
        const auto& held = s.history[{programs, bank, number}];
        if (exempt && !held.count(name)) s.unjudged.insert({programs, bank, number});
        if (exempt) continue;
        PROPERTY(s, kStore, held.count(name),
                 "the editor's " + SlotName(s, programs, bank, number) + " holds \"" + name +
                     "\", which the instrument never held there");
      }
}

// How long another request may hold a paced Transmit's elements.
std::int64_t OthersHold(const Conversation::Entry& e) {
  return e.Expects.Kind == Answer::Ack ? e.DropAt - e.SentAt : e.ArrivesBy - e.SentAt;
}

void CheckPace(Session& s) {
  BulkTransmitter& tx = s.app->Transfer().Transmit();
  if (!s.pacing) return;
  if (!tx.Running()) {
    s.pacing = false;
    return;
  }
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.By != &tx && !e.Held() && s.paceSeen.insert(e.Ticket).second) s.paceOthers += OthersHold(e);
  if (s.paceWire == 0) return;  // nothing on the wire yet
  const std::int64_t bound = static_cast<std::int64_t>(s.paceElements) * (s.paceInterval + s.paceWire) +
                             s.paceOthers + 4 * kAckTimeoutMs + 4000;
  const std::int64_t ran = s.park.clock->NowMs() - s.paceStart;
  // (From its start, or from when the answers owed before it have come.)
  PROPERTY(s, kPace, ran <= bound,
           "a paced Transmit of " + std::to_string(s.paceElements) + " elements still runs " + std::to_string(ran) +
               " ms after its start (its pace allows " + std::to_string(bound) + " ms)");
  if (ran > bound) s.pacing = false;
}

// A place a send wrote takes what was sent only once the instrument held
// it there.
void CheckWritten(Session& s) {
  for (Session::Written& w : s.written) {
    if (!w.held && w.instrument() == w.sent) w.held = true;
    if (w.taken || w.editor() != w.sent) continue;
    w.taken = true;
    PROPERTY(s, kWritten, w.held,
             "the editor's " + w.key + " took what was written into it before the instrument held it");
  }
}

// The conversation is the one book of what is owed: an act that has ended
// (or never started) has no entry still waiting on it there.
void CheckBook(Session& s) {
  Application& app = *s.app;
  const Conversation& talk = app.Talk();
  const auto none = [&](const Asker& act, const std::string& name, std::uint64_t tag = Conversation::kEveryTag) {
    PROPERTY(s, kBook, talk.OwedTo(act, tag).empty(), name + " ended with an entry still waiting on it");
  };
  if (app.Transfer().Pending().Waiting() == kPendingNothing) none(app.Transfer().Pending(), "the act on the current item");
  for (int w = 0; w < kWaitKinds; ++w)
    if (!app.Waits().Waiting(static_cast<WaitFor>(w)))
      none(app.Waits(), "the wait " + std::to_string(w), static_cast<std::uint64_t>(w));
  if (!app.Transfer().Receive().Running()) none(app.Transfer().Receive(), "the receive run");
  if (!app.Transfer().Transmit().Running()) none(app.Transfer().Transmit(), "the Transmit");
  if (!app.Transfer().CombiWithPrograms().Running()) none(app.Transfer().CombiWithPrograms(), "the combination send");
  if (app.Sends().WaitingCount() == 0) none(app.Sends(), "every send into the memory");
}

// A write of several slots to a silent instrument runs while one of its
// items is held, or sent and owed its answer.
void CheckManySlots(Session& s) {
  if (!s.many.armed) return;
  const Conversation& talk = s.app->Talk();
  const bool running = std::any_of(talk.Entries().begin(), talk.Entries().end(), [&](const Conversation::Entry& e) {
    return (e.Held() || !(e.ActEnded() || e.Overdue())) && OfManySlots(s, e);
  });
  if (!running) {
    s.many.armed = false;
    return;
  }
  // Its rows on the wire, whatever else went out, and one deadline and late
  // time: 16 programs take 3.2 s on the wire, 118 take 23.7 s.
  const std::int64_t bound = s.many.rowsWire + s.many.wire + s.many.others + 2 * kAckTimeoutMs + 500;
  const std::int64_t ran = s.park.clock->NowMs() - s.many.start;
  PROPERTY(s, kNeed, ran <= bound,
           "a write of " + std::to_string(s.many.rows) + " slots to a silent instrument still waits " +
               std::to_string(ran) + " ms after its start (its rows take " + std::to_string(s.many.rowsWire) +
               " ms of wire, what else went out " + std::to_string(s.many.wire) +
               " ms; with a deadline and late time it should have ended by " + std::to_string(bound) + " ms)");
  if (ran > bound) s.many.armed = false;
}

void Observe(Session& s) {
  Application& app = *s.app;
  CheckPace(s);
  CheckManySlots(s);
  CheckWritten(s);
  CheckBook(s);
  // A stopped Transmit makes nothing more until it is started again.
  BulkTransmitter& tx = app.Transfer().Transmit();
  if (s.transmitStopped && !tx.Running())
    for (const Conversation::Entry& e : app.Talk().Entries())
      PROPERTY(s, kStops, e.By != &tx || e.Ticket <= s.transmitStopFloor,
               "the Transmit stopped by the user sent " + app.Talk().Named(e) + " after the stop");
  // The combination send's element waiting for its ACK.
  const CombiSend& combi = app.Transfer().CombiWithPrograms();
  if (s.combiSend && combi.Waiting()) {
    const std::uint64_t ticket = combi.Owed();
    if (!s.combiElements.count(ticket)) s.combiElements[ticket] = static_cast<int>(combi.Sending());
  }
}

// The acts running that wait for the instrument, by name, with the asker
// whose entries are theirs.
std::vector<std::pair<std::string, const Asker*>> Running(Session& s) {
  Application& app = *s.app;
  std::vector<std::pair<std::string, const Asker*>> out;
  if (app.Transfer().Pending().Waiting() != kPendingNothing)
    out.emplace_back("the act waiting for the current item", &app.Transfer().Pending());
  // (A wait is told apart from the others by its one entry.)
  for (int w = 0; w < kWaitKinds; ++w)
    if (app.Waits().Waiting(static_cast<WaitFor>(w)))
      out.emplace_back("the wait " + std::to_string(w) + " for #" +
                           std::to_string(WaitTicket(app, static_cast<WaitFor>(w))),
                       &app.Waits());
  if (app.Transfer().Receive().Running()) out.emplace_back("the receive run", &app.Transfer().Receive());
  // (A synchronised Transmit waits on each element as a wait.)
  if (app.Transfer().Transmit().Running()) {
    if (app.Waits().Waiting(WaitFor::BulkSend))
      out.emplace_back("the Transmit waiting on #" + std::to_string(WaitTicket(app, WaitFor::BulkSend)),
                       &app.Waits());
    else
      out.emplace_back("the Transmit", &app.Transfer().Transmit());
  }
  return out;
}

Bytes BuiltEdit(Application& app, bool programs) {
  return programs ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi();
}

// Whether the instrument holds a program (combination) named `name`: in a
// slot, or as its current item (the user's edit written or sent).
bool InstrumentHolds(const Session& s, bool programs, const std::string& name) {
  const test::InstrumentStandIn& in = *s.standIn;
  if (NameOf(programs ? in.CurrentProgram : in.CurrentCombi) == name) return true;
  for (int bank = 0; bank < (programs ? TritonImage::kProgramBanks : TritonImage::kCombiBanks); ++bank)
    for (int number = 0; number < TritonImage::kSlots; ++number) {
      const Bytes& record = programs ? in.Image.Program(bank, number) : in.Image.Combi(bank, number);
      if (record.empty()) break;
      if (NameOf(record) == name) return true;
    }
  return false;
}

// The edit the user made of the program (k 0) or combination (k 1) being
// edited, when it is the user's to keep: the editor holds it, the
// instrument does not ("": none).
std::string UserEdit(Session& s, int k) {
  const std::string& name = s.userEdit[k];
  if (name.empty() || NameOf(BuiltEdit(*s.app, k == 0)) != name || InstrumentHolds(s, k == 0, name)) return {};
  return name;
}

// The places the user changes, as the says name them.
std::string SlotKey(bool programs, int bank, int number) {
  return std::string(programs ? "program " : "combination ") + std::to_string(bank) + "/" + std::to_string(number);
}
std::string KitKey(int kit) { return "kit " + std::to_string(kit); }
std::string PatternKey(int at) { return "pattern " + std::to_string(at); }
constexpr const char* kGlobalKey = "global";
std::string EditKey(int k) { return k == 0 ? "edit program" : "edit combination"; }

// Whether a say still good covers `key` holding `held`: the act that asked
// runs (the receive run; the GET it was given for, not one asked since),
// and the place holds what it held when the user said it.
bool Said(const Session& s, const std::string& key, const Bytes& held) {
  Transfers& t = s.app->Transfer();
  for (const Session::Say& say : s.says) {
    if (say.key != key || say.held != held) continue;
    if (say.run ? t.Receive().Running()
                : t.Pending().ArmedCount() == say.armed &&
                      t.Pending().Waiting() == (key == EditKey(0) ? kPendingGetProgram : kPendingGetCombi))
      return true;
  }
  return false;
}

// What the user changed and is to keep before a message of the instrument
// is handed on: the edits, the slots, kits, user patterns and the global
// data; those a say covers as they hold now; the questions asked so far;
// whether a request sent and still in the record could take the message as
// its answer, and whether one of them is a slot's chosen in a bank window
// (its answer, even late, loads what it took: choosing another program
// drops the edit, as on the instrument).
struct EditsBefore {
  std::string edit[2];
  std::map<int, Bytes> patterns;
  std::map<std::tuple<bool, int, int>, Bytes> slots;
  std::map<int, Bytes> kits;
  std::optional<Bytes> global;
  std::set<std::string> said;
  int questions = 0;
  std::size_t saveAnswers = 0;
  std::uint64_t newest = 0;
  bool owned = true, selection = false;
};

EditsBefore SeeEdits(Session& s, const Bytes& message) {
  EditsBefore out;
  if (!Checks().On[kUnasked] && !Checks().On[kAsked]) return out;
  const Answer kind = AnswerIn(message).Kind;
  out.owned = out.selection = false;
  for (const Conversation::Entry& e : s.app->Talk().Entries()) {
    if (e.Held() || e.Expects.Kind != kind) continue;
    out.owned = true;
    if (s.selections.count(e.Ticket)) out.selection = true;
  }
  const auto said = [&](const std::string& key, const Bytes& held) {
    if (Said(s, key, held)) out.said.insert(key);
  };
  for (const int k : {0, 1}) {
    out.edit[k] = UserEdit(s, k);
    if (!out.edit[k].empty()) said(EditKey(k), out.edit[k]);
  }
  const TritonImage& image = s.app->Image();
  for (const auto& [pattern, held] : s.userPatterns)
    if (image.Pattern(pattern) == held && s.standIn->Image.Pattern(pattern) != held) {
      out.patterns[pattern] = held;
      said(PatternKey(pattern), held);
    }
  if (s.userGlobal && image.GlobalData() == *s.userGlobal && s.standIn->Image.GlobalData() != *s.userGlobal) {
    out.global = s.userGlobal;
    said(kGlobalKey, *s.userGlobal);
  }
  for (const auto& [slot, held] : s.userSlots) {
    const auto& [programs, bank, number] = slot;
    const TritonImage& in = s.standIn->Image;
    if ((programs ? image.Program(bank, number) : image.Combi(bank, number)) == held &&
        (programs ? in.Program(bank, number) : in.Combi(bank, number)) != held) {
      out.slots[slot] = held;
      said(SlotKey(programs, bank, number), held);
    }
  }
  for (const auto& [kit, held] : s.userKits)
    if (image.DrumKit(kit) == held && s.standIn->Image.DrumKit(kit) != held) {
      out.kits[kit] = held;
      said(KitKey(kit), held);
    }
  out.questions = s.prompts.Questions;
  out.saveAnswers = s.prompts.SaveAnswers.size();
  out.newest = Newest(s);
  return out;
}

// After a dump (`unasked`: one no request owns; `asked`: one a request
// took): what the user changed was replaced only after a question the user
// answered to load it (No, Load), or where a say covered it as it held;
// Cancel kept it; Yes (write the edit first) loaded nothing over it yet:
// the write it started is followed until the instrument answers it
// (YesAnswered).
void CheckEdits(Session& s, const EditsBefore& before, const Reply& r) {
  const Group g = before.owned ? kAsked : kUnasked;
  if (!Checks().On[g]) return;
  const std::string from =
      before.owned ? (r.ticket ? "the answer to " + r.answers + ", taken by a request"
                               : std::string("from the panel, taken by a request"))
      : r.ticket   ? "the answer to " + r.answers + ", past its late time"
                   : std::string("from the panel");
  const std::string dump = before.owned ? "a dump a request took (" + from + ")"
                                        : "a dump no request owns (" + from + ")";
  const bool asked = s.prompts.Questions != before.questions;
  const Answer kind = AnswerIn(r.message).Kind;
  for (const int k : {0, 1}) {
    const std::string& edit = before.edit[k];
    if (edit.empty() || kind != (k == 0 ? Answer::CurrentProgram : Answer::CurrentCombi)) continue;
    // (A slot chosen drops the edit, as on the instrument.)
    if (before.selection) continue;
    const char* item = k == 0 ? "program" : "combination";
    const std::string now = NameOf(BuiltEdit(*s.app, k == 0));
    const bool answered = s.prompts.SaveAnswers.size() > before.saveAnswers;
    if (!answered) {
      // Where the edit cannot be written (the editor's own mark, a MOSS
      // program over a regular bank) the question offers only "Load anyway"
      // or Cancel.
      if (asked) {
        PROPERTY(s, g, s.prompts.Answer || now == edit,
                 "Cancel to the question over " + dump + " did not keep the " + item + " being edited, \"" + edit +
                     "\": it holds \"" + now + "\"");
        continue;
      }
      PROPERTY(s, g, now == edit || before.said.count(EditKey(k)),
               dump + " replaced the " + item + " being edited, \"" + edit + "\" (changed by the user" +
                   (before.owned ? ", not as the say before the request covered it" : "") + "), with \"" + now +
                   "\", asking nothing");
      continue;
    }
    const SaveAnswer answer = s.prompts.SaveAnswers.back();
    if (answer == SaveAnswer::Discard) {
      const std::string came =
          r.message.size() > 7 ? NameOf(DecodeSysexData(std::string_view(r.message).substr(6, r.message.size() - 7)))
                               : std::string();
      PROPERTY(s, g, now == came,
               "No to the question over " + dump + " did not load it: the " + item + " being edited is \"" + now +
                   "\", not \"" + came + "\"");
      continue;
    }
    PROPERTY(s, g, now == edit,
             std::string(answer == SaveAnswer::Cancel ? "Cancel" : "Yes") + " to the question over " + dump +
                 " did not keep the " + item + " being edited, \"" + edit + "\": it holds \"" + now + "\"" +
                 (answer == SaveAnswer::Save ? " before the instrument took the write" : ""));
    if (answer != SaveAnswer::Save) continue;
    // The write Yes started: the first entry owed an ACK made since.
    s.yes = {};
    for (const Conversation::Entry& e : s.app->Talk().Entries())
      if (e.Ticket > before.newest && e.Expects.Kind == Answer::Ack) {
        s.yes = {true, k, edit, e.Ticket};
        break;
      }
  }
  const TritonImage& image = s.app->Image();
  // (A question over places is Load or Cancel.)
  const bool load = asked && s.prompts.Answer;
  // A place the user changed: a dump of another part leaves it; one of its
  // part asks before it replaces it (unless a say covers it as it holds),
  // and Cancel keeps it.
  const auto place = [&](bool kept, const std::string& which, bool itsPart, const std::string& key) {
    if (!itsPart) {
      PROPERTY(s, g, kept, dump + " changed " + which + ", changed by the user");
      return;
    }
    PROPERTY(s, g, asked || kept || before.said.count(key),
             dump + " replaced " + which + ", changed by the user" +
                 (before.owned ? " (not as the say before the request covered it)" : "") + ", asking nothing");
    PROPERTY(s, g, !asked || load || kept, "Cancel to the question over " + dump + " did not keep " + which);
  };
  for (const auto& [pattern, held] : before.patterns)
    place(image.Pattern(pattern) == held, "user pattern " + Digits3(pattern - s.app->Profile().FirstUserPattern),
          kind == Answer::Pattern || kind == Answer::AllPatterns, PatternKey(pattern));
  for (const auto& [slot, held] : before.slots) {
    const auto& [programs, bank, number] = slot;
    place((programs ? image.Program(bank, number) : image.Combi(bank, number)) == held,
          std::string(programs ? (IsMossBank(s.app->Profile(), bank) ? "MOSS program " : "program ")
                               : "combination ") +
              SlotName(s, programs, bank, number),
          kind == (programs ? Answer::ProgramData : Answer::CombiData), SlotKey(programs, bank, number));
  }
  for (const auto& [kit, held] : before.kits)
    place(image.DrumKit(kit) == held, "drum kit " + Digits3(kit), kind == Answer::DrumKit || kind == Answer::AllDrumKits,
          KitKey(kit));
  if (before.global)
    place(image.GlobalData() == *before.global, "the global data", kind == Answer::Global, kGlobalKey);
}

// The write a Yes started is answered (`refused`: ERR) or went unanswered:
// refused or unanswered, the edit is kept, nothing loaded over it.
void YesAnswered(Session& s, bool refused) {
  if (!s.yes.on) return;
  const Session::YesWrite yes = s.yes;
  s.yes = {};
  const std::string now = NameOf(BuiltEdit(*s.app, yes.k == 0));
  PROPERTY(s, kUnasked, now == yes.edit,
           std::string("Yes to the question over a dump no request owns started a write the instrument ") +
               (refused ? "refused" : "did not answer") + ", and the " + (yes.k == 0 ? "program" : "combination") +
               " being edited, \"" + yes.edit + "\", was not kept: it holds \"" + now + "\"");
}

// A write a Yes started that is no longer owed an answer went unanswered
// (its answer, had it come, was judged as it came).
void YesUnanswered(Session& s) {
  if (s.yes.on && !s.app->Talk().Waiting(s.yes.write)) YesAnswered(s, false);
}

// Hands the oldest reply to the program (lose: it never arrives). An
// instrument answers while its request keeps its place in the record, or
// never: one that has left was given up on; `late`: it answers past its
// request's late time all the same.
void Deliver(Session& s, bool lose, bool late = false) {
  if (s.replies.empty()) return;
  const Reply r = s.replies.front();
  s.replies.pop_front();
  Conversation& talk = s.app->Talk();
  talk.RunDue();
  if (lose && r.ticket != 0 && InRecord(s, r.ticket)) s.lost.insert(r.ticket);
  if (lose && Checks().Trace)
    std::fprintf(stderr, "%8lld   lost %02X for #%llu\n", static_cast<long long>(s.park.clock->NowMs()),
                 r.message.size() > 5 ? rec::Get(r.message, 5) : 0, static_cast<unsigned long long>(r.ticket));
  if (lose || (r.ticket != 0 && !late && !InRecord(s, r.ticket))) return;
  // (An instrument that answered is not the silent one a write is judged by.)
  s.many.armed = false;
  const std::set<std::uint64_t> before = Tickets(s);
  const std::deque<Conversation::Entry> snapshot = s.app->Talk().Entries();
  const bool ack = r.message.size() > 5 && rec::Get(r.message, 5) == 0x23;
  const bool err = r.message.size() > 5 && rec::Get(r.message, 5) == 0x24;
  if (err) s.refusals.insert(Core(r.ticket != 0 && s.names.count(r.ticket) ? s.names[r.ticket] : r.answers));
  if (ack && s.combiElements.count(r.ticket)) s.combiAcked.insert(s.combiElements[r.ticket]);
  const std::size_t said = s.prompts.Said.size();
  const std::vector<std::pair<std::string, const Asker*>> running = Running(s);
  if (Checks().Trace)
    std::fprintf(stderr, "%8lld   in  %02X for #%llu\n", static_cast<long long>(s.park.clock->NowMs()),
                 r.message.size() > 5 ? rec::Get(r.message, 5) : 0, static_cast<unsigned long long>(r.ticket));
  const EditsBefore edits = SeeEdits(s, r.message);
  // A current item a request took may load over the edit a Yes is for: the
  // write is no longer judged.
  const Answer came = AnswerIn(r.message).Kind;
  if (s.yes.on && edits.owned &&
      came == (s.yes.k == 0 ? Answer::CurrentProgram : Answer::CurrentCombi))
    s.yes = {};
  const bool yesWrite = s.yes.on && r.ticket == s.yes.write && (ack || err);
  if (yesWrite && ack) s.yes = {};
  s.app->Ports().OnInstrumentMessage(r.message);
  if (yesWrite && err) YesAnswered(s, true);
  CheckEdits(s, edits, r);
  Observe(s);
  const std::set<std::uint64_t> after = Tickets(s);
  if (r.ticket == 0) {
    // A panel's dump of the current item taken by a selection's entry, as
    // its answer would be.
    if (!r.item.empty())
      for (std::uint64_t t : before)
        if (!after.count(t) && s.selections.count(t)) s.selectionPanelDumps[t] = r.item;
    return;
  }
  const auto find = [&snapshot](std::uint64_t t) -> const Conversation::Entry* {
    for (const Conversation::Entry& e : snapshot)
      if (e.Ticket == t) return &e;
    return nullptr;
  };
  // An act waits on the entry.
  const auto live = [&find](std::uint64_t t) {
    const Conversation::Entry* e = find(t);
    return e && e->By != nullptr && !e->ActEnded() && !e->Overdue();
  };
  // Its act has ended.
  const auto ended = [&find](std::uint64_t t) {
    const Conversation::Entry* e = find(t);
    return e && e->By != nullptr && (e->ActEnded() || e->Overdue());
  };
  // An ended entry the same request was asked again beside gives that
  // request the first answer it takes: the two are one request's.
  const auto askedAgainBy = [&find](std::uint64_t t) {
    const Conversation::Entry* e = find(t);
    return e ? e->AskedAgainBy : 0;
  };
  const Conversation::Entry* own = find(r.ticket);
  const bool owed = own && !own->ActEnded() && !own->Overdue();
  // The answer's own entry took it, and no other entry that was there left;
  // but answers no act waits on (a selection's, a slider's, one whose act
  // has ended) may go to each other: nothing reacts to them.
  const bool refusedRequest = err && own && own->Expects.Kind != Answer::Ack;
  const bool nameless = AnswerIn(r.message).Number < 0;
  // The instrument answers in order: an ERR goes to the oldest entry sent
  // (an identity request aside), whether its act waits or has ended and it
  // is kept for its late answer. Still in the record when a later message's
  // ERR comes, and no answer of its own on the way, its answer will not
  // come (the instrument ignored a request, or it was lost).
  std::uint64_t oldestSent = 0;
  for (const Conversation::Entry& e : snapshot) {
    if (e.Held()) break;
    if (e.Expects.Kind == Answer::Identity) continue;
    oldestSent = e.Ticket;
    break;
  }
  const bool oldestUnanswered =
      err && oldestSent != 0 && oldestSent != r.ticket &&
      std::none_of(s.replies.begin(), s.replies.end(), [oldestSent](const Reply& q) { return q.ticket == oldestSent; });
  for (std::uint64_t t : before) {
    // (A held entry takes no answer: it leaves when its act ends unsent.)
    if (after.count(t) || t == r.ticket || askedAgainBy(t) == r.ticket || (find(t) && find(t)->Held())) continue;
    // An entry whose answer was lost takes this one, which names no
    // request, in its place: the answer's own request now has its answer
    // lost.
    if ((s.lost.count(t) && nameless) || (oldestUnanswered && t == oldestSent)) {
      s.lost.insert(r.ticket);
      continue;
    }
    PROPERTY(s, refusedRequest ? kWords : kAnswers, !live(t) && !live(r.ticket),
             refusedRequest ? "the ERR refusing " + s.names[r.ticket] + " was taken by the entry of " + s.names[t] +
                                  ", an act waiting on one of them"
                            : "the answer to " + s.names[r.ticket] + " (#" + std::to_string(r.ticket) +
                                  ") was taken by the entry of " + s.names[t] + " (#" + std::to_string(t) +
                                  "), an act waiting on one of them");
    PROPERTY(s, kEnded, !(ended(t) && owed),
             "the entry of an ended act (" + s.names[t] + ") took the answer owed to " + s.names[r.ticket]);
  }
  // (A refused request, ERR for the dump it asked for, is the refusal's
  // words' concern: its act hears of it by the entry that took it.)
  // The acts that ended: only the one whose entry took the answer.
  std::set<const Asker*> takers;
  std::set<std::string> taken;
  for (std::uint64_t t : before)
    if (!after.count(t))
      if (const Conversation::Entry* e = find(t)) {
        if (e->By != &s.app->Waits()) takers.insert(e->By);
        taken.insert("#" + std::to_string(t));
        // (The same request asked again beside it takes the first answer:
        // its act is the taker.)
        if (e->AskedAgainBy) {
          taken.insert("#" + std::to_string(e->AskedAgainBy));
          if (const Conversation::Entry* again = find(e->AskedAgainBy); again && again->By != &s.app->Waits())
            takers.insert(again->By);
        }
      }
  const std::vector<std::pair<std::string, const Asker*>> still = Running(s);
  for (const auto& act : running) {
    const std::string& name = act.first;
    const Asker* by = act.second;
    const bool ended = std::none_of(still.begin(), still.end(), [&name](const auto& a) { return a.first == name; });
    const std::size_t hash = name.rfind('#');
    const bool itsOwn = by == &s.app->Waits() && hash != std::string::npos ? taken.count(name.substr(hash)) > 0
                                                                          : takers.count(by) > 0;
    PROPERTY(s, kActs, !ended || itsOwn,
             "the answer to " + s.names[r.ticket] + " ended " + name + ", whose entry did not take it");
  }
  const bool besides = std::any_of(before.begin(), before.end(), [&](std::uint64_t t) {
    return !after.count(t) && askedAgainBy(t) == r.ticket;
  });
  PROPERTY(s, refusedRequest ? kWords : kAnswers,
           !after.count(r.ticket) || !live(r.ticket) || besides || (nameless && s.lost.count(r.ticket)),
           refusedRequest ? "the ERR refusing " + s.names[r.ticket] + " was not taken by its act's entry"
                          : std::string("an answer was not taken by its own act's entry"));
  if (err && live(r.ticket) && !after.count(r.ticket))
    for (std::size_t k = said; k < s.prompts.Said.size(); ++k)
      PROPERTY(s, kWords, s.prompts.Said[k].find("cannot be told") == std::string::npos,
               "an ERR its act's own entry took was said as one whose refused item cannot be told: \"" +
                   s.prompts.Said[k] + "\"");
}

// A dump sent from the instrument's panel: the current program or
// combination, or a program slot, as the stand-in would dump them; from 240
// on, of a place the user changed last of its kind (when there is one): a
// drum kit, a user pattern, the global data, a program or combination slot.
void PanelDump(Session& s, int which) {
  const ModelProfile& p = s.app->Profile();
  const Bytes& h = p.SysExHeader;
  Bytes request;
  std::string item;
  if (which >= 240) {
    switch (which % 4) {
      case 0: {
        const int kit = s.userKits.empty() ? 0 : s.userKits.rbegin()->first;
        request = sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, kit);
        break;
      }
      case 1: {
        const int user = s.userPatterns.empty() ? 0 : s.userPatterns.rbegin()->first - p.FirstUserPattern;
        request = sysex::DumpRequest(p, sysex::kRequestPattern, user / 128, user % 128);
        break;
      }
      case 2: request = sysex::DumpRequest(p, sysex::kRequestGlobal, 0, 0); break;
      default: {
        bool programs = true;
        int bank = 0, number = which % 128;
        for (const auto& [slot, held] : s.userSlots)
          if (std::get<1>(slot) < (std::get<0>(slot) ? p.ProgramBankCount : p.CombiBankCount))
            std::tie(programs, bank, number) = slot;
        request = h + rec::Of({programs ? 0x1C : 0x1D, 0x20 + bank, number, 0x00, 0xF7});
        break;
      }
    }
  } else {
    switch (which % 3) {
      case 0:
        request = h + rec::Of({0x10, 0x00, 0xF7});
        item = NameOf(s.standIn->CurrentProgram);
        break;
      case 1:
        request = h + rec::Of({0x19, 0x00, 0xF7});
        item = NameOf(s.standIn->CurrentCombi);
        break;
      default: request = h + rec::Of({0x1C, 0x20, which % 128, 0x00, 0xF7}); break;
    }
  }
  // (The panel sends the dump, whatever the instrument answers requests with.)
  const bool requestsToo = s.standIn->RequestsToo;
  s.standIn->RequestsToo = false;
  for (Bytes& reply : s.standIn->Feed(request)) s.replies.push_back({std::move(reply), 0, {}, item});
  s.standIn->RequestsToo = requestsToo;
}

// The held entries of an act the user stops (`by`, or the one entry
// `ticket`): none of them may go out after it.
void Stopping(Session& s, const Asker* by, std::uint64_t ticket = 0) {
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.Held() && (ticket ? e.Ticket == ticket : e.By == by)) s.stopped.insert(e.Ticket);
}

// `send` sends a program change of `number`: entered with the newest ticket
// issued before it, unless it went nowhere (neither out nor held).
void ProgramChange(Session& s, int number, const std::function<void()>& send) {
  SeeIssued(s);
  std::deque<std::uint64_t>& floors = s.programChanges[number];
  floors.push_back(s.newestIssued);
  const int out = s.programChangesOut;
  const std::size_t held = s.app->Talk().HeldCount();
  send();
  if (s.programChangesOut == out && s.app->Talk().HeldCount() == held && !floors.empty()) floors.pop_back();
}

// A click on a slot of the program or combination bank window.
void Select(Session& s, bool programs, int n) {
  Application& app = *s.app;
  const int bank = (n / 128) % Banks(s, programs), number = n % 128;
  s.selecting = std::tuple{programs, bank, number};
  ProgramChange(s, number, [&] {
    BankWindowModel(app, programs ? BankKind::Programs : BankKind::Combis).SendSelection(bank, number);
  });
  s.selecting.reset();
  const std::uint64_t ticket = app.Midi().Selections().Mark(programs);
  s.latest[programs ? 0 : 1] = {true, bank, number, ticket};
  if (ticket != 0) s.selections[ticket] = {programs, bank, number};
}

// Copy, Write (without and with the WRITE command) or the tool bar's SEND
// of the item being edited: none takes it as the selected slot's while the
// editor does not hold that slot's item, and a refusal names the slot.
void ActOnCurrent(Session& s, int n) {
  Application& app = *s.app;
  AppState& st = app.State();
  const bool programs = n % 2 == 0;
  const int road = (n / 2) % 4;
  const std::string notHeld = NotHeld(s, programs);
  const std::size_t said = s.prompts.Said.size();
  const std::uint64_t newest = Newest(s);
  const int bank = programs ? st.Edit.CurrentProgramBank : st.Edit.CurrentCombiBank;
  const int number = programs ? st.Edit.CurrentProgramNumber : st.Edit.CurrentCombiNumber;
  const std::string slot = SlotName(s, programs, bank, number);
  // The slot a Write stores into; the editor's slot a SEND puts the item in.
  const int writeBank = (n / 8) % Banks(s, programs), writeNumber = (n * 5) % 128;
  const int atBank = road == 3 ? bank : writeBank, atNumber = road == 3 ? number : writeNumber;
  const auto slotRecord = [&]() -> Bytes {
    if (atBank < 0 || atNumber < 0 || atNumber >= TritonImage::kSlots) return {};
    return programs ? app.Image().Program(atBank, atNumber) : app.Image().Combi(atBank, atNumber);
  };
  const Bytes slotBefore = slotRecord();
  bool took = false;
  std::string what;
  switch (road) {
    case 0:
      what = "Copy";
      took = programs ? CopyProgramToBuffer(app, {}, n % 8) : CopyCombiToBuffer(app, {}, n % 8);
      break;
    case 1:
    case 2:
      what = road == 1 ? "Write" : "Write with the WRITE command";
      app.Transfer().Write().WriteToTriton(programs, writeBank, writeNumber, road == 2);
      break;
    default:
      what = "SEND";
      if (programs) app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
      else app.Receive().Receivers().SendCurrentCombi("the combination being edited was sent");
      break;
  }
  // A dump of the item (to the instrument's edit buffer or a slot, sent or
  // held) or the item stored in the editor's slot takes it as the slot's; a
  // request asking for the slot's item again does not.
  took = took || slotRecord() != slotBefore;
  for (const Conversation::Entry& e : app.Talk().Entries())
    if (e.Ticket > newest && (e.Function == 0x40 || e.Function == 0x49 || e.Function == 0x4C || e.Function == 0x4D))
      took = true;
  Observe(s);
  if (notHeld.empty()) return;
  // A Write into another slot than the one selected takes the item as what
  // it is, not as the selected slot's (an edit the editor held before the
  // selection goes there).
  if ((road == 1 || road == 2) && (writeBank != bank || writeNumber != number)) return;
  PROPERTY(s, kSelection, !took, what + " took the editor's item as " + slot + "'s: " + notHeld);
  if (took) return;
  // Refused aloud (or asked again: a request went out), and where it says
  // the selection is why, naming the slot.
  bool asked = false;
  for (const Conversation::Entry& e : app.Talk().Entries())
    if (e.Ticket > newest && (e.Function == 0x10 || e.Function == 0x19)) asked = true;
  PROPERTY(s, kWords, asked || s.prompts.Said.size() > said,
           what + " was refused without a word while " + notHeld);
  for (std::size_t k = said; k < s.prompts.Said.size(); ++k)
    PROPERTY(s, kWords,
             s.prompts.Said[k].find("selected") == std::string::npos || s.prompts.Said[k].find(slot) != std::string::npos,
             what + "'s refusal does not name " + slot + ": \"" + s.prompts.Said[k] + "\"");
}

// Esc on a wait or an act waiting for the instrument, and the same request
// asked again: it does not wait behind the one the Esc abandoned.
void AskAgain(Session& s, int n) {
  Application& app = *s.app;
  Transfers& t = app.Transfer();
  const auto again = [&](auto ask) {
    const std::uint64_t newest = Newest(s);
    ask();
    for (const Conversation::Entry& e : app.Talk().Entries()) {
      if (e.Ticket <= newest || !e.Held()) continue;
      // What it waits behind: an earlier entry its answer could be taken by
      // that is not only an ended act's (one sent through ports since
      // changed is waited for: its answer may still come through the new
      // ones; so is one sent before a message that could change the answer,
      // whose older answer the new request must not take), or a message
      // held before it.
      bool behindOther = false;
      for (const Conversation::Entry& f : app.Talk().Entries())
        if (f.Ticket < e.Ticket &&
            ((f.Expects.Kind == e.Expects.Kind && (f.PortsChanged() || f.ChangesBefore != e.ChangesBefore ||
                                                    !(f.By && (f.ActEnded() || f.Overdue())))) ||
             (f.Held() && f.Ticket <= newest)))
          behindOther = true;
      PROPERTY(s, kAgain, behindOther,
               app.Talk().Named(e) + ", asked again after Esc, waits behind the request the Esc abandoned");
    }
  };
  switch (n % 4) {
    case 0:
      if (app.Waits().Waiting(WaitFor::Sequence)) {
        Stopping(s, nullptr, WaitTicket(app, WaitFor::Sequence));
        app.Waits().End(WaitFor::Sequence, "Esc was pressed");
      }
      again([&] { RequestSequenceData(app); });
      break;
    case 1:
      if (app.Waits().Waiting(WaitFor::Global)) {
        Stopping(s, nullptr, WaitTicket(app, WaitFor::Global));
        app.Waits().End(WaitFor::Global, "Esc was pressed");
      }
      again([&] { RequestGlobalData(app); });
      break;
    case 2:
      if (app.Waits().Waiting(WaitFor::DrumKit)) {
        Stopping(s, nullptr, WaitTicket(app, WaitFor::DrumKit));
        app.Waits().End(WaitFor::DrumKit, "Esc was pressed");
      }
      again([&] { t.DrumKitWindow().SendDatas("RDRM", 0); });
      break;
    default: {
      // The tool bar's GET of the current program or combination.
      const PendingReceive act = n % 8 < 4 ? kPendingGetProgram : kPendingGetCombi;
      const PendingReceive waiting = t.Pending().Waiting();
      if (waiting == kPendingGetProgram || waiting == kPendingGetCombi) {
        Stopping(s, &t.Pending());
        t.Pending().End("Esc was pressed");
      }
      again([&] {
        t.Pending().Ask(act, [&app, act] {
          app.Midi().RequestDump(act == kPendingGetCombi ? sysex::kRequestCurrentCombi : sysex::kRequestCurrentProgram,
                                 0, 0);
          return true;
        });
      });
      break;
    }
  }
}

// The entries of the parameter-list send's rows made since `newest`.
void ListRows(Session& s, std::uint64_t newest) {
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.Ticket > newest && e.Function == 0x41) s.listRows.insert(e.Ticket);
}

// The parameter-list send of the mode's edit (one group or all, synchronised
// or not), OK again over a running one, or Cancel.
void ListSend(Session& s, int n) {
  Application& app = *s.app;
  ListTransmit& w = app.Transfer().ListTransmitWindow();
  if (n % 8 == 7) {
    if (app.Lists().Running()) {
      // Synchronised, the row waiting for its ACK; not, every row still held.
      if (const std::uint64_t ticket = WaitTicket(app, WaitFor::ListSend); ticket != 0)
        Stopping(s, nullptr, ticket);
      for (const Conversation::Entry& e : app.Talk().Entries())
        if (e.Held() && s.listRows.count(e.Ticket)) s.stopped.insert(e.Ticket);
    }
    w.CancelClicked();
    return;
  }
  const bool over = app.Lists().Running();
  if (!over) {
    const ModelProfile& p = app.Profile();
    const int modes[] = {p.Modes.ProgramEdit, p.Modes.CombiEdit, p.Modes.Sequencer};
    app.State().Edit.CurrentMode = modes[n % 3];
  }
  const int choice = (n / 3) % 2 ? -1 : 0;
  w.SyncClicked(n % 2 == 1);
  w.ShowMe(choice, (n / 6) % 4);
  const std::uint64_t newest = Newest(s);
  w.OkClicked();
  ListRows(s, newest);
  if (over && app.Lists().Running())
    PROPERTY(s, kLists, w.TransmitAllMode == choice,
             "a list send started over a running one lost its group choice (" + std::to_string(choice) + " became " +
                 std::to_string(w.TransmitAllMode) + ")");
}

// A combination sent with the programs of its marked timbres (to its slot
// or as the current combination).
void CombiSend(Session& s, int n) {
  Application& app = *s.app;
  const ModelProfile& p = app.Profile();
  Bytes combi = MakeInitialCombi(p.ModelCode);
  auto point = [&](int timbre, int bank, int number) {
    const int at = p.Combi.TimbreStart(timbre + 1);
    if (at < 1 || static_cast<std::size_t>(at) >= combi.size()) return;
    combi[static_cast<std::size_t>(at - 1)] = static_cast<char>(number);
    combi[static_cast<std::size_t>(at)] = static_cast<char>(bank);
  };
  point(1, 0, n % 128);
  point(4, 1 % Banks(s, true), (n * 7) % 128);
  Triton_Combi_Class c(app.State());
  c.Initialize(combi);
  c.CombiBn = 0;
  c.CombiPr = (n * 3) % 128;
  std::array<bool, 8> flags{};
  flags[1] = n % 2 == 1;
  flags[4] = n % 4 >= 2;
  // (A send refused, one still running for instance, leaves what was seen
  // of the send before: its elements and ACKs are still the ones judged.)
  if (!StartCombiWithProgramsSend(app, c, flags, n % 8 >= 4)) return;
  // Sent as the current combination it is the user's own item put into the
  // editor: the editor holds it, not the slot selected before.
  if (n % 8 < 4) s.latest[1].Made = false;
  s.combiSend = true;
  s.combiElements.clear();
  s.combiAcked.clear();
}

// Whether a dump into the instrument's memory (a slot, a pattern, the
// global data) was made an entry since `newest`.
bool DumpSince(const Session& s, std::uint64_t newest) {
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.Ticket > newest && (e.Function == 0x4C || e.Function == 0x4D || e.Function == 0x69 || e.Function == 0x51))
      return true;
  return false;
}

// Follows the slot (programs or combinations) a send wrote `sent` into.
void FollowSlot(Session& s, bool programs, int bank, int number, const Bytes& sent) {
  Application& app = *s.app;
  test::InstrumentStandIn& standIn = *s.standIn;
  s.written.push_back({SlotName(s, programs, bank, number), sent,
                       [&app, programs, bank, number] {
                         return programs ? app.Image().Program(bank, number) : app.Image().Combi(bank, number);
                       },
                       [&standIn, programs, bank, number] {
                         return programs ? standIn.Image.Program(bank, number) : standIn.Image.Combi(bank, number);
                       }});
  CheckWritten(s);
}

// The sends into the instrument's memory: a library's write of one to three
// records into bank rows, an audition with auto-write into the current
// slot, the global data sent from a manager, a user pattern written from
// the pattern library or initialised.
void MemorySend(Session& s, int kind, int n) {
  Application& app = *s.app;
  const std::uint64_t newest = Newest(s);
  const bool programs = n % 2 == 0;
  const BankKind bankKind = programs ? BankKind::Programs : BankKind::Combis;
  const int banks = Banks(s, programs);
  const auto record = [&](int bank, int number) {
    return programs ? app.Image().Program(bank, number) : app.Image().Combi(bank, number);
  };
  switch (kind) {
    case 0: {
      // A library's "Write" of one to three entries (records of other
      // slots) into rows of a bank.
      const int count = 1 + (n / 2) % 3, bank = (n / 8) % banks, first = (n * 3) % (TritonImage::kSlots - count);
      std::vector<SlotWrite> writes;
      for (int i = 0; i < count; ++i) {
        const Bytes entry = record((bank + 1) % banks, (n * 7 + i * 13) % TritonImage::kSlots);
        if (entry.empty() || entry == record(bank, first + i)) continue;
        writes.push_back({entry, bank, first + i});
      }
      if (writes.empty()) return;
      WriteSlots(app, bankKind, writes, "the library's entries");
      if (!DumpSince(s, newest)) return;
      for (const SlotWrite& w : writes) FollowSlot(s, programs, w.Bank, w.Number, w.Record);
      return;
    }
    case 1: {
      // An audition with auto-write into the current slot.
      const int bank = (n / 4) % banks, number = (n * 5) % TritonImage::kSlots;
      const Bytes entry = record((bank + 2) % banks, (n * 11) % TritonImage::kSlots);
      if (entry.empty() || entry == record(bank, number)) return;
      std::string status;
      if (programs) {
        app.State().Edit.CurrentProgramBank = bank;
        app.State().Edit.CurrentProgramNumber = number;
        s.latest[0].Made = false;
        AuditionProgram(app, entry, true, &status);
      } else {
        app.State().Edit.CurrentCombiBank = bank;
        app.State().Edit.CurrentCombiNumber = number;
        s.latest[1].Made = false;
        AuditionCombi(app, entry, true, &status);
      }
      if (DumpSince(s, newest)) FollowSlot(s, programs, bank, number, entry);
      return;
    }
    case 2: {
      // "Send Global to Triton" from the Bank Manager or the PCG Manager.
      Bytes global = app.Image().GlobalData();
      if (global.size() < 32) return;
      global[16 + n % 16] = static_cast<char>((global[16 + n % 16] + 1 + n) & 0x7F);
      if (global == app.Image().GlobalData()) return;
      SendGlobalToEditor(app, global, true, "The global data of the file");
      if (!DumpSince(s, newest)) return;
      test::InstrumentStandIn& standIn = *s.standIn;
      s.written.push_back({"global data", global, [&app] { return app.Image().GlobalData(); },
                           [&standIn] { return standIn.Image.GlobalData(); }});
      CheckWritten(s);
      return;
    }
    default: {
      // A user pattern written from the pattern library, or initialised.
      const ModelProfile& p = app.Profile();
      const int user = n % 8;
      const Bytes pattern = n % 3 == 0 ? MakeInitialPattern()
                                       : test::InstrumentStandIn::NamedRecord("Fuzz " + std::to_string(n), 320, n);
      if (pattern == app.Patterns().UserPattern(user)) return;
      if (n % 3 == 0) {
        app.State().Edit.CurrentPattern = p.FirstUserPattern + user;
        app.Patterns().InitializePattern("a");
      } else {
        app.Patterns().WriteUserPattern(user, pattern);
      }
      if (!DumpSince(s, newest)) return;
      test::InstrumentStandIn& standIn = *s.standIn;
      const int absolute = p.FirstUserPattern + user;
      s.written.push_back({SendPlaceName(p, SendPlace::Pattern, 0, user), pattern,
                           [&app, user] { return app.Patterns().UserPattern(user); },
                           [&standIn, absolute] { return standIn.Image.Pattern(absolute); }});
      CheckWritten(s);
      return;
    }
  }
}

// The oldest answer, handed on once the entry it answers has left the
// record (past its late time) when no request sent could then take it as
// its own: a dump no request owns. Otherwise it is lost.
void DeliverLate(Session& s) {
  if (s.replies.empty()) return;
  const Reply r = s.replies.front();
  for (int guard = 0; guard < 8; ++guard) {
    const Conversation::Entry* e = EntryOf(s, r.ticket);
    if (!e || e->Held() || e->KeptOpen()) break;
    AdvanceTo(s.park, std::max(e->DropAt, s.park.clock->NowMs()) + 1);
  }
  const Answer kind = AnswerIn(r.message).Kind;
  bool takable = kind == Answer::None || kind == Answer::Ack || kind == Answer::Identity || InRecord(s, r.ticket);
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (!e.Held() && e.Expects.Kind == kind) takable = true;
  Deliver(s, takable, true);
}

// The user edits the program or combination being edited (its name, so
// that the edit is told apart from every record the instrument holds).
void EditName(Session& s, bool programs) {
  Application& app = *s.app;
  Bytes name = "EDITED " + std::to_string(s.nextEdit++ % 1000);
  name.resize(16, ' ');
  const std::string before = NameOf(BuiltEdit(app, programs));
  const std::string why = programs ? app.Program().PutName(name) : app.Combi().PutName(name);
  if (why.empty() && before != NameOf(name)) s.editedFrom[NameOf(name)] = before;
  if (why.empty()) s.userEdit[programs ? 0 : 1] = NameOf(name);
}

// The user changes a user pattern or the global data (through their
// models' roads), or (n from 16 on) a program, MOSS program or combination
// slot or a drum kit, renamed in the editor's image (a kit the editor does
// not hold yet is the instrument's, renamed): a place no longer as the
// instrument sent it.
void EditPlace(Session& s, int n) {
  Application& app = *s.app;
  const ModelProfile& p = app.Profile();
  // (Each change of a place makes it hold something new: a place changed
  // again after a say no longer holds what was said for.)
  const char again = static_cast<char>('0' + s.placeEdits++ % 10);
  const auto renamed = [n, again](Bytes record) {
    if (record.size() >= 16) {
      record.replace(0, 7, "EDITED ");
      record[7] = static_cast<char>('A' + n % 26);
      record[8] = again;
    }
    return record;
  };
  if (n >= 16 && n % 2 == 0) {
    const bool programs = (n / 2) % 2 == 0;
    const int bank = programs && (n / 4) % 2 == 1 && IsMossBank(p, kMossBank) ? kMossBank : 0;
    const int number = n % TritonImage::kSlots;
    const Bytes held = programs ? app.Image().Program(bank, number) : app.Image().Combi(bank, number);
    if (held.size() < 16) return;
    Bytes record = renamed(held);
    const std::string why = programs ? app.Image().PutProgramSlots(bank, {{number, record}})
                                     : app.Image().PutCombiSlots(bank, {{number, record}});
    if (why.empty()) s.userSlots[{programs, bank, number}] = std::move(record);
    return;
  }
  if (n >= 16) {
    const int kit = n % (p.LastUserDrumKit + 1);
    Bytes record = app.Image().DrumKit(kit);
    if (record.size() < 16) record = s.standIn->Image.DrumKit(kit);
    if (record.size() < 16) return;
    record = renamed(std::move(record));
    if (app.Image().PutDrumKit(kit, record).empty()) s.userKits[kit] = std::move(record);
    return;
  }
  switch (n % 2) {
    case 0: {
      const int user = n % (p.LastUserPattern + 1);
      Bytes pattern = app.Image().Pattern(p.FirstUserPattern + user);
      if (pattern.size() < 16) return;
      pattern.replace(0, 7, "EDITED ");
      pattern[7] = static_cast<char>('A' + n % 26);
      pattern[8] = again;
      if (app.Patterns().PutUserPattern(user, pattern).empty())
        s.userPatterns[p.FirstUserPattern + user] = std::move(pattern);
      break;
    }
    default: {
      Bytes global = app.Image().GlobalData();
      if (global.size() < 4) return;
      global[global.size() - 1 - static_cast<std::size_t>(again - '0') % 4] ^= 1;
      if (app.Image().PutGlobal(global).empty()) s.userGlobal = std::move(global);
      break;
    }
  }
}

// A library's write of many rows into a bank, the instrument made silent
// first: judged (need) when nothing is held and nothing kept open, its time
// counted from when the entries before it have left the record.
void ManySlotWrite(Session& s, int n) {
  Application& app = *s.app;
  static constexpr int kRows[] = {2, 3, 5, 8, 16, 16, 40, 118};
  const bool programs = n % 2 == 0;
  const int rows = std::min(kRows[(n / 2) % 8], 240 - s.manyRows), banks = Banks(s, programs);
  if (rows < 2) return;
  s.manyRows += rows;
  const int bank = (n / 16) % banks, first = (n * 3) % (TritonImage::kSlots - rows + 1);
  const auto record = [&](int b, int number) {
    return programs ? app.Image().Program(b, number) : app.Image().Combi(b, number);
  };
  std::vector<SlotWrite> writes;
  for (int i = 0; i < rows; ++i) {
    const Bytes entry = record((bank + 1) % banks, (n * 7 + i * 13 + (banks == 1 ? 64 : 0)) % TritonImage::kSlots);
    if (entry.empty() || entry == record(bank, first + i)) continue;
    writes.push_back({entry, bank, first + i});
  }
  if (writes.empty()) return;
  s.standIn->AnswerWith = test::InstrumentStandIn::Answer::Silent;
  const Conversation& talk = app.Talk();
  Session::ManySlots many;
  many.armed = !s.many.armed && talk.HeldCount() == 0;
  many.start = s.park.clock->NowMs();
  for (const Conversation::Entry& e : talk.Entries()) {
    if (e.KeptOpen()) many.armed = false;
    many.start = std::max(many.start, e.DropAt);
  }
  many.rows = writes.size();
  many.newest = Newest(s);
  for (const SlotWrite& w : writes) {
    many.names.insert((programs ? "program " : "combination ") + SlotName(s, programs, w.Bank, w.Number));
    many.rowsWire += WireMs((programs ? sysex::ProgramBankSlotDump(app.Profile(), w.Record, w.Bank, w.Number)
                                      : sysex::CombiBankSlotDump(app.Profile(), w.Record, w.Bank, w.Number))
                                .size());
  }
  if (many.armed) s.many = many;
  WriteSlots(app, programs ? BankKind::Programs : BankKind::Combis, writes,
             "the " + std::to_string(writes.size()) + " rows");
  if (!DumpSince(s, many.newest)) {
    if (many.armed) s.many.armed = false;
    return;
  }
  for (const SlotWrite& w : writes) FollowSlot(s, programs, w.Bank, w.Number, w.Record);
}

// The says a receive run's Start gives (`kind`, its sysex bank or all):
// each place the user changed among those it receives, as it holds now.
std::vector<Session::Say> RunSays(Session& s, int kind, int bank, bool allBanks) {
  const bool everything = kind == kReceiveEverything;
  std::vector<Session::Say> says;
  const EditsBefore now = SeeEdits(s, Bytes());
  for (const auto& [slot, held] : now.slots) {
    const auto& [programs, at, number] = slot;
    if (everything || (kind == (programs ? kReceiveProgramBanks : kReceiveCombiBanks) && (allBanks || at == bank)))
      says.push_back({SlotKey(programs, at, number), held, true});
  }
  for (const auto& [kit, held] : now.kits)
    if (everything || kind == kReceiveDrumKits) says.push_back({KitKey(kit), held, true});
  for (const auto& [pattern, held] : now.patterns)
    if (everything || kind == kReceivePatterns) says.push_back({PatternKey(pattern), held, true});
  if (now.global && everything) says.push_back({kGlobalKey, *now.global, true});
  return says;
}

// The tool bar's GET of the current program or combination as the program
// asks it: an edit not written is asked for first (Yes writes it, and the
// request goes once the instrument took it; No asks now, the user's say
// for the edit as it is given with the request; Cancel asks nothing).
void GetAsked(Session& s, bool programs) {
  Application& app = *s.app;
  PendingAct& pending = app.Transfer().Pending();
  const PendingReceive act = programs ? kPendingGetProgram : kPendingGetCombi;
  const std::string edit = UserEdit(s, programs ? 0 : 1);
  const int armed = pending.ArmedCount();
  const std::size_t answers = s.prompts.SaveAnswers.size();
  const bool now = AskOverEditBuffer(app, programs, "GET does not ask for the current item",
                                     [&app, act](auto say) {
                                       app.Transfer().Pending().Ask(
                                           act,
                                           [&app, act] {
                                             app.Midi().RequestDump(act == kPendingGetCombi
                                                                        ? sysex::kRequestCurrentCombi
                                                                        : sysex::kRequestCurrentProgram,
                                                                    0, 0);
                                             return true;
                                           },
                                           std::move(say));
                                     });
  if (edit.empty()) return;
  // No: asked now, with the say. Yes: the edit is written first, and the
  // request that goes once the instrument took it replaces the edit as it
  // was (whatever then becomes of the slot it was written into).
  if (now && pending.ArmedCount() == armed + 1 && pending.Waiting() == act)
    s.says.push_back({EditKey(programs ? 0 : 1), Bytes(edit), false, armed + 1});
  else if (!now && s.prompts.SaveAnswers.size() > answers && s.prompts.SaveAnswers.back() == SaveAnswer::Save)
    s.says.push_back({EditKey(programs ? 0 : 1), Bytes(edit), false, armed + 1});
}

void Step(Session& s, int what, int n) {
  Application& app = *s.app;
  Transfers& t = app.Transfer();
  s.prompts.Said.clear();
  if (Checks().Trace)
    std::fprintf(stderr, "%8lld step %d %d\n", static_cast<long long>(s.park.clock->NowMs()),
                 what < 240 ? what % 24 : what < 250 ? 24 + (what - 240) : 34 + (what - 250), n);
  // The first 24 kinds of step keep the numbers the kept inputs were made
  // with; the bytes from 240 on are the later ones.
  const int kind = what < 240 ? what % 24 : what < 250 ? 24 + (what - 240) : 34 + (what - 250);
  // The entries of another send into the memory started while a write of
  // many slots is judged are not that write's.
  const bool startsSends = kind == 27 || kind == 30 || (kind >= 34 && kind != 35);
  const bool judged = s.many.armed;
  const std::uint64_t before = Newest(s);
  // A step that could change the edit a Yes is for (anything but the
  // instrument's answers, time, how it answers and the next answer): the
  // write it started is no longer judged.
  if (!(kind <= 5 || kind == 16 || kind == 33 || (kind == 35 && n % 2 == 1))) s.yes = {};
  switch (kind) {
    case 0:
    case 1:
    case 2: Deliver(s, false); break;
    case 3: Deliver(s, n % 4 == 0); break;
    case 4: AdvanceTo(s.park, s.park.clock->NowMs() + 50 * (n + 1)); break;
    case 5: AdvanceTo(s.park, s.park.clock->NowMs() + 400 * (n + 1)); break;
    case 6: {
      // A selection by its raw messages: bank select, program change,
      // request (the slot selected is no longer a bank window's).
      const int bank = n % 5, number = s.nextProgramNumber++ % 128;
      app.State().Edit.CurrentProgramBank = bank;
      app.State().Edit.CurrentProgramNumber = number;
      s.latest[0].Made = false;
      app.Midi().SendShortMessage(0xB0, 0, 0);
      app.Midi().SendShortMessage(0xB0, 32, bank);
      ProgramChange(s, number, [&] { app.Midi().SendShortMessage(0xC0, number, 0); });
      app.Midi().RequestDump(sysex::kRequestCurrentProgram, bank, number, "a slot was selected");
      break;
    }
    case 7: {
      // From 240 on: the tool bar's GET as the program asks it, after the
      // edit's question (its say given with the request).
      if (n >= 240) {
        GetAsked(s, n % 2 == 0);
        break;
      }
      // Copy Program (MOSS), or the tool bar's GET: the current program or
      // combination asked for.
      static constexpr PendingReceive kActs[] = {kPendingMossCopy, kPendingGetProgram, kPendingGetCombi};
      const PendingReceive act = kActs[n % 3];
      t.Pending().Ask(act, [&app, act] {
        app.Midi().RequestDump(act == kPendingGetCombi ? sysex::kRequestCurrentCombi : sysex::kRequestCurrentProgram,
                               0, 0);
        return true;
      });
      break;
    }
    case 8: t.Write().WriteToTriton(true, n % 4, n % 128, true); break;
    case 9: t.DrumKitWindow().SendDatas("RDRM", 0); break;
    case 10: RequestUserPattern(app, n % 16); break;
    case 11: RequestGlobalData(app); break;
    case 12: RequestSequenceData(app); break;
    case 13:
      // Poll Triton, or the TEST once a poll has named the instrument.
      if (n % 2) t.MidiSetup().TestClicked();
      else t.MidiSetup().PollClicked();
      break;
    case 14: app.Midi().SendProgramParameter(app.Profile().Modes.ProgramEdit, 0, n % 8, n % 100); break;
    case 15: app.Midi().SendProgramBankSlot(app.Image().Program(0, n % 128), 0, n % 128, true); break;
    case 16:
      // How the instrument answers from now on: ACK, ERR or nothing, for
      // the requests too from 3 on.
      s.standIn->AnswerWith = static_cast<test::InstrumentStandIn::Answer>(n % 3);
      s.standIn->RequestsToo = n % 6 >= 3;
      break;
    case 17: PanelDump(s, n); break;
    case 18: {
      BulkTransmitter& tx = t.Transmit();
      if (tx.Running()) {
        // The user's Stop.
        Stopping(s, &tx);
        s.transmitStopFloor = Newest(s);
        s.transmitStopped = true;
        s.pacing = false;
        tx.Stop();
        break;
      }
      tx.TransmitKind = n % 2 ? kTransmitProgramBank : kTransmitDrumKits;
      tx.Number = 0;
      const bool sync = n % 4 < 2;
      s.transmitStopped = false;
      tx.Start(sync);
      if (tx.Running() && !sync) {
        s.pacing = true;
        s.paceStart = s.park.clock->NowMs();
        s.paceSeen.clear();
        for (const Conversation::Entry& e : app.Talk().Entries())
          if (e.By != &tx && !e.Held()) {
            s.paceStart = std::max(s.paceStart, e.SentAt + OthersHold(e));
            s.paceSeen.insert(e.Ticket);
          }
        s.paceElements = std::max(1, tx.ProgressMax);
        s.paceInterval = tx.IntervalFor(n % 2 ? 0x4C : 0x52);
        s.paceWire = 0;
        s.paceOthers = 0;
        for (const Conversation::Entry& e : app.Talk().Entries())
          if (e.By == &tx && !e.Held()) s.paceWire = std::max(s.paceWire, WireMs(e.Expects.Bytes));
      }
      break;
    }
    case 19: {
      // Receive runs of every kind, one at a time or whole.
      static constexpr int kKinds[] = {28, 29, 269, 308, 35};
      ReceiveRun& run = t.Receive();
      run.SmallDumps = n % 2 == 1;
      run.Choose(kKinds[(n / 2) % 5], (n / 10) % 2, n % 3 == 0);
      const std::uint64_t newest = Newest(s);
      const std::vector<Session::Say> says = RunSays(s, kKinds[(n / 2) % 5], (n / 10) % 2, n % 3 == 0);
      run.StartButton();
      // A run started (its first request made) carries the one say of its
      // Start for the places as they were.
      for (const Conversation::Entry& e : app.Talk().Entries())
        if (e.Ticket > newest && e.By == &run) {
          std::erase_if(s.says, [](const Session::Say& say) { return say.run; });
          s.says.insert(s.says.end(), says.begin(), says.end());
          break;
        }
      break;
    }
    case 20:
      Stopping(s, &t.Receive());
      t.Receive().StopButton();
      break;
    case 21:
      // The user ends a wait (Esc on its window).
      for (int w = 0; w < kWaitKinds; ++w)
        if (app.Waits().Waiting(static_cast<WaitFor>(w)) && n % kWaitKinds == w) {
          Stopping(s, nullptr, WaitTicket(app, static_cast<WaitFor>(w)));
          app.Waits().End(static_cast<WaitFor>(w), "the window was closed");
        }
      break;
    case 22: {
      // The MIDI set-up: Disable, then Enable (the ports are opened anew).
      t.MidiSetup().DisableClicked();
      t.MidiSetup().EnableClicked();
      // What was held through the old ports is not sent.
      s.programChanges.clear();
      CheckStore(s, true);
      break;
    }
    case 23: app.Midi().SendShortMessage(0x90, 60, n % 128); break;
    // A click on a program or combination slot in its bank window.
    case 24:
    case 25: Select(s, true, n + 256 * (what - 240)); break;
    case 26: Select(s, false, n + 256 * (what - 240)); break;
    case 27: ActOnCurrent(s, n); break;
    case 28: AskAgain(s, n); break;
    case 29: ListSend(s, n); break;
    case 30: {
      // A drag exchange of two slots of a bank window.
      const bool programs = n % 2 == 0;
      const int sb = (n / 2) % Banks(s, programs), sn = n % 128, tb = (n / 4) % Banks(s, programs),
                tn = (n * 11 + 1) % 128;
      s.unjudged.insert({programs, sb, sn});
      s.unjudged.insert({programs, tb, tn});
      const std::uint64_t newest = Newest(s);
      BankWindowModel(app, programs ? BankKind::Programs : BankKind::Combis).ExchangeSlots(sb, sn, tb, tn);
      if (!DumpSince(s, newest)) break;
      test::InstrumentStandIn& standIn = *s.standIn;
      for (const auto& [bank, number] : {std::pair{sb, sn}, std::pair{tb, tn}})
        s.kept.push_back({SlotName(s, programs, bank, number), [&app, &standIn, programs, bank = bank, number = number] {
                            return programs ? app.Image().Program(bank, number) == standIn.Image.Program(bank, number)
                                            : app.Image().Combi(bank, number) == standIn.Image.Combi(bank, number);
                          }});
      break;
    }
    case 31: CombiSend(s, n); break;
    case 32: app.Modes().SelectMode(n % 3); break;
    case 33:
      // The answer to the next question (the combination send's ACK
      // time-out asks whether to go on; a question over an edit is
      // answered Yes, Cancel or No).
      s.prompts.Answer = n % 2 == 0;
      s.prompts.SaveWith = n % 2 == 0 ? SaveAnswer::Save : n % 4 == 1 ? SaveAnswer::Cancel : SaveAnswer::Discard;
      break;
    case 34: MemorySend(s, 0, n); break;
    case 35:
      // An edit of the item being edited, or the oldest answer past its late time.
      if (n % 8 == 6) EditPlace(s, n / 8);
      else if (n % 2 == 0) EditName(s, n % 4 == 0);
      else DeliverLate(s);
      break;
    case 36: MemorySend(s, 1, n); break;
    case 37: MemorySend(s, 2, n); break;
    case 38: MemorySend(s, 3, n); break;
    case 39: ManySlotWrite(s, n); break;
  }
  if (startsSends && judged && s.many.armed) s.many.notItsOwn.emplace_back(before, Newest(s));
  YesUnanswered(s);
  Observe(s);
  CheckSelectionMarks(s);
  CheckStore(s);
}

// Answers everything the instrument will and moves past every deadline,
// until nothing is left to come.
void Settle(Session& s) {
  s.prompts.Answer = true;
  s.prompts.SaveWith = SaveAnswer::Save;
  for (int round = 0; round < 64; ++round) {
    while (!s.replies.empty()) Deliver(s, false);
    std::int64_t latest = s.park.clock->NowMs();
    for (const Conversation::Entry& e : s.app->Talk().Entries()) latest = std::max(latest, e.Held() ? latest : e.DropAt);
    AdvanceTo(s.park, latest + 30000);
    YesUnanswered(s);
    // The sequencer data's wait goes on past its deadline (their length is
    // not known before they come) until the user's Esc.
    if (s.replies.empty() && s.app->Waits().Waiting(WaitFor::Sequence))
      s.app->Waits().End(WaitFor::Sequence, "Esc was pressed");
    if (s.replies.empty() && s.app->Talk().Entries().empty() && s.app->Talk().HeldCount() == 0) break;
  }
}

// The editor starts with the instrument's data, as after Receive All Data:
// its program and combination banks and global data (so that a Transmit has
// something to send, and a slot's name tells where it came from).
void HoldWhatTheInstrumentHolds(Session& s) {
  const TritonImage& from = s.standIn->Image;
  TritonImage& to = s.app->Image();
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    if (from.Program(bank, 0).empty()) continue;
    std::vector<Bytes> records;
    for (int number = 0; number < TritonImage::kSlots; ++number) records.push_back(from.Program(bank, number));
    to.PutProgramBank(bank, std::move(records));
  }
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank) {
    if (from.Combi(bank, 0).empty()) continue;
    std::vector<Bytes> records;
    for (int number = 0; number < TritonImage::kSlots; ++number) records.push_back(from.Combi(bank, number));
    to.PutCombiBank(bank, std::move(records));
  }
  // (Not its drum kits: a Transmit of the kits saves the kits' store file
  // once per kit sent, a whole second per run. The kits it sends then are
  // the editor's own.)
  to.PutGlobal(from.GlobalData());
  std::vector<Bytes> patterns;
  const ModelProfile& p = s.app->Profile();
  for (int n = 0; n <= p.LastUserPattern; ++n) patterns.push_back(from.Pattern(p.FirstUserPattern + n));
  to.PutPatterns(std::move(patterns));
  // None of it is changed yet, as after the working store is read.
  to.SettleAll();
  // The editors hold the initial program and combination, as at start-up.
  s.app->Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(s.app->Profile().ModelCode, 0));
  s.app->Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(s.app->Profile().ModelCode));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Below(fuzz::kModels);
  fuzz::ClearScratchFolder();
  Session s;
  auto clock = std::make_unique<ManualClock>();
  s.park.clock = clock.get();
  TimerPark* park = &s.park;
  s.app = std::make_unique<Application>(
      fuzz::ScratchFolder(), [park] { return std::unique_ptr<Timer>(std::make_unique<ClockedTimer>(*park)); },
      &s.prompts, std::move(clock));
  Application& app = *s.app;
  app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
  s.standIn = std::make_unique<test::InstrumentStandIn>(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model),
                                                        app.State().Config.GlobalChannel);
  // What it refuses, it does not take.
  s.standIn->RefusalKeeps = true;
  RecordHistory(s, true);
  RecordHistory(s, false);
  HoldWhatTheInstrumentHolds(s);
  s.system.OnSend = [&s](const Bytes& m) { OnSend(s, m); };
  s.prompts.OnSaid = [&s](const std::string& text) { SaidWords(s, text); };
  s.park.BeforeFire = [&s](const Timer&) { s.listFloor = Newest(s); };
  s.park.AfterFire = [&s](const Timer& fired) {
    if (&fired == &s.app->Transfer().ListTransmitWindow().Timer1()) ListRows(s, s.listFloor);
    Observe(s);
  };
  app.Ports().Attach(&s.system);
  app.RunFlags().OfflineMode = false;
  app.Ports().OpenMidiPorts();

  // A bounded number of steps: the instrument's own files are replayed too.
  for (int k = 0; k < 400 && !in.Empty(); ++k) {
    const int what = in.Byte();
    Step(s, what, in.Byte());
  }
  Settle(s);
  CheckSelectionMarks(s);
  CheckStore(s);
  // A place that did not take what was written into it was named.
  CheckWritten(s);
  for (const Session::Written& w : s.written)
    PROPERTY(s, kWritten, w.taken || w.said,
             "the editor's " + w.key + " did not take what was written into it, and no word said so");
  for (const Session::Kept& k : s.kept)
    PROPERTY(s, kWritten, k.same() || k.said,
             "the editor's " + k.key + " differs from the instrument's after an exchange, and no word said so");

  const Conversation& talk = app.Talk();
  PROPERTY(s, kSettled, talk.Entries().empty(), "an entry stayed in the record past every deadline");
  PROPERTY(s, kSettled, talk.HeldCount() == 0, "a message is still held past every deadline");
  const InstrumentWaits& waits = app.Waits();
  for (int w = 0; w < kWaitKinds; ++w)
    PROPERTY(s, kSettled, !waits.Waiting(static_cast<WaitFor>(w)), "a wait still waits: " + std::to_string(w));
  PROPERTY(s, kSettled, waits.StartedCount() == waits.AnsweredCount() + waits.SaidCount() + waits.DroppedCount(),
           "a wait started did not end once");
  PendingAct& pending = app.Transfer().Pending();
  PROPERTY(s, kSettled, pending.Waiting() == kPendingNothing, "an act still waits for the current item");
  PROPERTY(s, kSettled, pending.ArmedCount() == pending.CompletedCount() + pending.SaidCount(),
           "an act waiting for the current item did not end once");
  PROPERTY(s, kSettled, !app.Transfer().Receive().Running(), "a receive run still waits");
  PROPERTY(s, kSettled, !app.Transfer().Transmit().Running() || app.Transfer().Transmit().Queue().empty(),
           "a Transmit still runs");
  // Only what the instrument acknowledged counts as written.
  if (s.combiSend)
    for (std::size_t k = 0; k < app.Transfer().CombiWithPrograms().Written().size(); ++k)
      PROPERTY(s, kCombiSend, !app.Transfer().CombiWithPrograms().Written()[k] || s.combiAcked.count(static_cast<int>(k)),
               "the combination send counts element " + std::to_string(k) +
                   " as written though the instrument did not acknowledge it");
  app.Ports().Attach(nullptr);
  s.park.AfterFire = nullptr;
  s.prompts.OnSaid = nullptr;
  return 0;
}
