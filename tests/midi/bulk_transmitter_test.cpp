#include "midi/bulk_transmitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "banks/working_store.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/instrument_standin.h"
#include "support/conversation_clock.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;

// A refused write names its likely cause once.
const std::string kProtect = MemoryProtectCause("the Triton KBD");

// Fills a bank of the editor image with records the stand-in does not hold
// (all but the slot `skip`, which keeps what it held).
void FillProgramBank(Application& app, int bank, int length, int skip = -1) {
  for (int n = 0; n < TritonImage::kSlots; ++n)
    if (n != skip) {
      EXPECT_EQ(app.Image().PutProgram(bank, n, InstrumentStandIn::NamedRecord("MINE " + std::to_string(n), length, n + 40)), "");
    }
}

class BulkTransmitTest : public ::testing::Test {
 protected:
  explicit BulkTransmitTest(int model = kModelTriton) : s(model) {}
  BulkTransmitter& tx() { return s.app.Transfer().Transmit(); }
  ManualTimer& timer() { return static_cast<ManualTimer&>(tx().SendTimer()); }
  void Start(int kind, int number, bool sync) {
    tx().TransmitKind = kind;
    tx().Number = number;
    tx().Start(sync);
  }
  StandInSession s;
  int finished = 0;
  void SetUp() override { tx().Finished = [this] { ++finished; }; }
};

TEST_F(BulkTransmitTest, EachDataKindTakesItsIntervalOrTheDefaultWhenTheSettingsHoldZero) {
  struct Case {
    int function;
    int setting;
    int expected;
  };
  for (const Case& c : {Case{kBulkPrograms, 0, 200}, Case{kBulkCombis, 0, 150}, Case{kBulkDrumKits, 0, 1500},
                        Case{kBulkPatterns, 0, 300}, Case{kBulkPrograms, 450, 450}, Case{kBulkDrumKits, 50, 50}}) {
    s.app.Config().SetBulkInterval(c.function, c.setting);
    EXPECT_EQ(tx().IntervalFor(c.function), c.expected) << c.function;
  }
}

TEST_F(BulkTransmitTest, ATimedBankTransmissionSendsOneElementPerTickAndLeavesTheInstrumentHoldingTheBank) {
  FillProgramBank(s.app, 2, 540);
  std::vector<int> progress;
  tx().Changed = [&] { progress.push_back(tx().Progress); };
  Start(kTransmitProgramBank, 2, false);
  EXPECT_EQ(tx().Status, "Preparing to send...");
  ASSERT_TRUE(timer().IsActive());
  EXPECT_EQ(timer().Interval(), 200);
  EXPECT_EQ(tx().ProgressMax, 128);
  EXPECT_TRUE(s.link.Sent.empty());  // the first element waits for the first tick

  for (int tick = 1; tick <= 128; ++tick) {
    timer().Tick();
    ASSERT_EQ(s.SentWith(0x4C).size(), static_cast<std::size_t>(tick));
    EXPECT_EQ(tx().Progress, tick);
    s.Pump();  // the ACKs change nothing while not synchronised
  }
  EXPECT_EQ(tx().Status, "Sending Program C127 MINE 127");
  EXPECT_EQ(finished, 0);
  timer().Tick();  // the queue is empty: the transmission ends
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(timer().IsActive());
  EXPECT_EQ(s.SentWith(0x4C).size(), 128u);
  for (int n = 0; n < 128; ++n) EXPECT_EQ(s.standIn.Image.Program(2, n), s.app.Image().Program(2, n)) << n;
  EXPECT_EQ(progress.back(), 128);
  EXPECT_FALSE(s.app.Midi().BulkQueueMode);
}

TEST_F(BulkTransmitTest, ASynchronisedTransmissionSendsTheNextElementOnEachAck) {
  for (int n = 0; n < TritonImage::kSlots; ++n)
    ASSERT_EQ(s.app.Image().PutCombi(1, n, InstrumentStandIn::NamedRecord("MY COMBI", 448, n)), "");
  Start(kTransmitCombiBank, 1, true);
  EXPECT_FALSE(timer().IsActive());
  ASSERT_EQ(s.SentWith(0x4D).size(), 1u);  // the first element at once
  for (int acked = 1; acked < 128; ++acked) {
    ASSERT_EQ(s.replies.size(), 1u);
    s.app.Receive().ReceiveSysEx(s.replies.front());  // one ACK
    s.replies.pop_front();
    ASSERT_EQ(s.SentWith(0x4D).size(), static_cast<std::size_t>(acked + 1));
  }
  EXPECT_EQ(finished, 0);
  s.Pump();  // the last element's ACK ends it
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(s.app.State().Transfers.SyncToTriton);
  for (int n = 0; n < 128; ++n) EXPECT_EQ(s.standIn.Image.Combi(1, n), s.app.Image().Combi(1, n));
}

TEST_F(BulkTransmitTest, AnErrStopsASynchronisedTransmissionAndNamesTheRefusedElement) {
  FillProgramBank(s.app, 0, 540);
  Start(kTransmitProgramBank, 0, true);
  for (int i = 0; i < 2; ++i) {  // A000 and A001 acknowledged; A002 goes out
    s.app.Receive().ReceiveSysEx(s.replies.front());
    s.replies.pop_front();
  }
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  s.Pump();  // A002's ACK sends A003, which is refused
  EXPECT_EQ(s.SentWith(0x4C).size(), 4u);
  EXPECT_FALSE(tx().Running());
  EXPECT_TRUE(tx().Queue().empty());
  EXPECT_FALSE(s.app.State().Transfers.SyncToTriton);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "The Triton KBD refused Program A003 MINE 3.\nTransmission stopped.\n" +
                                       MemoryProtectCause("the Triton KBD"));
  EXPECT_EQ(tx().Status, "Stopped: the Triton KBD refused Program A003 MINE 3");
  // A later ACK sends nothing more.
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x23, 0xF7}));
  EXPECT_EQ(s.SentWith(0x4C).size(), 4u);
  EXPECT_EQ(finished, 0);
}

TEST_F(BulkTransmitTest, ClosingDuringATransmissionStopsItAndLaterSlotDumpsGoOutAtOnce) {
  FillProgramBank(s.app, 0, 540);
  Start(kTransmitProgramBank, 0, true);
  tx().Close();
  EXPECT_FALSE(s.app.State().Transfers.SyncToTriton);
  EXPECT_FALSE(s.app.Midi().BulkQueueMode);
  s.Pump();
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  s.app.Midi().SendProgramBankSlot(s.app.Image().Program(0, 9), 0, 9, false);
  EXPECT_EQ(s.SentWith(0x4C).size(), 2u);
}

TEST_F(BulkTransmitTest, AllDataGoesOutPartByPartWithTheIntervalOfEachKind) {
  s.app.Config().MossBoardPresent = 0;  // bank F stays at home
  for (int b = 0; b < 6; ++b) FillProgramBank(s.app, b, b == 5 ? 604 : 540);
  for (int b = 0; b < 4; ++b)
    for (int n = 0; n < 128; ++n) ASSERT_EQ(s.app.Image().PutCombi(b, n, InstrumentStandIn::NamedRecord("C", 448, b + n)), "");
  const ModelProfile& p = s.app.Profile();
  for (int k = 0; k <= p.LastUserDrumKit; ++k)
    ASSERT_EQ(s.app.Image().PutDrumKit(k, InstrumentStandIn::NamedRecord("KIT", 4112, k)), "");
  for (int n = 0; n <= p.LastUserPattern; ++n)
    ASSERT_EQ(s.app.Image().PutPattern(p.FirstUserPattern + n, InstrumentStandIn::NamedRecord("PAT", 320, n)), "");
  ASSERT_EQ(s.app.Image().PutGlobal(InstrumentStandIn::NamedRecord("MY GLOBAL", p.GlobalDataSize, 3)), "");

  Start(kTransmitAllData, 0, false);
  const int total = 5 * 128 + 4 * 128 + (p.LastUserDrumKit + 1) + (p.LastUserPattern + 1) + 1;
  EXPECT_EQ(tx().ProgressMax, total);
  std::vector<std::pair<int, int>> intervals;  // (function byte sent, timer interval)
  int ticks = 0;
  while (timer().IsActive() && ticks < total + 20) {
    timer().Tick();
    ++ticks;
    if (!s.link.Sent.empty()) intervals.emplace_back(rec::Get(s.link.Sent.back(), 5), timer().Interval());
    s.Pump();
  }
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(static_cast<int>(s.link.Sent.size()), total);
  EXPECT_EQ(s.SentWith(0x4C).size(), 5u * 128);
  EXPECT_EQ(s.SentWith(0x52).size(), static_cast<std::size_t>(p.LastUserDrumKit + 1));
  EXPECT_EQ(rec::Get(s.link.Sent.back(), 5), 0x51);  // the global data last
  // Kits follow at the kits' pace.
  EXPECT_NE(std::find(intervals.begin(), intervals.end(), std::make_pair(0x52, 1500)), intervals.end());
  EXPECT_NE(std::find(intervals.begin(), intervals.end(), std::make_pair(0x4D, 150)), intervals.end());
  EXPECT_EQ(s.standIn.Image.Program(4, 127), s.app.Image().Program(4, 127));
  EXPECT_NE(s.standIn.Image.Program(5, 0), s.app.Image().Program(5, 0));  // no MOSS board: F not sent
  EXPECT_EQ(s.standIn.Image.Combi(3, 5), s.app.Image().Combi(3, 5));
  EXPECT_EQ(s.standIn.Image.DrumKit(7), s.app.Image().DrumKit(7));
  EXPECT_EQ(s.standIn.Image.GlobalData(), s.app.Image().GlobalData());
}

// A slot the image holds no record in (a bank read in part) is left out;
// the image takes no record of another size at all.
TEST_F(BulkTransmitTest, EmptySlotsAreLeftOutAndAnUnknownKindSendsNothing) {
  FillProgramBank(s.app, 1, 540, 7);
  EXPECT_EQ(s.app.Image().PutProgram(1, 7, "short"), "in program B007, it is a program of 5 bytes; Bank B holds programs of 540 bytes");
  EXPECT_TRUE(s.app.Image().Program(1, 7).empty());
  Start(kTransmitProgramBank, 1, true);
  EXPECT_EQ(tx().ProgressMax, 127);
  s.Pump();
  EXPECT_EQ(s.SentWith(0x4C).size(), 127u);
  EXPECT_EQ(finished, 1);

  s.link.Sent.clear();
  Start(12345, 0, true);
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_FALSE(tx().Running());
}

// All data replace everything on the instrument: the run asks first,
// naming the model served as the other messages do, and Cancel sends
// nothing.
TEST_F(BulkTransmitTest, AllDataAskBeforeTheyStart) {
  FillProgramBank(s.app, 0, 540);
  s.prompts.Answers = {false};
  Start(kTransmitAllData, 0, false);
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0],
            "Transmit All Data replaces the programs, combinations, drum kits, arpeggio patterns and global data on the "
            "Triton KBD with those of the editor.\nStart the transmission?");
  EXPECT_FALSE(tx().Running());
  EXPECT_TRUE(s.link.Sent.empty());
  Start(kTransmitAllData, 0, false);  // OK
  EXPECT_TRUE(tx().Running());
  // A bank alone asks nothing.
  tx().Close();
  s.prompts.Questions.clear();
  Start(kTransmitProgramBank, 0, false);
  EXPECT_TRUE(s.prompts.Questions.empty());
}

// A kit's name padded with NULs or blanks, or never given (sixteen NULs),
// is named without them: the status and the refusal name the kit by its
// number alone when it has no name.
TEST_F(BulkTransmitTest, AKitNamedByNulsOrBlanksIsNamedWithoutThem) {
  struct Case {
    const char* what;
    Bytes name;  // the kit's 16 name bytes
    std::string named;
  };
  const Case cases[] = {
      {"never named", Bytes(16, '\0'), "Drum Kit 000"},
      {"blanks", Bytes(16, ' '), "Drum Kit 000"},
      {"NULs after the name", Bytes("Kick Kit") + Bytes(8, '\0'), "Drum Kit 000 Kick Kit"},
      {"blanks after the name", Bytes("Kick Kit        "), "Drum Kit 000 Kick Kit"},
      {"a blank inside", Bytes("Kick Kit") + Bytes(4, ' ') + Bytes(4, '\0'), "Drum Kit 000 Kick Kit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes kit = test::FormedDrumKit(7);
    rec::Put(kit, 1, c.name);
    ASSERT_EQ(s.app.Image().PutDrumKit(0, kit), "");
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    Start(kTransmitDrumKits, 0, true);
    EXPECT_EQ(tx().Status, "Sending " + c.named);
    s.Pump();
    EXPECT_EQ(tx().Status, "Stopped: the Triton KBD refused " + c.named);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"The Triton KBD refused " + c.named +
                                                           ".\nTransmission stopped.\n" + kProtect});
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    tx().Close();
  }
}

// A paced transmission goes at its pace whatever the ACKs do, and ends once
// the last element is answered or past its deadline: with no answer at all
// it says so; with answers lost it counts what came in order and says how
// uncertain the names are.
TEST_F(BulkTransmitTest, APacedTransmissionCountsTheAnswersInOrderAndSaysWhatIsUncertain) {
  FillProgramBank(s.app, 2, 540);
  const struct {
    const char* name;
    std::set<int> silent, refused;
    std::string words, status;
  } cases[] = {
      {"an instrument that never answers", {}, {},
       "The Triton KBD acknowledged none of the 128 programs: no answer came from it. They were sent; whether it "
       "took them cannot be told (its MIDI OUT may not reach the computer).",
       "Finished: 0 refused, 128 not answered"},
      {"two answers lost, two refusals", {10, 20}, {50, 60},
       "The Triton KBD acknowledged 124 of the 128 programs, refused 2 and did not answer for 2.\nAn answer names no "
       "element, and 2 were lost, so which programs went unanswered cannot be told: 2 of Program C000-C127.\nRefused "
       "by the order of the answers: Program C048 MINE 48, Program C058 MINE 58; each may instead be one of the 2 "
       "after it.\n" +
           kProtect,
       "Finished: 2 refused, 2 not answered"},
      {"every answer come", {}, {7}, "The Triton KBD refused 1 of the 128 elements sent: Program C007 MINE 7.\n" + kProtect,
       "Finished: 1 refused, 0 not answered"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.prompts.Messages.clear();
    const bool silent = std::string(c.name) == "an instrument that never answers";
    Start(kTransmitProgramBank, 2, false);
    for (int tick = 0; tick < 200 && timer().IsActive(); ++tick) {
      s.standIn.AnswerWith = silent || c.silent.count(tick) ? InstrumentStandIn::Answer::Silent
                             : c.refused.count(tick)      ? InstrumentStandIn::Answer::Err
                                                          : InstrumentStandIn::Answer::Ack;
      timer().Tick();
    }
    EXPECT_EQ(s.SentWith(0x4C).size() % 128, 0u);
    EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
    s.Pump();
    test::PastDeadlines(s.app);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.words});
    EXPECT_EQ(tx().Status, c.status);
    EXPECT_FALSE(tx().Running());
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    test::PastDeadlinesAndLate(s.app);
  }
}

// Answers lost early, then every answer come while its element was the
// newest sent: those answers can only be their own elements', and the
// elements left unanswered are named outright, each refusal for certain,
// at the run's end and at a change of the MIDI ports alike.
TEST_F(BulkTransmitTest, AnswersThatCanOnlyBeTheirOwnAreNamedForCertainAfterAnswersLost) {
  FillProgramBank(s.app, 2, 540);
  const std::string words =
      "The Triton KBD acknowledged 123 of the 128 programs, refused 2 and did not answer for 3.\nNot answered: "
      "Program C001-C003.\nRefused: Program C000 MINE 0, Program C005 MINE 5.\n" +
      kProtect;
  const std::string portWords =
      "The transmission stopped after Program C009 MINE 9: the MIDI ports changed.\nThe Triton KBD acknowledged 5 "
      "of the 10 sent, refused 2, did not answer for 3.\nRefused: Program C000 MINE 0, Program C005 MINE 5.\nNot "
      "sent: Program C010 MINE 10 and the 117 elements after it.\n" +
      kProtect;
  for (const bool ports : {false, true}) {
    SCOPED_TRACE(ports ? "the MIDI ports changed after C009" : "the run's end");
    s.prompts.Messages.clear();
    Start(kTransmitProgramBank, 2, false);
    for (int tick = 0; tick < 200 && timer().IsActive(); ++tick) {
      if (ports && tick == 10) {
        s.app.Midi().PortsChanged("the MIDI ports changed");
        timer().Tick();
        break;
      }
      s.standIn.AnswerWith = tick >= 1 && tick <= 3 ? InstrumentStandIn::Answer::Silent
                             : tick == 0 || tick == 5 ? InstrumentStandIn::Answer::Err
                                                      : InstrumentStandIn::Answer::Ack;
      timer().Tick();
      // C001-C003 go unanswered past their deadlines and late time; every
      // other answer comes before the next element goes.
      if (tick == 3) test::PastDeadlinesAndLate(s.app);
      if (tick < 1 || tick > 3) s.Pump();
    }
    s.Pump();
    test::PastDeadlines(s.app);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{ports ? portWords : words});
    EXPECT_FALSE(tx().Running());
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    test::PastDeadlinesAndLate(s.app);
  }
}

// The stop button ends a run; a second start while one runs does nothing.
TEST_F(BulkTransmitTest, StopEndsTheRunAndStartWaitsForIt) {
  FillProgramBank(s.app, 0, 540);
  Start(kTransmitProgramBank, 0, false);
  timer().Tick();
  const std::size_t sent = s.link.Sent.size();
  Start(kTransmitProgramBank, 0, false);
  EXPECT_EQ(tx().Progress, 1) << "a running transmission is not restarted";
  s.Pump();  // nothing owed: the stop ends it at once
  tx().Stop();
  EXPECT_FALSE(tx().Running());
  EXPECT_FALSE(timer().IsActive());
  EXPECT_EQ(tx().Status.rfind("Stopped", 0), 0u);
  timer().Tick();
  EXPECT_EQ(s.link.Sent.size(), sent);
}

// Stopped with elements gone out and not answered yet, a paced run sends
// nothing more and ends once their answers are in (or past their deadlines),
// in one message: a refusal of the element in flight is counted there, with
// the likely cause of a refused write, and never said again apart.
TEST_F(BulkTransmitTest, AStopWaitsForTheAnswersOwedAndEndsInOneMessage) {
  FillProgramBank(s.app, 2, 540);
  const std::string stopped = "\nTransmission stopped.";
  const struct {
    const char* name;
    std::vector<InstrumentStandIn::Answer> answers;  // of each element sent, in turn
    int pumpedBeforeStop;                            // elements answered before the stop
    std::string words, status;
  } cases[] = {
      {"the one element sent refused after the stop",
       {InstrumentStandIn::Answer::Err},
       0,
       "The Triton KBD refused the one element sent: Program C000 MINE 0." + stopped + "\n" + kProtect,
       "Stopped after Program C000 MINE 0"},
      {"one refused before the stop, the one in flight after it",
       {InstrumentStandIn::Answer::Err, InstrumentStandIn::Answer::Err},
       1,
       "The Triton KBD refused 2 of the 2 elements sent: Program C000-C001." + stopped + "\n" +
           kProtect,
       "Stopped after Program C001 MINE 1"},
      {"the one in flight acknowledged",
       {InstrumentStandIn::Answer::Err, InstrumentStandIn::Answer::Ack},
       1,
       "The Triton KBD refused 1 of the 2 elements sent: Program C000 MINE 0." + stopped + "\n" + kProtect,
       "Stopped after Program C001 MINE 1"},
      {"the one element sent never answered",
       {InstrumentStandIn::Answer::Silent},
       0,
       "The Triton KBD did not answer for the one program sent: no answer came from it. It was sent; whether it took "
       "it cannot be told (its MIDI OUT may not reach the computer)." + stopped,
       "Stopped after Program C000 MINE 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.prompts.Messages.clear();
    Start(kTransmitProgramBank, 2, false);
    for (std::size_t k = 0; k < c.answers.size(); ++k) {
      s.standIn.AnswerWith = c.answers[k];
      timer().Tick();
      if (static_cast<int>(k) < c.pumpedBeforeStop) s.Pump();
    }
    const std::size_t sent = s.link.Sent.size();
    tx().Stop();
    EXPECT_TRUE(tx().Running()) << "it waits for the answer owed";
    EXPECT_EQ(tx().Status, "Stopping: waiting for the Triton KBD's answers");
    EXPECT_TRUE(s.prompts.Messages.empty());
    timer().Tick();
    s.Pump();
    test::PastDeadlines(s.app);
    EXPECT_EQ(s.link.Sent.size(), sent) << "nothing more goes out";
    EXPECT_FALSE(tx().Running());
    EXPECT_EQ(tx().Status, c.status);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.words});
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  }
  // Stop again while it waits ends it at once.
  s.prompts.Messages.clear();
  Start(kTransmitProgramBank, 2, false);
  timer().Tick();
  tx().Stop();
  EXPECT_TRUE(tx().Running());
  tx().Stop();
  EXPECT_FALSE(tx().Running());
  EXPECT_EQ(tx().Status, "Stopped after Program C000 MINE 0");
  s.Pump();
  test::PastDeadlinesAndLate(s.app);
}

// A transmission opened for data just placed in the editor: an end that
// leaves the instrument without them gives the loaded data's words how much
// it lacks and why, once, and they are added to the end's own message (or
// said alone); each later run's end does the same (a Start again after a
// refusal); a transmission acknowledged whole, or closed where nothing
// reaches an instrument, gives none, and the window closed after an end
// says nothing more.
TEST(BulkTransmitLoaded, AnEndThatLeavesTheInstrumentWithoutTheLoadedDataSaysSoOnce) {
  using Lack = BulkTransmitter::Lack;
  struct Case {
    const char* name;
    std::function<void(StandInSession&, BulkTransmitter&)> run;
    std::vector<std::string> asked;  // "<lack>: <why>"
    std::vector<std::string> said;
  };
  const auto start = [](StandInSession& s, BulkTransmitter& tx, bool sync) {
    FillProgramBank(s.app, 2, 540);
    tx.TransmitKind = kTransmitProgramBank;
    tx.Number = 2;
    tx.Start(sync);
  };
  // The first element refused: the instrument holds none of the bank.
  const std::string refusedWords = "All: it refused Program C000 MINE 0; Program C001 MINE 1 and the 126 elements "
                                   "after it were not sent";
  const std::vector<Case> cases = {
      {"acknowledged whole",
       [&](StandInSession& s, BulkTransmitter& tx) {
         start(s, tx, true);
         s.Pump();
         tx.Close();
       },
       {},
       {}},
      {"closed before Start", [](StandInSession&, BulkTransmitter& tx) { tx.Close(); }, {"Nothing: nothing was sent"},
       {"WORDS"}},
      {"closed before Start, off line",
       [](StandInSession& s, BulkTransmitter& tx) {
         s.app.RunFlags().OfflineMode = true;
         tx.Close();
       },
       {},
       {}},
      {"closed before Start, no output",
       [](StandInSession& s, BulkTransmitter& tx) {
         s.app.Midi().SetOutput(nullptr);
         tx.Close();
       },
       {},
       {}},
      {"refused, then closed",
       [&](StandInSession& s, BulkTransmitter& tx) {
         s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
         start(s, tx, true);
         s.Pump();
         tx.Close();
       },
       {refusedWords},
       {"The Triton KBD refused Program C000 MINE 0.\nTransmission stopped.\n" + kProtect + "\n\nWORDS"}},
      {"refused, then started again and refused",
       [&](StandInSession& s, BulkTransmitter& tx) {
         s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
         start(s, tx, true);
         s.Pump();
         tx.Start(true);
         s.Pump();
       },
       {refusedWords, refusedWords},
       {"The Triton KBD refused Program C000 MINE 0.\nTransmission stopped.\n" + kProtect + "\n\nWORDS",
        "The Triton KBD refused Program C000 MINE 0.\nTransmission stopped.\n" + kProtect + "\n\nWORDS"}},
      {"stopped after two, then closed",
       [&](StandInSession& s, BulkTransmitter& tx) {
         start(s, tx, false);
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         s.Pump();
         tx.Stop();
         tx.Close();
       },
       {"Some: the transmission was stopped after Program C001 MINE 1; Program C002 MINE 2 and the 125 elements "
        "after it were not sent"},
       {"WORDS"}},
      {"stopped after two, both refused",
       [&](StandInSession& s, BulkTransmitter& tx) {
         s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
         start(s, tx, false);
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         s.Pump();
         tx.Stop();
       },
       {"All: the transmission was stopped after Program C001 MINE 1; Program C002 MINE 2 and the 125 elements "
        "after it were not sent"},
       {"The Triton KBD refused 2 of the 2 elements sent: Program C000-C001.\nTransmission stopped.\n" + kProtect +
        "\n\nWORDS"}},
      {"stopped with the second unanswered",
       [&](StandInSession& s, BulkTransmitter& tx) {
         start(s, tx, false);
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         s.Pump();
         static_cast<ManualTimer&>(tx.SendTimer()).Tick();
         s.replies.clear();
         tx.Stop();
         test::PastDeadlines(s.app);  // the stop waits for the second's answer
       },
       {"Uncertain: the transmission was stopped after Program C001 MINE 1; Program C002 MINE 2 and the 125 elements "
        "after it were not sent"},
       {"The Triton KBD acknowledged 1 of the 2 programs and did not answer for 1.\nNot answered: Program C001 MINE "
        "1.\nTransmission stopped.\n\nWORDS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StandInSession s;
    BulkTransmitter& tx = s.app.Transfer().Transmit();
    std::vector<std::string> asked;
    tx.Loaded = [&asked](Lack lack, const std::string& why) {
      asked.push_back(std::string(lack == Lack::Nothing ? "Nothing"
                                  : lack == Lack::All   ? "All"
                                  : lack == Lack::Some  ? "Some"
                                                        : "Uncertain") +
                      ": " + why);
      return std::string("WORDS");
    };
    c.run(s, tx);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.prompts.Messages, c.said);
    // The window closed afterwards says nothing more, and forgets them.
    tx.Close();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(s.prompts.Messages, c.said);
    EXPECT_FALSE(tx.Loaded) << "cleared once the window closed";
  }
}

TEST_F(BulkTransmitTest, OffLineNothingStartsAndTheStatusSaysSo) {
  FillProgramBank(s.app, 0, 540);
  s.app.RunFlags().OfflineMode = true;
  Start(kTransmitProgramBank, 0, false);
  EXPECT_FALSE(tx().Running());
  EXPECT_FALSE(timer().IsActive());
  EXPECT_EQ(tx().Status, "OFF-LINE: nothing sent");
  EXPECT_EQ(finished, 0);
}

// A Transmit of the kits or of the patterns keeps what it sends in the
// store with one write of the file, never one per element: paced, the write
// is made as the pace starts (the first element goes at the first tick);
// synchronised, once the first element has gone. Stopped, it has been
// written already; the ACKs write nothing more. A Transmit of all data
// writes the kit file and the pattern file once each.
TEST_F(BulkTransmitTest, AKitOrPatternTransmitWritesItsStoreFileOnce) {
  const ModelProfile& p = s.app.Profile();
  for (int k = 0; k <= p.LastUserDrumKit; ++k)
    ASSERT_EQ(s.app.Image().PutDrumKit(k, InstrumentStandIn::NamedRecord("MY KIT", 4112, k)), "");
  for (int n = 0; n <= p.LastUserPattern; ++n)
    ASSERT_EQ(s.app.Image().PutPattern(p.FirstUserPattern + n, InstrumentStandIn::NamedRecord("MY PAT", 320, n)), "");
  const struct {
    const char* name;
    int kind;
    bool sync;
    bool stop;
  } cases[] = {
      {"kits, paced", kTransmitDrumKits, false, false},  {"kits, synchronised", kTransmitDrumKits, true, false},
      {"patterns, paced", kTransmitPatterns, false, false}, {"patterns, synchronised", kTransmitPatterns, true, false},
      {"kits, stopped", kTransmitDrumKits, false, true},   {"patterns, stopped", kTransmitPatterns, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool kits = c.kind == kTransmitDrumKits;
    const std::filesystem::path store =
        kits ? DrumKitStorePath(s.app.WorkingFolder(), p) : PatternStorePath(s.app.WorkingFolder(), p);
    std::filesystem::remove(store);
    // What had been written when the first element reached the instrument.
    std::uint64_t atFirst = ~0ull;
    const FileWriteCounts before = FileWritesSoFar();
    const auto receive = s.link.Receive;
    s.link.Receive = [&](const Bytes& reply) {
      if (atFirst == ~0ull) atFirst = FileWritesSoFar().Files - before.Files;
      receive(reply);
    };
    Start(c.kind, 0, c.sync);
    if (c.sync) {
      EXPECT_EQ(atFirst, 0u) << "the first element goes before the store is written";
      s.DeliverOne();  // one ACK: the next element
    } else {
      timer().Tick();
      timer().Tick();
      EXPECT_EQ(atFirst, 1u);
    }
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    if (c.stop) {
      tx().Stop();
      s.Pump();  // the answers owed: the stop ends with them
    } else if (c.sync) {
      s.Pump();
    } else {
      while (tx().Running() && timer().IsActive()) {
        timer().Tick();
        s.Pump();
      }
      s.Pump();
    }
    EXPECT_FALSE(tx().Running());
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    s.link.Receive = receive;
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(store, text));
    const int size = kits ? form::kDrumKit : form::kPattern;
    const int last = kits ? p.LastUserDrumKit : p.LastUserPattern;
    for (int n = 0; n <= last; ++n)
      ASSERT_EQ(rec::Mid(text, 1 + n * size, size),
                kits ? s.app.Image().DrumKit(n) : s.app.Image().Pattern(p.FirstUserPattern + n))
          << n;
    s.replies.clear();
    test::PastDeadlinesAndLate(s.app);
  }

  // All data: the kit file and the pattern file once each (the banks wait
  // for the exit write).
  const FileWriteCounts before = FileWritesSoFar();
  const int ended = finished;
  tx().AllDataConfirmed = true;
  Start(kTransmitAllData, 0, true);
  s.Pump();
  EXPECT_EQ(finished, ended + 1);
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 2u);
}

class RackBulkTransmitTest : public BulkTransmitTest {
 protected:
  RackBulkTransmitTest() : BulkTransmitTest(kModelTritonRack) {}
};

TEST_F(RackBulkTransmitTest, TheLastExbBankIsSentAndNoGmBank) {
  const int lastExb = ExbProgramImageBank(s.app.Profile(), 7);
  ASSERT_EQ(lastExb, 14);
  FillProgramBank(s.app, lastExb, 540);
  Start(kTransmitProgramBank, lastExb, true);
  s.Pump();
  EXPECT_EQ(s.SentWith(0x4C).size(), 128u);
  EXPECT_EQ(s.standIn.Image.Program(lastExb, 3), s.app.Image().Program(lastExb, 3));

  s.link.Sent.clear();
  FillProgramBank(s.app, GmBankImageIndex(s.app.Profile()), 540);
  Start(kTransmitProgramBank, GmBankImageIndex(s.app.Profile()), true);
  EXPECT_TRUE(s.link.Sent.empty());
}

}  // namespace
}  // namespace pel
