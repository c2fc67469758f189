#include "midi/receive_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/codec.h"
#include "app/list_routines.h"
#include "app/prompts.h"
#include "app/sent_acts.h"
#include "midi/sysex_messages.h"
#include "shell/receive_hookup.h"
#include "support/conversation_clock.h"
#include "support/receive_fakes.h"

namespace pel {
namespace {

using test::Filled;
using test::ItemDump;
using test::KorgMessage;
using test::ReceiveFixture;

struct DispatchCase {
  const char* name;
  std::function<Bytes(const ModelProfile&)> message;
  std::vector<std::string> calls;  // every call into the rest of the program, in order
  const char* statB;               // "" when the message is rejected
  const char* statC;
  bool hexShown;
};

// What an act sends as its request: the identity request of a poll, else a
// slot dump (program A000) the instrument answers with ACK or ERR.
Bytes RequestOf(const ModelProfile& p, WaitFor wait) {
  if (wait == WaitFor::Poll) return rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  return test::SlotDump(p, 0x4C, 0, 0, Filled(540, 'S'));
}

// A wait started as its act starts it, with words of its own: its request
// goes out and is entered in the conversation. Its answer is noted in `log`
// ("Answered", "Answered ERR" is said as the wait's words instead).
void StartWait(Application& app, WaitFor wait, test::CallLog* log = nullptr) {
  WaitEnding ending;
  ending.Words = [](const std::string& why) { return "not done: " + why; };
  if (log) ending.Answered = [log](const Reply& reply) { log->Add(reply.Stored ? "Answered" : "Answered, not stored"); };
  const Bytes request = RequestOf(app.Profile(), wait);
  ASSERT_TRUE(app.Waits().Start(wait, std::move(ending), [&] { app.Talk().Send(request, "program A000"); }));
}

// An act of the conversation that notes every answer it is given, and what
// the editor held as it was given it.
struct RecordingAct : Asker {
  explicit RecordingAct(Application& app) : app(app) {}
  ~RecordingAct() override { app.Talk().Forget(*this); }
  // Sends `message` as the act's own request; its ticket.
  std::uint64_t Ask(const Bytes& message, const std::string& what = {}) {
    return app.Talk().Ask(*this, [&] { app.Talk().Send(message, what); });
  }
  void Expired(const Lapse& lapse) override { expired.push_back(lapse.Ticket); }
  void Answered(const Reply& reply) override {
    std::string note = std::to_string(reply.Ticket) + (reply.Refused ? " ERR " + reply.What : " answer") +
                       (reply.Late ? " late" : "") + (reply.Stored ? "" : " not stored: " + reply.Why);
    notes.push_back(note);
    editorHeld.push_back(app.State().Edit.CurrentProgram);
  }
  Application& app;
  std::vector<std::uint64_t> expired;
  std::vector<std::string> notes;
  std::vector<Bytes> editorHeld;
};

const Bytes kProgram = Filled(540, 'A');
const Bytes kCombi = Filled(448, 'C');

std::vector<DispatchCase> Cases() {
  return {
      {"ack", [](auto& p) { return KorgMessage(p, {0x23}); }, {}, " SYSEX SIZE: 6", " ACK", false},
      {"err", [](auto& p) { return KorgMessage(p, {0x24}); }, {}, " SYSEX SIZE: 6", " ERR", false},
      {"current program",
       [](auto& p) { return ItemDump(p, 0x40, kProgram); },
       {"ShowCurrentProgramName AAAAAAAAAAAAAAAA", "LoadProgramIntoEditor 540", "RefreshProgramProperty"},
       " SYSEX SIZE: 625", "", true},
      {"current program of a wrong size is shown but not loaded",
       [](auto& p) { return ItemDump(p, 0x40, Filled(600, 'A')); }, {}, " SYSEX SIZE: 693", "", true},
      {"parameter change is queued, not applied",
       [](auto& p) { return KorgMessage(p, {0x41, 3, 0, 39, 0, 2, 0x7F, 0x7F}); }, {}, " SYSEX SIZE: 13", "", true},
      {"mode data no TEST asked for mark nothing", [](auto& p) { return KorgMessage(p, {0x42, 2, 0}); }, {},
       " SYSEX SIZE: 8", "", true},
      {"sequence data no wait asked for are kept, no window opened",
       [](auto& p) { return KorgMessage(p, {0x48, 0, 1, 2, 3}); }, {}, " SYSEX SIZE: 10", "", true},
      {"current combination",
       [](auto& p) { return ItemDump(p, 0x49, kCombi); },
       {"ShowCurrentCombiName CCCCCCCCCCCCCCCC", "LoadCombiIntoEditor 448", "RefreshCombiProperty"},
       " SYSEX SIZE: 519", "", true},
      {"program slot", [](auto& p) { return test::SlotDump(p, 0x4C, 2, 9, kProgram); },
       {"RefreshProgramGridRow 2 9"}, " SYSEX SIZE: 627", "", true},
      {"combination bank",
       [](auto& p) { return test::BankDump(p, 0x4D, 1, Filled(448 * 128, 'C')); },
       {"RefreshCombiBankGrid 1"}, " SYSEX SIZE: 65545", "", true},
      {"mode change", [](auto& p) { return KorgMessage(p, {0x4E, 3}); }, {"SetMode 3"}, " SYSEX SIZE: 7", "", true},
      {"global data",
       [](auto& p) { return ItemDump(p, 0x51, Filled(850, 'G')); },
       {"DisplayGlobals 850", "SaveGlobalToStore"}, " SYSEX SIZE: 979", "", true},
      {"global data of a wrong size are neither applied nor stored",
       [](auto& p) { return ItemDump(p, 0x51, Filled(849, 'G')); }, {}, " SYSEX SIZE: 978", "", true},
      {"all drum kits", [](auto& p) { return KorgMessage(p, {0x52, 0, 0, 0}, Filled(16, 1)); },
       {"ReceiveAllDrumKitsDump 25"}, " SYSEX SIZE: 25", "", true},
      {"one drum kit", [](auto& p) { return KorgMessage(p, {0x52, 1, 5, 0}, Filled(16, 1)); },
       {"ReceiveDrumKitDump 5"}, " SYSEX SIZE: 25", "", true},
      {"drum kit beyond the user kits", [](auto& p) { return KorgMessage(p, {0x52, 1, 0, 1}, Filled(16, 1)); }, {},
       " SYSEX SIZE: 25", "", true},
      {"drum kit change is queued",
       [](auto& p) { return KorgMessage(p, {0x53, 2, 36, 0, 4, 0, 9}); }, {}, " SYSEX SIZE: 12", "", true},
      {"all patterns", [](auto& p) { return KorgMessage(p, {0x69, 0x20, 0, 0}, Filled(8, 1)); },
       {"ReceiveAllPatternsDump 17"}, " SYSEX SIZE: 17", "", true},
      {"one pattern", [](auto& p) { return KorgMessage(p, {0x69, 0x40, 0x05, 5}, Filled(8, 1)); },
       {"ReceivePatternDump 133"}, " SYSEX SIZE: 17", "", true},
      {"pattern change is queued",
       [](auto& p) { return KorgMessage(p, {0x6D, 0, 0, 7, 1, 0, 0, 3, 0, 64}); }, {}, " SYSEX SIZE: 15", "", true},
      {"identity reply",
       [](auto&) { return rec::Of({0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x50, 0, 0x25, 0, 3, 0, 1, 0, 0xF7}); },
       {"Answered"}, " SYSEX SIZE: 15", "", true},
      {"unknown function byte is only shown", [](auto& p) { return KorgMessage(p, {0x7A, 1, 2}); }, {},
       " SYSEX SIZE: 8", "", true},
      // Rejected: nothing at all happens.
      {"truncated parameter change", [](auto& p) { return KorgMessage(p, {0x41, 3, 0, 39, 0, 2, 0x7F}); }, {}, "",
       "", false},
      {"program dump cut before its F7",
       [](auto& p) {
         Bytes m = ItemDump(p, 0x40, kProgram);
         return m.substr(0, 300);
       },
       {}, "", "", false},
      {"slot dump without its number", [](auto& p) { return KorgMessage(p, {0x4C, 0, 0x22}); }, {}, "", "", false},
      {"mode change of 8 bytes", [](auto& p) { return KorgMessage(p, {0x4E, 3, 0}); }, {}, "", "", false},
      {"another maker", [](auto&) { return rec::Of({0xF0, 0x41, 0x30, 0x50, 0x40, 0, 1, 2, 0xF7}); }, {}, "", "",
       false},
      {"another Korg model", [](auto&) { return rec::Of({0xF0, 0x42, 0x30, 0x63, 0x4E, 3, 0xF7}); }, {}, "", "",
       false},
      {"not SysEx", [](auto&) { return rec::Of({0x90, 0x42, 0x30, 0x50, 0x4E, 3, 0xF7}); }, {}, "", "", false},
      {"truncated identity reply",
       [](auto&) { return rec::Of({0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x50, 0, 0x25, 0xF7}); }, {}, "", "", false},
  };
}

TEST(ReceiveDispatcher, EachFunctionByteReachesItsReceiverAndRejectsWhatIsNotWhole) {
  for (const DispatchCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ReceiveFixture f;
    ReceiveDispatcher& rx = f.App.Receive();
    StartWait(f.App, WaitFor::Poll, &f.Log);  // the identity reply answers a poll (its act)
    const Bytes message = c.message(f.App.Profile());
    rx.ReceiveSysEx(message);
    EXPECT_EQ(f.Log.Calls, c.calls);
    const StatusLine& st = f.App.State().Status;
    EXPECT_EQ(st.StatB, c.statB);
    EXPECT_EQ(st.StatC, c.statC);
    EXPECT_EQ(st.StatA, c.hexShown ? SysExStatusText(message) : "");
    EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
  }
}

TEST(ReceiveDispatcher, ChangesWaitInTheirQueuesWithTheirTimersRunning) {
  ReceiveFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  const Bytes change = KorgMessage(p, {0x41, 3, 0, 39, 0, 2, 0x7F, 0x7F});
  rx.ReceiveSysEx(change);
  rx.ReceiveSysEx(KorgMessage(p, {0x53, 2, 36, 0, 4, 0, 9}));
  rx.ReceiveSysEx(KorgMessage(p, {0x6D, 0, 0, 7, 1, 0, 0, 3, 0, 64}));
  const ChangeQueues& q = f.App.State().Queues;
  ASSERT_EQ(q.ProgramChanges.size(), 1u);
  EXPECT_EQ(q.ProgramChanges.front(), change);
  EXPECT_EQ(q.DrumKitChanges.size(), 1u);
  EXPECT_EQ(q.PatternChanges.size(), 1u);
  EXPECT_TRUE(rx.Road().ParTmr().IsActive());
  EXPECT_TRUE(rx.Road().DmParTmr().IsActive());
  EXPECT_TRUE(rx.Road().ArParTmr().IsActive());
  EXPECT_EQ(rx.Road().ParTmr().Interval(), 1);
  EXPECT_TRUE(f.Pages.Bodies.empty());
}

TEST(ReceiveDispatcher, ReceivedItemsLandInTheImageAndTheEditState) {
  ReceiveFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();

  rx.ReceiveSysEx(ItemDump(p, 0x40, kProgram));
  EXPECT_EQ(f.App.State().Edit.CurrentProgram, kProgram);
  EXPECT_EQ(f.Pages.LoadedProgram, kProgram);
  EXPECT_EQ(f.Pages.ApplyingWhile.back(), true);

  // A wrong-sized dump leaves the current program as it was, and is said.
  rx.ReceiveSysEx(ItemDump(p, 0x40, Filled(600, 'Z')));
  EXPECT_EQ(f.App.State().Edit.CurrentProgram, kProgram);
  auto& messages = dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages;
  EXPECT_EQ(messages, std::vector<std::string>{"The received current program dump was not taken: it is a program of "
                                               "600 bytes; Bank A holds programs of 540 bytes.\nNothing was "
                                               "replaced."});
  messages.clear();
  // One of the program's size but of no program's form (an effect type past
  // 102) is refused, and said.
  rx.ReceiveSysEx(ItemDump(p, 0x40, Filled(540, 'x')));
  EXPECT_EQ(f.App.State().Edit.CurrentProgram, kProgram);
  EXPECT_EQ(f.Pages.LoadedProgram, kProgram);
  EXPECT_EQ(messages, std::vector<std::string>{"The received current program dump was not taken: the type of insert "
                                               "effect 1 is 120 (effect types run to 102).\nNothing was replaced."});

  rx.ReceiveSysEx(ItemDump(p, 0x49, kCombi));
  EXPECT_EQ(f.App.State().Edit.CurrentCombi, kCombi);

  // 4Ch with byte 7 = 25h stores program (byte 8) of bank 5, the MOSS bank F.
  const Bytes moss = Filled(604, 'M');
  rx.ReceiveSysEx(KorgMessage(p, {0x4C, 1, 0x25, 17}, EncodeSysexData(moss)));
  EXPECT_EQ(f.App.Image().Program(5, 17), moss);
  // The same for bank A (20h) is refused and said: bank A holds no MOSS programs.
  rx.ReceiveSysEx(KorgMessage(p, {0x4C, 1, 0x20, 17}, EncodeSysexData(moss)));
  EXPECT_TRUE(f.App.Image().Program(0, 17).empty());
  EXPECT_EQ(messages.back(), "The received program dump was not taken: in program A017, it is a MOSS program of 604 "
                             "bytes; Bank A holds programs of 540 bytes.\nNothing was replaced.");
  EXPECT_EQ(messages.size(), 2u);

  Bytes global = Filled(850, ' ');
  rec::Put(global, 329, "Keyboard        ");
  rx.ReceiveSysEx(ItemDump(p, 0x51, global));
  EXPECT_EQ(f.App.Image().GlobalData(), global);
  EXPECT_EQ(p.ProgramCategoryNames[0], "Keyboard        ");

  rx.ReceiveSysEx(KorgMessage(p, {0x48, 0, 1, 2, 3}));
  EXPECT_EQ(f.App.State().Transfers.LastSequencerDump, KorgMessage(p, {0x48, 0, 1, 2, 3}));
}

TEST(ReceiveDispatcher, GlobalDataOfTheModelsSizeOnlyAreTaken) {
  ReceiveFixture f(kModelTritonStudio);
  ReceiveDispatcher& rx = f.App.Receive();
  rx.ReceiveSysEx(ItemDump(f.App.Profile(), 0x51, Filled(850, 'G')));  // the Studio's global data are 870 bytes
  EXPECT_TRUE(f.App.Image().GlobalData().empty());
  EXPECT_TRUE(f.Log.Starting("SaveGlobalToStore").empty());
  // The refusal is said once.
  const auto& messages = dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages;
  EXPECT_EQ(messages, std::vector<std::string>{"The received global data dump was not taken: global data of 850 bytes; "
                                               "the " + f.App.Profile().ModelName + " has 870.\nNothing was replaced."});
  rx.ReceiveSysEx(ItemDump(f.App.Profile(), 0x51, Filled(870, 'G')));
  EXPECT_EQ(f.App.Image().GlobalData().size(), 870u);
  EXPECT_EQ(f.Log.Starting("SaveGlobalToStore").size(), 1u);
  EXPECT_EQ(messages.size(), 1u);
}

TEST(ReceiveDispatcher, PartsArePluggedOneAtATime) {
  ReceiveFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  rx.Parts().PlugWindows(nullptr);  // the windows do nothing; the services still answer
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x42, 2, 0}));
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x4E, 3}));
  EXPECT_EQ(f.Log.Calls, std::vector<std::string>{"SetMode 3"});
}

TEST(ReceiveDispatcher, OnlyTheInstrumentOfTheProfileIsHeardOnAnyChannel) {
  ReceiveFixture f(kModelTritonLE);
  ReceiveDispatcher& rx = f.App.Receive();
  rx.ReceiveSysEx(rec::Of({0xF0, 0x42, 0x3F, 0x63, 0x4E, 2, 0xF7}));
  rx.ReceiveSysEx(rec::Of({0xF0, 0x42, 0x30, 0x50, 0x4E, 3, 0xF7}));  // a Triton's id on an LE
  EXPECT_EQ(f.Log.Calls, std::vector<std::string>{"SetMode 2"});
}

// ---- ACK ----

struct AckFixture : ReceiveFixture {
  AckFixture() {
    EXPECT_EQ(App.Image().PutProgram(2, 7, Filled(540, 'P')), "");
    EXPECT_EQ(App.Image().PutCombi(1, 4, Filled(448, 'Q')), "");
  }
};

TEST(ReceiveDispatcher, AckWithNothingWaitingOnlyShowsAck) {
  AckFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  f.App.RunFlags().ApplyingReceivedData = true;
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x23}));
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(f.App.State().Status.StatC, " ACK");
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

// Each answer goes to the act whose entry took it, oldest first, and to no
// other: an act's request waits behind an earlier one its answer could be
// taken for, and goes out when that one is answered. An ACK no entry owes
// anything reaches no act.
TEST(ReceiveDispatcher, EachAnswerGoesOnlyToTheActWhoseEntryTookIt) {
  AckFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  RecordingAct first(f.App), second(f.App);
  const std::uint64_t a = first.Ask(test::SlotDump(p, 0x4C, 0, 1, Filled(540, 'S')));
  StartWait(f.App, WaitFor::ListSend, &f.Log);
  const std::uint64_t b = second.Ask(test::SlotDump(p, 0x4C, 0, 2, Filled(540, 'S')));
  EXPECT_EQ(f.App.Talk().HeldCount(), 2u);
  const Bytes ack = KorgMessage(p, {0x23});

  rx.ReceiveSysEx(ack);
  EXPECT_EQ(first.notes, std::vector<std::string>{std::to_string(a) + " answer"});
  EXPECT_TRUE(second.notes.empty());
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_TRUE(f.App.Waits().Waiting(WaitFor::ListSend));

  rx.ReceiveSysEx(ack);
  EXPECT_EQ(f.Log.Calls, std::vector<std::string>{"Answered"});
  EXPECT_FALSE(f.App.Waits().Waiting(WaitFor::ListSend));
  EXPECT_TRUE(second.notes.empty());

  rx.ReceiveSysEx(KorgMessage(p, {0x24}));
  EXPECT_EQ(second.notes, std::vector<std::string>{std::to_string(b) + " ERR program A002"});
  EXPECT_EQ(first.notes.size(), 1u);
  EXPECT_EQ(f.Log.Calls.size(), 1u);

  // Nothing is owed any more: an ACK reaches no act.
  rx.ReceiveSysEx(ack);
  EXPECT_EQ(first.notes.size() + second.notes.size() + f.Log.Calls.size(), 3u);
  EXPECT_EQ(f.App.State().Status.StatC, " ACK");
  EXPECT_TRUE(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages.empty());
}

// A dump an act asked for is stored as every dump is before its act is
// given it; one the editor does not take is not stored, and its reason goes
// to the act to say in its own words (nothing is said here). The same dump
// no act asked for is said refused.
TEST(ReceiveDispatcher, ADumpIsStoredBeforeItsActIsGivenIt) {
  ReceiveFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  const Bytes request = KorgMessage(p, {0x10, 0});
  auto& messages = dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages;
  RecordingAct act(f.App);
  const std::uint64_t asked = act.Ask(request);
  rx.ReceiveSysEx(ItemDump(p, 0x40, kProgram));
  EXPECT_EQ(act.notes, std::vector<std::string>{std::to_string(asked) + " answer"});
  ASSERT_EQ(act.editorHeld.size(), 1u);
  EXPECT_EQ(act.editorHeld[0], kProgram);

  const std::uint64_t again = act.Ask(request);
  rx.ReceiveSysEx(ItemDump(p, 0x40, Filled(600, 'Z')));
  ASSERT_EQ(act.notes.size(), 2u);
  EXPECT_EQ(act.notes[1], std::to_string(again) + " answer not stored: it is a program of 600 bytes; Bank A holds "
                                                  "programs of 540 bytes");
  EXPECT_EQ(f.App.State().Edit.CurrentProgram, kProgram);
  EXPECT_TRUE(messages.empty());

  rx.ReceiveSysEx(ItemDump(p, 0x40, Filled(600, 'Z')));
  EXPECT_EQ(messages.size(), 1u) << "no act asked for this one: said";
}

// An ERR that no entry owed an ACK takes is the refusal of the oldest
// request sent (a request for data the instrument will not give): its act
// is given it, and nothing is said of it as a refusal no one can tell.
TEST(ReceiveDispatcher, AnErrWithNoAckOwedIsTheRefusalOfTheOldestRequest) {
  ReceiveFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  RecordingAct act(f.App);
  const std::uint64_t asked = act.Ask(KorgMessage(p, {0x10, 0}));
  rx.ReceiveSysEx(KorgMessage(p, {0x24}));
  EXPECT_EQ(act.notes, std::vector<std::string>{std::to_string(asked) + " ERR the current program"});
  EXPECT_FALSE(rx.RefusalTimer().IsActive());
  test::PastDeadlinesAndLate(f.App);
  EXPECT_TRUE(act.expired.empty());
  EXPECT_TRUE(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages.empty());
  // With nothing owed at all, an ERR is said as one whose request cannot be
  // told, once the refusals close together are in.
  rx.ReceiveSysEx(KorgMessage(p, {0x24}));
  ASSERT_TRUE(rx.RefusalTimer().IsActive());
  dynamic_cast<ManualTimer&>(rx.RefusalTimer()).Tick();
  EXPECT_EQ(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages,
            std::vector<std::string>{"The Triton KBD sent a refusal (ERR) after the program had stopped waiting for any "
                                     "answer of its kind: what it refused cannot be told."});
}

// An answer that comes after its act's wait ended is given to that act as
// late (an act that went past an element counts its own late ACK), changes
// nothing else, and a late refusal is said once.
TEST(ReceiveDispatcher, ALateAnswerGoesToItsOwnActAsLate) {
  AckFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  const ModelProfile& p = f.App.Profile();
  RecordingAct act(f.App);
  const std::uint64_t a = act.Ask(test::SlotDump(p, 0x4C, 0, 1, Filled(540, 'S')));
  const std::uint64_t b = act.Ask(test::SlotDump(p, 0x4C, 0, 2, Filled(540, 'S')));
  test::PastDeadlines(f.App);
  EXPECT_EQ(act.expired, std::vector<std::uint64_t>{a});
  rx.ReceiveSysEx(KorgMessage(p, {0x23}));
  EXPECT_EQ(act.notes, std::vector<std::string>{std::to_string(a) + " answer late"});
  test::PastDeadlines(f.App);
  rx.ReceiveSysEx(KorgMessage(p, {0x24}));
  ASSERT_EQ(act.notes.size(), 2u);
  EXPECT_EQ(act.notes[1], std::to_string(b) + " ERR program A002 late");
  EXPECT_EQ(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages,
            std::vector<std::string>{"The Triton KBD refused program A002 after the wait for it had ended.\n" +
                                     MemoryProtectCause("the Triton KBD")});
  EXPECT_TRUE(f.Log.Calls.empty());
}

// An ERR to a send no act waits for names the send, once, and a write into
// the memory its likely cause; the global data are no such write.
TEST(ReceiveDispatcher, ErrToASendNoActWaitsForNamesTheSend) {
  AckFixture f;
  f.App.Talk().Send(test::SlotDump(f.App.Profile(), 0x4C, 0, 6, Filled(540, 'S')), "program A006");
  f.App.Receive().ReceiveSysEx(KorgMessage(f.App.Profile(), {0x24}));
  auto& said = dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages;
  EXPECT_EQ(said, std::vector<std::string>{"The Triton KBD refused program A006.\n" +
                                           MemoryProtectCause("the Triton KBD")});
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_TRUE(f.App.Talk().Entries().empty());
  said.clear();
  f.App.Talk().Send(sysex::GlobalDump(f.App.Profile(), f.App.Image().GlobalData()), "the global data");
  f.App.Receive().ReceiveSysEx(KorgMessage(f.App.Profile(), {0x24}));
  EXPECT_EQ(said, std::vector<std::string>{"The Triton KBD refused the global data."});
}

// An ERR is taken by the oldest request sent, of whatever kind (the
// instrument answers in order): a request for data it refuses goes to its
// act, not to a send made after it; but as the instrument may have ignored
// the request, the act is told the refusal of one of them, never as its own
// certain one. One taken by a request no act waits on,
// or whose act has ended, names every request that had gone out when it came
// and is still owed an answer (it may be any of them, should an answer
// before it have been lost), never one that went out after it came.
TEST(ReceiveDispatcher, AnErrNamesEveryRequestItMayRefuseAndNoneSentAfterIt) {
  const auto kit3 = [](const ModelProfile& p) { return sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, 3); };
  const auto current = [](const ModelProfile& p) { return KorgMessage(p, {0x10, 0}); };
  const auto slotA6 = [](const ModelProfile& p) { return test::SlotDump(p, 0x4C, 0, 6, Filled(540, 'S')); };
  const struct {
    const char* name;
    // Sends what is owed before the ERR comes; the ticket of the act's
    // request (0: none).
    std::function<std::uint64_t(Application&, RecordingAct&)> send;
    std::string note;  // what the act is given, after its ticket
    std::vector<std::string> said;
  } cases[] = {
      {"a kit asked for by no act, then a slot sent",
       [&](Application& app, RecordingAct&) {
         app.Talk().Send(kit3(app.Profile()));
         app.Talk().Send(slotA6(app.Profile()));
         return std::uint64_t{0};
       },
       "",
       {"The Triton KBD refused one of: drum kit 003, program A006."}},
      {"the current program asked for by an act, then a slot sent",
       [&](Application& app, RecordingAct& act) {
         const std::uint64_t t = act.Ask(current(app.Profile()));
         app.Talk().Send(slotA6(app.Profile()));
         return t;
       },
       " ERR one of: the current program, program A006",
       {}},
      {"what the refusal lets go out is not named",
       [&](Application& app, RecordingAct& act) {
         app.Talk().Send(kit3(app.Profile()));
         act.Ask(kit3(app.Profile()));
         app.Talk().Send(slotA6(app.Profile()));
         EXPECT_EQ(app.Talk().HeldCount(), 2u);
         return std::uint64_t{0};
       },
       "",
       {"The Triton KBD refused drum kit 003."}},
      {"the current program of an act that ended, then a slot sent",
       [&](Application& app, RecordingAct& act) {
         const std::uint64_t t = act.Ask(current(app.Profile()));
         test::PastDeadlines(app);
         app.Talk().Send(slotA6(app.Profile()));
         return t;
       },
       " ERR the current program late",
       {"The Triton KBD refused one of: the current program, program A006 (the wait for the current program had "
        "ended)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiveFixture f;
    RecordingAct act(f.App);
    const std::uint64_t asked = c.send(f.App, act);
    f.App.Receive().ReceiveSysEx(KorgMessage(f.App.Profile(), {0x24}));
    EXPECT_EQ(f.App.Talk().HeldCount(), 0u);
    EXPECT_EQ(act.notes, asked ? std::vector<std::string>{std::to_string(asked) + c.note} : std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages, c.said);
    EXPECT_FALSE(f.App.Receive().RefusalTimer().IsActive());
  }
}

// A wait whose deadline passed is not answered by its late answer, nor by
// the answer of a request sent after it (which waits for the late one).
TEST(ReceiveDispatcher, AnAnswerAfterTheWaitEndedGoesOnWithNothing) {
  AckFixture f;
  ReceiveDispatcher& rx = f.App.Receive();
  StartWait(f.App, WaitFor::Exchange, &f.Log);
  const int deadline = f.App.Waits().DeadlineMs(WaitFor::Exchange);
  EXPECT_EQ(deadline, WireMs(RequestOf(f.App.Profile(), WaitFor::Exchange).size()) + WireMs(6) + kAckTimeoutMs);
  test::Elapse(f.App, deadline - 1);
  EXPECT_TRUE(f.App.Waits().Waiting(WaitFor::Exchange));
  test::Elapse(f.App, 1);
  auto& prompts = dynamic_cast<RecordingPrompts&>(f.App.Ui());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"not done: the Triton KBD did not answer within 2 s"});
  StartWait(f.App, WaitFor::ListSend, &f.Log);
  EXPECT_EQ(f.App.Talk().HeldCount(), 1u);
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x23}));
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(f.App.Talk().HeldCount(), 0u);
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x23}));
  EXPECT_EQ(f.Log.Calls, std::vector<std::string>{"Answered"});
  EXPECT_EQ(prompts.Messages.size(), 1u);
}

// Only the poll waiting is given the identity reply: one that comes
// unasked, or after the poll's time-out, reaches no act.
TEST(ReceiveDispatcher, AnIdentityReplyWithNoPollWaitingIsLeftAlone) {
  const Bytes reply = rec::Of({0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x50, 0, 0x25, 0, 3, 0, 1, 0, 0xF7});
  ReceiveFixture f;
  const int channel = f.App.Config().GlobalChannel;
  f.App.Receive().ReceiveSysEx(reply);
  EXPECT_TRUE(f.Log.Calls.empty());
  StartWait(f.App, WaitFor::Poll, &f.Log);
  test::PastDeadlines(f.App);
  EXPECT_FALSE(f.App.Waits().Waiting(WaitFor::Poll));
  f.App.Receive().ReceiveSysEx(reply);
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(f.App.Config().GlobalChannel, channel);
}

// A slot dump an act sends on its ACK comes back through the loop-back and
// is handled completely inside the ACK.
TEST(ReceiveDispatcher, ALoopedBackSlotDumpIsHandledInsideTheAck) {
  AckFixture f;
  MidiSenderLink sender(f.App.Midi());
  ReceiveLinks links = f.Links();
  links.Sender = &sender;
  ReceiveDispatcher& rx = f.App.Receive();
  rx.Plug(links);
  Bytes marked = Filled(540, 'P');
  marked[20] = 'x';
  ASSERT_EQ(f.App.Image().PutProgram(2, 7, marked), "");
  WaitEnding ending;
  ending.Words = [](const std::string& why) { return "not done: " + why; };
  ending.Answered = [&](const Reply&) { f.App.Midi().SendProgramBankSlot(marked, 2, 7, true); };
  const Bytes request = RequestOf(f.App.Profile(), WaitFor::Exchange);
  ASSERT_TRUE(f.App.Waits().Start(WaitFor::Exchange, std::move(ending), [&] { f.App.Talk().Send(request); }));
  rx.ReceiveSysEx(KorgMessage(f.App.Profile(), {0x23}));
  EXPECT_EQ(f.Log.Calls, (std::vector<std::string>{"RefreshProgramGridRow 2 7"}));
  EXPECT_EQ(f.App.Image().Program(2, 7), marked);
  EXPECT_EQ(f.App.State().Status.StatC, " ACK");
  EXPECT_EQ(f.App.State().Status.StatB, " SYSEX SIZE: 627");  // the inner dump's
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

}  // namespace
}  // namespace pel
