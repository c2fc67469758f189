#include "midi/receive_run.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/codec.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/record_forms.h"
#include "banks/working_store.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/conversation_clock.h"
#include "support/hex_bytes.h"
#include "support/no_answer_causes.h"
#include "support/receive_fakes.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::kCheckDumps;

using test::StandInSession;
using test::ToHex;
using Words = std::vector<std::string>;

// A session on line to the stand-in whose Receive window's calls are
// counted.
struct RunSession {
  explicit RunSession(int model = kModelTriton, bool extreme = false) : s(model, extreme) {
    run().Changed = [this] { progress.push_back(run().Progress); };
    run().CloseRequested = [this] { ++closed; };
  }
  ReceiveRun& run() { return s.app.Transfer().Receive(); }
  const Words& Said() const { return s.prompts.Messages; }

  // What the run asked for, in order, one word per bank or part: "P0" a
  // program bank (SysEx number), "C3" a combination bank, "K" the drum kits,
  // "T" the patterns, "G" the global data.
  std::string Asked() const {
    std::string out;
    std::string last;
    for (const Bytes& m : s.link.Sent) {
      std::string word;
      switch (rec::Get(m, 5)) {
        case 0x1C: word = "P" + std::to_string(rec::Get(m, 6) % 16); break;
        case 0x1D: word = "C" + std::to_string(rec::Get(m, 6) % 16); break;
        case 0x0D: word = "K"; break;
        case 0x34: word = "T"; break;
        case 0x0E: word = "G"; break;
        default: continue;
      }
      if (word == last) continue;
      out += (out.empty() ? "" : " ") + word;
      last = word;
    }
    return out;
  }

  StandInSession s;
  std::vector<int> progress;
  int closed = 0;
};

class ReceiveRunTest : public ::testing::Test, public RunSession {
 protected:
  explicit ReceiveRunTest(int model = kModelTriton) : RunSession(model) {}
};

TEST_F(ReceiveRunTest, EachKindSetsItsStatusRangeAndFirstRequest) {
  struct Case {
    int kind;
    bool small;
    std::string request;  // bytes after the header
    std::string status;
    int range;
  };
  const ModelProfile& p = s.app.Profile();
  // Whole banks of everything: the bar counts the steps of the run, one per
  // bank (A-E without the MOSS board, A-D), then the kits, the patterns and
  // the global data.
  const int everythingSteps = (p.ProgramBankCount - 1) + p.CombiBankCount + 3;
  const Case cases[] = {
      {kReceiveProgramBanks, true, "1C 22 00 00 F7", "Requesting Program Bank C", 128},
      {kReceiveProgramBanks, false, "1C 12 00 00 F7", "Requesting Program Bank C", 128},
      {kReceiveCombiBanks, true, "1D 22 00 00 F7", "Requesting Combi Bank C", 128},
      {kReceiveEverything, true, "1C 20 00 00 F7", "Requesting Program Bank A", 128},
      {kReceiveEverything, false, "1C 10 00 00 F7", "Requesting Program Bank A", everythingSteps},
      {kReceiveDrumKits, true, "0D 01 00 00 F7", "Requesting User Drum Kits... ", p.LastUserDrumKit + 1},
      {kReceiveDrumKits, false, "0D 00 00 00 F7", "Requesting User Drum Kits... ", p.LastUserDrumKit + 1},
      {kReceivePatterns, true, "34 40 00 00 F7", "Requesting User Patterns... ", p.LastUserPattern + 1},
      {kReceivePatterns, false, "34 00 00 00 F7", "Requesting User Patterns... ", p.LastUserPattern + 1},
  };
  for (const Case& c : cases) {
    s.link.Sent.clear();
    run().StopButton();
    run().Choose(c.kind, 2);
    run().SmallDumps = c.small;
    run().StartButton();
    ASSERT_EQ(s.link.Sent.size(), 1u) << c.kind;
    EXPECT_EQ(ToHex(s.link.Sent[0].substr(4)), c.request) << c.kind << " " << c.small;
    EXPECT_EQ(run().Status, c.status);
    EXPECT_EQ(run().ProgressMax, c.range);
    EXPECT_TRUE(run().Running());
    s.replies.clear();
  }
  // Any other kind sends nothing.
  s.link.Sent.clear();
  run().Start_Receive(77);
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_TRUE(Said().empty());
}

// Where a run goes after each bank, one slot at a time and whole: every
// bank of the kind the model has (bank F only with the MOSS board, the EXB
// banks after the internal ones), one bank alone, or everything: programs,
// combinations, kits, patterns and the global data. Each run ends with its
// window closed once its last answer came.
TEST(ReceiveRunOrder, EachRunAsksForItsBanksInTurnAndClosesAtItsEnd) {
  const struct {
    const char* name;
    int model;
    bool extreme;
    bool moss;
    int kind;
    int bank;
    bool allBanks;
    const char* asked;
  } cases[] = {
      {"all program banks, no MOSS board: A-E", kModelTriton, false, false, kReceiveProgramBanks, 0, true,
       "P0 P1 P2 P3 P4"},
      {"all program banks with the MOSS board: A-F", kModelTriton, false, true, kReceiveProgramBanks, 0, true,
       "P0 P1 P2 P3 P4 P5"},
      {"one program bank", kModelTriton, false, false, kReceiveProgramBanks, 1, false, "P1"},
      {"LE: all program banks A-D", kModelTritonLE, false, false, kReceiveProgramBanks, 0, true, "P0 P1 P2 P3"},
      {"Studio without MOSS: F skipped to the EXB banks", kModelTritonStudio, false, false, kReceiveProgramBanks, 0,
       true, "P0 P1 P2 P3 P4 P6 P7 P8 P9 P10 P11 P12"},
      {"one EXB program bank", kModelTritonStudio, true, false, kReceiveProgramBanks, 7, false, "P7"},
      {"all combination banks", kModelTriton, false, false, kReceiveCombiBanks, 0, true, "C0 C1 C2 C3"},
      {"Rack: internal combinations, then the EXB ones", kModelTritonRack, false, false, kReceiveCombiBanks, 0, true,
       "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 C10 C11 C12"},
      {"one EXB combination bank", kModelTritonRack, false, false, kReceiveCombiBanks, 6, false, "C6"},
      {"everything", kModelTriton, false, true, kReceiveEverything, 0, false,
       "P0 P1 P2 P3 P4 P5 C0 C1 C2 C3 K T G"},
      {"LE: everything", kModelTritonLE, false, false, kReceiveEverything, 0, false, "P0 P1 P2 P3 C0 C1 C2 K T G"},
      {"drum kits", kModelTriton, false, false, kReceiveDrumKits, 0, false, "K"},
      {"patterns", kModelTriton, false, false, kReceivePatterns, 0, false, "T"},
  };
  for (const auto& c : cases) {
    for (const bool small : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (small ? ", Small Dumps" : ", whole"));
      // The longest ones whole only: the slot road is the same.
      if (small && ((c.model != kModelTriton && c.model != kModelTritonLE && c.allBanks) ||
                    (c.kind == kReceiveEverything && c.model == kModelTriton)))
        continue;
      RunSession f(c.model, c.extreme);
      f.s.app.Config().MossBoardPresent = c.moss ? 1 : 0;
      f.run().SmallDumps = small;
      f.run().Choose(c.kind, c.bank, c.allBanks);
      f.run().StartButton();
      f.s.Pump();
      EXPECT_EQ(f.Asked(), c.asked);
      EXPECT_EQ(f.closed, 1);
      EXPECT_FALSE(f.run().Running());
      EXPECT_TRUE(f.Said().empty()) << f.Said().front();
    }
  }
}

// The slot steps name the bank as the Receive window does, EXB banks
// "EXB-B", or "H" on the Extreme, and the bar follows the slots.
TEST(ReceiveRunOrder, SlotStepsNameTheirBank) {
  const struct {
    int model;
    bool extreme;
    int kind;
    int bank;
    const char* status;
  } cases[] = {
      {kModelTriton, false, kReceiveProgramBanks, 2, "Program - Bn: C Pr: 5 received..."},
      {kModelTritonStudio, false, kReceiveProgramBanks, 7, "Program - Bn: EXB-B Pr: 5 received..."},
      {kModelTritonStudio, true, kReceiveProgramBanks, 6, "Program - Bn: H Pr: 5 received..."},
      {kModelTritonRack, false, kReceiveCombiBanks, 6, "Combi - Bn: EXB-B Cm: 5 received..."},
      {kModelTritonStudio, true, kReceiveCombiBanks, 5, "Combi - Bn: H Cm: 5 received..."},
      {kModelTriton, false, kReceiveDrumKits, 0, "Drum Kit - Int: 6 received..."},
      {kModelTriton, false, kReceivePatterns, 0, "Pattern - Int: 6 received..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    StandInSession s(c.model, c.extreme);
    ReceiveRun& run = s.app.Transfer().Receive();
    run.SmallDumps = true;
    run.Choose(c.kind, c.bank);
    run.StartButton();
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(s.replies.size(), 1u);
      const Bytes m = s.replies.front();
      s.replies.pop_front();
      s.app.Receive().ReceiveSysEx(m);
    }
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Progress, 5);
    EXPECT_TRUE(run.Running());
  }
}

// Closing the window ends the run, said once; its answer, when it comes, is
// dropped as late: nothing stored, nothing requested.
TEST_F(ReceiveRunTest, ClosingTheWindowEndsTheRunAloudAndItsLateAnswerChangesNothing) {
  run().SmallDumps = true;
  run().Choose(kReceiveProgramBanks, 0, true);
  run().StartButton();
  const Bytes held = s.app.Image().Program(0, 0);
  run().Closed();
  EXPECT_FALSE(run().Running());
  EXPECT_EQ(Said(), Words{"The receive run stopped at:\nRequesting Program Bank A\n\nThe Receive window was closed "
                          "before the Triton KBD answered."});
  s.link.Sent.clear();
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(0, 0), held);
  EXPECT_TRUE(s.link.Sent.empty());
  run().Closed();  // closing again says nothing more
  EXPECT_EQ(Said().size(), 1u);
}

// Start asked again while a run waits, and answered Cancel: nothing new
// starts, and the run still waiting keeps its own say for the requests it
// sends next (one kit at a time). A kit changed after its Start is asked
// for when its answer comes; Cancel then keeps it.
TEST_F(ReceiveRunTest, AStartCancelledLeavesTheWaitingRunItsOwnSay) {
  run().SmallDumps = true;
  run().Choose(kReceiveDrumKits, 0, false);
  run().StartButton();
  ASSERT_TRUE(run().Running());
  ASSERT_TRUE(s.prompts.Questions.empty()) << "nothing was changed at Start";
  Bytes kit = s.standIn.Image.DrumKit(2);
  ASSERT_GE(kit.size(), 17u);
  rec::Put(kit, 1, "RENAMED KIT     ");
  ASSERT_EQ(s.app.Image().PutDrumKit(2, kit), "");
  s.prompts.Answers = {false, false};
  run().StartButton();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0].rfind("Receiving from the Triton KBD replaces drum kit 002", 0), 0u)
      << s.prompts.Questions[0];
  EXPECT_TRUE(run().Running()) << "the run still waits for its kits";
  s.Pump();
  ASSERT_EQ(s.prompts.Questions.size(), 2u) << "the kits' answer asks for the kit changed after the run's Start";
  EXPECT_NE(s.prompts.Questions[1].find("as asked: loading it replaces drum kit 002"), std::string::npos)
      << s.prompts.Questions[1];
  EXPECT_EQ(s.app.Image().DrumKit(2), kit);
  EXPECT_TRUE(s.app.Image().DrumKitEdited(2));
}

class StudioReceiveRunTest : public ReceiveRunTest {
 protected:
  StudioReceiveRunTest() : ReceiveRunTest(kModelTritonStudio) {}
};

TEST_F(StudioReceiveRunTest, EveryProgramBankOneByOneFillsTheImageWithTheProgressMoving) {
  s.app.Config().MossBoardPresent = 1;
  run().SmallDumps = true;
  run().Choose(kReceiveProgramBanks, 0, true);
  run().StartButton();
  s.Pump();
  const ModelProfile& p = s.app.Profile();
  // Banks A-F and the seven EXB banks, 128 slots each, one request per slot.
  EXPECT_EQ(s.SentWith(0x1C).size(), (6u + 7u) * 128u);
  for (int b = 0; b < 6; ++b) EXPECT_EQ(s.app.Image().Program(b, 127), s.standIn.Image.Program(b, 127)) << b;
  const int xg = ExbProgramImageBank(p, 6);
  EXPECT_EQ(s.app.Image().Program(xg, 64), s.standIn.Image.Program(xg, 64));
  EXPECT_EQ(s.app.Image().Program(5, 3).size(), 604u);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(run().Running());
  // The bar climbed to 127 in every bank.
  EXPECT_EQ(std::count(progress.begin(), progress.end(), 127), 13);
  EXPECT_NE(std::find(progress.begin(), progress.end(), 64), progress.end());
  EXPECT_EQ(run().Status, "Program - Bn: EXB-G Pr: 127 received...");
}

TEST_F(ReceiveRunTest, AllDataAtOnceFillsTheImageKindByKind) {
  s.app.Config().MossBoardPresent = 1;
  run().SmallDumps = false;
  run().Start_Receive(kReceiveEverything);
  s.Pump();
  const ModelProfile& p = s.app.Profile();
  EXPECT_EQ(s.SentWith(0x1C).size(), 6u);  // six whole program banks
  EXPECT_EQ(s.SentWith(0x1D).size(), 4u);  // four whole combination banks
  EXPECT_EQ(s.SentWith(0x0D).size(), 1u);
  EXPECT_EQ(s.SentWith(0x34).size(), 1u);
  EXPECT_EQ(s.SentWith(0x0E).size(), 1u);
  for (int b = 0; b < 6; ++b) EXPECT_EQ(s.app.Image().Program(b, 100), s.standIn.Image.Program(b, 100)) << b;
  for (int b = 0; b < 4; ++b) EXPECT_EQ(s.app.Image().Combi(b, 5), s.standIn.Image.Combi(b, 5)) << b;
  EXPECT_EQ(s.app.Image().DrumKit(p.LastUserDrumKit), s.standIn.Image.DrumKit(p.LastUserDrumKit));
  EXPECT_EQ(s.app.Image().Pattern(p.FirstUserPattern + 9), s.standIn.Image.Pattern(p.FirstUserPattern + 9));
  EXPECT_EQ(s.app.Image().GlobalData(), s.standIn.Image.GlobalData());
  EXPECT_FALSE(run().Running());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(run().Status, "Requesting Global Data");
  // The bar moved step by step, to the global data's.
  for (int step = 0; step < run().ProgressMax; ++step)
    EXPECT_NE(std::find(progress.begin(), progress.end(), step), progress.end()) << step;
}

// A run of everything whose drum-kit step gets no answer ends at that
// request's own deadline (its 2 s plus the kits' wire time), with a message
// naming the step and the span, and not a moment before; the bar moved bank
// by bank up to there.
TEST_F(ReceiveRunTest, AStepThatGetsNoAnswerEndsTheRunAtItsOwnDeadline) {
  run().SmallDumps = false;
  run().Start_Receive(kReceiveEverything);
  const ModelProfile& p = s.app.Profile();
  while (s.SentWith(0x0D).empty()) {
    ASSERT_EQ(s.replies.size(), 1u);
    const Bytes m = s.replies.front();
    s.replies.pop_front();
    s.app.Receive().ReceiveSysEx(m);
  }
  s.replies.clear();  // the instrument is silent
  EXPECT_EQ(run().Status, "Requesting User Drum Kits... ");
  for (int step = 0; step < run().ProgressMax - 3; ++step)
    EXPECT_NE(std::find(progress.begin(), progress.end(), step), progress.end()) << step;
  // 2 s plus the wire time of every user kit at 3,125 bytes/s.
  const Conversation::Entry& kits = s.app.Talk().Entries().back();
  const int deadline = s.app.Talk().DeadlineMs(kits.Ticket);
  const int kitBytes = p.UserDrumKitCount() * 4112;
  EXPECT_NEAR(deadline, 2000 + kitBytes * 8 / 7 * 1000 / 3125, 50);
  test::Elapse(s.app, deadline - 10);
  EXPECT_TRUE(Said().empty());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(run().Running());
  test::PastDeadlines(s.app);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(run().Running());
  ASSERT_EQ(Said().size(), 1u);
  const std::string seconds = std::to_string((deadline + 500) / 1000);
  EXPECT_EQ(Said()[0], "Nothing arrived from the Triton KBD within " + seconds +
                           " s at:\nRequesting User Drum Kits... \n\nThe receive run stopped. " + kCheckDumps);
}

// After Midi Setup's TEST said OK, a step that gets nothing names the likely
// cause, an interface that drops long system exclusive messages, and Small
// Dumps (unless they are on already); before it, the ports and cables, EXC
// and the interface, in that order.
TEST_F(ReceiveRunTest, NothingArrivedAfterATestOkNamesTheInterfaceAndSmallDumps) {
  const std::string head = "Nothing arrived from the Triton KBD within ";
  const std::string afterOk =
      "The receive run stopped. TEST said OK, so the requests reach the Triton KBD, but its answers do not come back "
      "whole: some MIDI interfaces (many cheap USB MIDI cables) drop long system exclusive messages";
  const struct {
    const char* what;
    bool test, small;
    std::string end;
  } cases[] = {
      {"no TEST", false, false, "The receive run stopped. " + kCheckDumps},
      {"TEST OK", true, false,
       afterOk + ", such as a bank. Use another interface; where single items do come through, \"Small Dumps\" in "
                 "the Receive window asks for one item at a time."},
      {"TEST OK, Small Dumps on", true, true, afterOk + ". Use another interface."},
  };
  MidiSetupController& setup = s.app.Transfer().MidiSetup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.test) {
      setup.Activated();  // Poll Triton
      s.Pump();
      setup.TestClicked();
      s.Pump();
      ASSERT_EQ(setup.TestTag, "OK");
    }
    s.prompts.Messages.clear();
    run().SmallDumps = c.small;
    run().Choose(kReceiveProgramBanks, 0);
    run().StartButton();
    s.replies.clear();  // the answer is lost on the way
    test::PastDeadlinesAndLate(s.app);
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0].rfind(head, 0), 0u) << Said()[0];
    EXPECT_EQ(Said()[0].substr(Said()[0].find("\n\n") + 2), c.end);
  }
}

// A whole program bank's step waits its bank's time on the wire (25-28 s,
// counted for the largest programs the bank may hold) and the 2 s beside
// it; one slot's, about 2.2 s.
TEST_F(ReceiveRunTest, AStepWaitsForItsDumpsTimeOnTheWire) {
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small);
    run().SmallDumps = small;
    run().Choose(kReceiveProgramBanks, 1);
    run().StartButton();
    s.replies.clear();
    const int deadline = s.app.Talk().DeadlineMs(s.app.Talk().Entries().back().Ticket);
    if (small) {
      EXPECT_GT(deadline, 2000);
      EXPECT_LT(deadline, 2000 + 1000);
    } else {
      EXPECT_GT(deadline, 2000 + 24000);
      EXPECT_LT(deadline, 2000 + 29000);
    }
    test::Elapse(s.app, deadline - 10);
    EXPECT_TRUE(run().Running());
    EXPECT_TRUE(Said().empty());
    test::PastDeadlinesAndLate(s.app);
    EXPECT_FALSE(run().Running());
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0].rfind("Nothing arrived from the Triton KBD within " + std::to_string((deadline + 500) / 1000) +
                                  " s at:\nRequesting Program Bank B\n",
                              0),
              0u)
        << Said()[0];
    s.prompts.Messages.clear();
  }
}

// A dump the editor refuses is said once. When it was the run's own
// answer the run ends there (what follows would be asked over data the
// editor did not take); a refused dump no run asked for (one from the
// instrument's panel, of a bank the model has not) leaves the run going.
TEST_F(ReceiveRunTest, ARefusedDumpEndsOnlyTheRunWhoseOwnAnswerItWas) {
  const struct {
    const char* name;
    bool own;
  } cases[] = {{"the run's own bank B, of 100 programs", true}, {"a panel dump of a bank the model has not", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    closed = 0;
    s.prompts.Messages.clear();
    run().SmallDumps = false;
    run().Choose(kReceiveProgramBanks, 1);
    run().StartButton();
    const std::vector<Bytes> answer(s.replies.begin(), s.replies.end());
    s.replies.clear();
    ASSERT_EQ(answer.size(), 1u);
    const Bytes held = s.app.Image().Program(1, 5);
    s.app.Receive().ReceiveSysEx(
        test::BankDump(s.app.Profile(), 0x4C, c.own ? 1 : 9, test::Filled(540 * (c.own ? 100 : 128), 'R')));
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0].rfind("The received program bank dump", 0), 0u) << Said()[0];
    EXPECT_EQ(run().Running(), !c.own);
    EXPECT_EQ(closed, c.own ? 1 : 0);
    EXPECT_EQ(s.app.Image().Program(1, 5), held);
    if (!c.own) {
      for (const Bytes& m : answer) s.app.Receive().ReceiveSysEx(m);
      EXPECT_EQ(s.app.Image().Program(1, 5), s.standIn.Image.Program(1, 5));
      EXPECT_EQ(closed, 1);
      EXPECT_FALSE(run().Running());
    }
    EXPECT_EQ(Said().size(), 1u);
    test::PastDeadlinesAndLate(s.app);
  }
}

// The stop button ends a run at once, said in the window; its late answer
// stores and requests nothing.
TEST(ReceiveRunStop, StopEndsTheRun) {
  StandInSession s;
  ReceiveRun& run = s.app.Transfer().Receive();
  run.SmallDumps = true;
  run.Start_Receive(kReceiveEverything);
  EXPECT_TRUE(run.Running());
  const Bytes held = s.app.Image().Program(0, 0);
  run.StopButton();
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(run.Status, "Stopped");
  s.link.Sent.clear();
  s.Pump();
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(s.app.Image().Program(0, 0), held);
  EXPECT_TRUE(s.prompts.Messages.empty());
}

// A run one item at a time writes each store file once, never once per
// item: the kit file when the kits are in, the pattern file when the
// patterns are in, the global data once (the program banks wait for the
// exit write, as always), and the store then holds what the instrument
// sent.
TEST(ReceiveRunStore, ARunOneItemAtATimeWritesEachStoreFileOnce) {
  RunSession f(kModelTritonLE);
  const ModelProfile& p = f.s.app.Profile();
  f.run().SmallDumps = true;
  f.run().Choose(kReceiveEverything);
  const FileWriteCounts before = FileWritesSoFar();
  f.run().StartButton();
  f.s.Pump();
  ASSERT_EQ(f.closed, 1);
  EXPECT_TRUE(f.Said().empty()) << f.Said().front();
  EXPECT_EQ(FileWritesSoFar().Files - before.Files, 3u);
  Bytes kits, patterns;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(f.s.app.WorkingFolder(), p), kits));
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(f.s.app.WorkingFolder(), p), patterns));
  for (int k = 0; k <= p.LastUserDrumKit; ++k)
    EXPECT_EQ(rec::Mid(kits, 1 + k * form::kDrumKit, form::kDrumKit), f.s.standIn.Image.DrumKit(k)) << k;
  for (int n = 0; n <= p.LastUserPattern; ++n)
    EXPECT_EQ(rec::Mid(patterns, 1 + n * form::kPattern, form::kPattern),
              f.s.standIn.Image.Pattern(p.FirstUserPattern + n))
        << n;
}

// However a run ends among its kits or patterns (Stop, the window closed,
// a step unanswered, a refusal), the items it received are kept in the
// store, in one write of their file; its late answer writes nothing.
TEST(ReceiveRunStore, ARunEndedAmongItsItemsKeepsWhatItReceivedInOneWrite) {
  const struct {
    const char* name;
    int kind;
    int ending;  // 0 Stop, 1 the window closed, 2 unanswered, 3 refused
  } cases[] = {
      {"kits, Stop", kReceiveDrumKits, 0},
      {"patterns, Stop", kReceivePatterns, 0},
      {"kits, window closed", kReceiveDrumKits, 1},
      {"patterns, unanswered", kReceivePatterns, 2},
      {"kits, refused", kReceiveDrumKits, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RunSession f;
    const ModelProfile& p = f.s.app.Profile();
    const bool kits = c.kind == kReceiveDrumKits;
    f.run().SmallDumps = true;
    f.run().Choose(c.kind);
    const FileWriteCounts before = FileWritesSoFar();
    f.run().StartButton();
    for (int i = 0; i < 5; ++i) f.s.DeliverOne();
    EXPECT_EQ(FileWritesSoFar().Files, before.Files) << "nothing written while the run goes on";
    switch (c.ending) {
      case 0: f.run().StopButton(); break;
      case 1: f.run().Closed(); break;
      case 2:
        f.s.HoldAnswers();
        test::PastDeadlines(f.s.app);
        break;
      default:
        f.s.HoldAnswers();
        f.s.app.Receive().ReceiveSysEx(f.s.standIn.Header() + rec::Of({0x24, 0xF7}));
        break;
    }
    ASSERT_FALSE(f.run().Running());
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    f.s.Pump();  // a late answer
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 1u);
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(kits ? DrumKitStorePath(f.s.app.WorkingFolder(), p)
                                    : PatternStorePath(f.s.app.WorkingFolder(), p),
                              text));
    const int size = kits ? form::kDrumKit : form::kPattern;
    for (int n = 0; n < 5; ++n)
      EXPECT_EQ(rec::Mid(text, 1 + n * size, size),
                kits ? f.s.standIn.Image.DrumKit(n) : f.s.standIn.Image.Pattern(p.FirstUserPattern + n))
          << n;
  }
}

// Off-line nothing is requested: the window and a message say so.
TEST(ReceiveRunOffline, RefusesToStart) {
  StandInSession s;
  s.app.RunFlags().OfflineMode = true;
  ReceiveRun& run = s.app.Transfer().Receive();
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  run.Start_Receive(kReceiveEverything);
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(run.Status, kOfflineReceiveStatus);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

}  // namespace
}  // namespace pel
