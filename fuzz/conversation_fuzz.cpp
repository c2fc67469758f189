// The conversation with the instrument: the acts of every kind ask it things
// (selections, Copy Program, the Write with the WRITE command, the kit,
// pattern, global and sequence requests, the receive runs, the Transmit
// paced and synchronised, the poll, slot sends and parameter changes, port
// changes), and a stand-in instrument answers what it was asked, in the order
// asked, after delays the input chooses, or refuses (ERR), stays silent, or
// loses an answer; now and then it sends a dump from its own panel. What must
// hold whatever happens:
// - every answer is taken by the request it answers, or by none (an answer
//   comes only while its request still keeps its place in the record);
// - what goes out keeps the order the program sent it in: nothing overtakes
//   a message held before it;
// - every wait started ends once, answered, said or dropped by its own road;
// - once the instrument has answered all it will and the clock is past every
//   deadline, nothing waits: the record is empty, nothing is held, no wait,
//   pending act, receive run or Transmit is still running.
//
// Input: the first byte chooses the model; each later byte pair is one step
// (what happens, and a number for it).
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/conversation.h"
#include "app/instrument_waits.h"
#include "fuzz_support.h"
#include "midi/bulk_transmitter.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/pending_act.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/write_to_triton.h"
#include "support/instrument_standin.h"

namespace {

using namespace pel;

// Timers that fire on the fuzz target's clock: each runs out at its start
// plus its interval; Advance fires them in time order.
class ClockedTimer;
struct TimerPark {
  ManualClock* clock = nullptr;
  std::set<ClockedTimer*> timers;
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
    next->Fire();
  }
  if (until > park.clock->NowMs()) park.clock->Advance(until - park.clock->NowMs());
}

// A reply of the stand-in with the ticket of the request it answers (0: the
// message answered was owed nothing, or it came from the panel).
struct Reply {
  Bytes message;
  std::uint64_t ticket = 0;
};

struct Session {
  TimerPark park;
  fuzz::CountingPrompts prompts;
  std::unique_ptr<Application> app;
  std::unique_ptr<test::InstrumentStandIn> standIn;
  fuzz::FakeMidiSystem system;
  std::deque<Reply> replies;
  std::set<std::uint64_t> emitted;
  std::uint64_t lastEmitted = 0;
  // The newest ticket issued, as last seen, and for each program change
  // sent and not yet gone out, the newest ticket issued before it.
  std::uint64_t newestIssued = 0;
  // (Program changes are told apart by their numbers, given in turn.)
  std::map<int, std::uint64_t> programChanges;
  int nextProgramNumber = 0;
  // The newest ticket issued before the last program change that went out.
  std::uint64_t programChangeFloor = 0;
};

void SeeIssued(Session& s) {
  for (const Conversation::Entry& e : s.app->Talk().Entries()) s.newestIssued = std::max(s.newestIssued, e.Ticket);
}

// The entry of the conversation whose message is going out now: the newest
// sent entry not seen going out before.
std::uint64_t NewlyEmitted(Session& s) {
  std::uint64_t ticket = 0;
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (!e.Held && !s.emitted.count(e.Ticket)) ticket = std::max(ticket, e.Ticket);
  return ticket;
}

void OnSend(Session& s, const Bytes& message) {
  if (message.empty()) return;
  const bool sysex = static_cast<unsigned char>(message[0]) == 0xF0;
  std::uint64_t ticket = 0;
  if (sysex && OwedFor(s.app->Profile(), message).Kind != Answer::None) {
    ticket = NewlyEmitted(s);
    // Every message owed an answer goes out as an entry of the record (a
    // request whose act ended while it was held is not sent at all).
    PEL_FUZZ_CHECK_SAID(ticket != 0, "a message owed an answer went out with no entry (function " + std::to_string(rec::Get(message, 5)) + ")");
    // Owed messages leave in the order they were sent.
    PEL_FUZZ_CHECK(ticket > s.lastEmitted);
    // ... and none sent before a program change goes out after it.
    PEL_FUZZ_CHECK_SAID(ticket > s.programChangeFloor, "a message went out after a program change sent after it");
    s.lastEmitted = ticket;
    s.emitted.insert(ticket);
    s.newestIssued = std::max(s.newestIssued, ticket);
  }
  const auto pc = message.size() == 2 && (static_cast<unsigned char>(message[0]) & 0xF0) == 0xC0
                      ? s.programChanges.find(static_cast<unsigned char>(message[1]))
                      : s.programChanges.end();
  if (pc != s.programChanges.end()) {
    const std::uint64_t floor = pc->second;
    s.programChanges.erase(pc);
    // Nothing sent after the program change went out before it.
    PEL_FUZZ_CHECK_SAID(s.lastEmitted <= floor, "a message overtook a program change sent before it");
    s.programChangeFloor = std::max(s.programChangeFloor, floor);
  }
  for (Bytes& reply : s.standIn->Feed(message)) s.replies.push_back({std::move(reply), ticket});
}

bool InRecord(const Session& s, std::uint64_t ticket) {
  for (const Conversation::Entry& e : s.app->Talk().Entries())
    if (e.Ticket == ticket) return true;
  return false;
}

std::set<std::uint64_t> Tickets(const Session& s) {
  std::set<std::uint64_t> out;
  for (const Conversation::Entry& e : s.app->Talk().Entries()) out.insert(e.Ticket);
  return out;
}

// Hands the oldest reply to the program (lose: it never arrives). An
// instrument answers while its request keeps its place in the record, or
// never: one that has left was given up on.
void Deliver(Session& s, bool lose) {
  if (s.replies.empty()) return;
  const Reply r = s.replies.front();
  s.replies.pop_front();
  Conversation& talk = s.app->Talk();
  talk.RunDue();
  if (lose || (r.ticket != 0 && !InRecord(s, r.ticket))) return;
  const std::set<std::uint64_t> before = Tickets(s);
  const std::deque<Conversation::Entry> snapshot = s.app->Talk().Entries();
  s.app->Ports().OnInstrumentMessage(r.message);
  if (r.ticket == 0) return;
  const std::set<std::uint64_t> after = Tickets(s);
  // The answer's own entry took it, and no other entry that was there left;
  // but answers no act waits on (a selection's, a slider's, one whose act
  // has ended) may go to each other: nothing reacts to them.
  const auto live = [&snapshot](std::uint64_t t) {
    for (const Conversation::Entry& e : snapshot)
      if (e.Ticket == t) return e.By != nullptr && !e.Abandoned && !e.Expired;
    return false;
  };
  for (std::uint64_t t : before)
    if (!after.count(t))
      PEL_FUZZ_CHECK_SAID(t == r.ticket || (!live(t) && !live(r.ticket)),
                          "an answer was taken by another request's entry, an act waiting on one of them");
  PEL_FUZZ_CHECK_SAID(!after.count(r.ticket) || !live(r.ticket), "an answer was not taken by its own act's entry");
}

// A dump sent from the instrument's panel: the current program or
// combination, or a program slot, as the stand-in would dump them.
void PanelDump(Session& s, int which) {
  const Bytes& h = s.app->Profile().SysExHeader;
  Bytes request;
  switch (which % 3) {
    case 0: request = h + rec::Of({0x10, 0x00, 0xF7}); break;
    case 1: request = h + rec::Of({0x19, 0x00, 0xF7}); break;
    default: request = h + rec::Of({0x1C, 0x20, which % 128, 0x00, 0xF7}); break;
  }
  for (Bytes& reply : s.standIn->Feed(request)) s.replies.push_back({std::move(reply), 0});
}

void Step(Session& s, int what, int n) {
  Application& app = *s.app;
  Transfers& t = app.Transfer();
  switch (what % 24) {
    case 0:
    case 1:
    case 2: Deliver(s, false); break;
    case 3: Deliver(s, n % 4 == 0); break;
    case 4: AdvanceTo(s.park, s.park.clock->NowMs() + 50 * (n + 1)); break;
    case 5: AdvanceTo(s.park, s.park.clock->NowMs() + 400 * (n + 1)); break;
    case 6: {
      // A selection in a bank window: bank select, program change, request.
      const int bank = n % 5, number = s.nextProgramNumber++ % 128;
      app.State().Edit.CurrentProgramBank = bank;
      app.State().Edit.CurrentProgramNumber = number;
      SeeIssued(s);
      s.programChanges[number] = s.newestIssued;
      app.Midi().SendShortMessage(0xB0, 0, 0);
      app.Midi().SendShortMessage(0xC0, number, 0);
      app.Midi().RequestDump(sysex::kRequestCurrentProgram, bank, number, "a slot was selected");
      break;
    }
    case 7: {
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
    case 16: s.standIn->AnswerWith = static_cast<test::InstrumentStandIn::Answer>(n % 3); break;
    case 17: PanelDump(s, n); break;
    case 18: {
      BulkTransmitter& tx = t.Transmit();
      if (tx.Running()) {
        tx.Stop();
        break;
      }
      tx.TransmitKind = n % 2 ? kTransmitProgramBank : kTransmitDrumKits;
      tx.Number = 0;
      tx.Start(n % 4 < 2);
      break;
    }
    case 19: {
      // Receive runs of every kind, one at a time or whole.
      static constexpr int kKinds[] = {28, 29, 269, 308, 35};
      ReceiveRun& run = t.Receive();
      run.SmallDumps = n % 2 == 1;
      run.Choose(kKinds[(n / 2) % 5], (n / 10) % 2, n % 3 == 0);
      run.StartButton();
      break;
    }
    case 20: t.Receive().StopButton(); break;
    case 21:
      // The user ends a wait (Esc on its window).
      for (int w = 0; w < kWaitKinds; ++w)
        if (app.Waits().Waiting(static_cast<WaitFor>(w)) && n % kWaitKinds == w)
          app.Waits().End(static_cast<WaitFor>(w), "the window was closed");
      break;
    case 22: {
      // The MIDI set-up: Disable, then Enable (the ports are opened anew).
      t.MidiSetup().DisableClicked();
      t.MidiSetup().EnableClicked();
      // What was held through the old ports is not sent.
      s.programChanges.clear();
      break;
    }
    case 23: app.Midi().SendShortMessage(0x90, 60, n % 128); break;
  }
}

// Answers everything the instrument will and moves past every deadline,
// until nothing is left to come.
void Settle(Session& s) {
  for (int round = 0; round < 64; ++round) {
    while (!s.replies.empty()) Deliver(s, false);
    std::int64_t latest = s.park.clock->NowMs();
    for (const Conversation::Entry& e : s.app->Talk().Entries()) latest = std::max(latest, e.Held ? latest : e.DropAt);
    AdvanceTo(s.park, latest + 30000);
    // The sequencer data's wait goes on past its deadline (their length is
    // not known before they come) until the user's Esc.
    if (s.replies.empty() && s.app->Waits().Waiting(WaitFor::Sequence))
      s.app->Waits().End(WaitFor::Sequence, "Esc was pressed");
    if (s.replies.empty() && s.app->Talk().Entries().empty() && s.app->Talk().HeldCount() == 0) break;
  }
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
  s.system.OnSend = [&s](const Bytes& m) { OnSend(s, m); };
  app.Ports().Attach(&s.system);
  app.RunFlags().OfflineMode = false;
  app.Ports().OpenMidiPorts();

  // A bounded number of steps: the instrument's own files are replayed too.
  for (int k = 0; k < 400 && !in.Empty(); ++k) {
    const int what = in.Byte();
    Step(s, what, in.Byte());
  }
  Settle(s);

  const Conversation& talk = app.Talk();
  PEL_FUZZ_CHECK_SAID(talk.Entries().empty(), "an entry stayed in the record past every deadline");
  PEL_FUZZ_CHECK(talk.HeldCount() == 0);
  const InstrumentWaits& waits = app.Waits();
  for (int w = 0; w < kWaitKinds; ++w)
    PEL_FUZZ_CHECK_SAID(!waits.Waiting(static_cast<WaitFor>(w)), "a wait still waits: " + std::to_string(w));
  PEL_FUZZ_CHECK(waits.StartedCount() == waits.AnsweredCount() + waits.SaidCount() + waits.DroppedCount());
  PendingAct& pending = app.Transfer().Pending();
  PEL_FUZZ_CHECK(pending.Waiting() == kPendingNothing);
  PEL_FUZZ_CHECK(pending.ArmedCount() == pending.CompletedCount() + pending.SaidCount());
  PEL_FUZZ_CHECK_SAID(!app.Transfer().Receive().Running(), "a receive run still waits");
  PEL_FUZZ_CHECK_SAID(!app.Transfer().Transmit().Running() || app.Transfer().Transmit().Queue().empty(),
                      "a Transmit still runs");
  app.Ports().Attach(nullptr);
  return 0;
}
