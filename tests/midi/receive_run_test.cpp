#include "combi/combi_pages.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_run.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/codec.h"
#include "midi/transfers.h"
#include "support/hex_bytes.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::StandInSession;
using test::ToHex;

// The drum kit and pattern receivers as the receive run needs them: they
// store the user kits or patterns and carry a receive-everything run on.
class KitAndPatternReceivers : public EditorPages {
 public:
  explicit KitAndPatternReceivers(Application& app) : app_(app) {}
  void ReceiveAllDrumKitsDump(const Bytes& m) override {
    Bytes data;
    DecodeBankData(std::string_view(m).substr(8, m.size() - 9), data);
    std::vector<Bytes> kits;
    for (int k = 0; k <= app_.Profile().LastUserDrumKit; ++k) kits.push_back(rec::Mid(data, 1 + 4112 * k, 4112));
    EXPECT_EQ(app_.Image().PutDrumKits(std::move(kits)), "");
    Continue(kReceivePatterns);
  }
  void ReceiveAllPatternsDump(const Bytes& m) override {
    Bytes data;
    DecodeBankData(std::string_view(m).substr(8, m.size() - 9), data);
    const ModelProfile& p = app_.Profile();
    std::vector<Bytes> patterns;
    for (int n = 0; n <= p.LastUserPattern; ++n) patterns.push_back(rec::Mid(data, 1 + 320 * n, 320));
    EXPECT_EQ(app_.Image().PutPatterns(std::move(patterns)), "");
    if (app_.State().Transfers.ReceiveEverything)
      app_.Midi().RequestDump(14, 0, 0);
    else
      app_.Transfer().Receive().CloseWindow();
  }

 private:
  void Continue(int kind) {
    if (app_.State().Transfers.ReceiveEverything)
      app_.Transfer().Receive().Start_Receive(kind);
    else if (!app_.State().Transfers.OneByOneReceive)
      app_.Transfer().Receive().CloseWindow();
  }
  Application& app_;
};

class ReceiveRunTest : public ::testing::Test {
 protected:
  explicit ReceiveRunTest(int model = kModelTriton) : s(model), pages(s.app) {
    ReceiveLinks links = s.app.Receive().Parts().Links();
    links.Pages = &pages;
    s.app.Receive().Plug(links);
    run().Changed = [this] { progress.push_back(run().Progress); };
    run().CloseRequested = [this] { ++closed; };
  }
  ReceiveRun& run() { return s.app.Transfer().Receive(); }
  TransferState& t() { return s.app.State().Transfers; }

  StandInSession s;
  KitAndPatternReceivers pages;
  std::vector<int> progress;
  int closed = 0;
};

TEST_F(ReceiveRunTest, EachKindSetsItsStatusRangeAndFirstRequest) {
  struct Case {
    int kind;
    bool small;
    std::string request;  // bytes after the header
    std::string status;
    int range;
    bool oneByOne;
  };
  const ModelProfile& p = s.app.Profile();
  const Case cases[] = {
      {kReceiveProgramBanks, true, "1C 22 00 00 F7", "Requesting Program Bank C", 128, true},
      {kReceiveProgramBanks, false, "1C 12 00 00 F7", "Requesting Program Bank C", 128, false},
      {kReceiveCombiBanks, true, "1D 22 00 00 F7", "Requesting Combi Bank C", 128, true},
      {kReceiveEverything, true, "1C 20 00 00 F7", "Requesting Program Bank A", 128, true},
      // Whole banks: the bar counts the steps of the run, one per bank.
      {kReceiveEverything, false, "1C 10 00 00 F7", "Requesting Program Bank A",
       p.ProgramBankCount + p.CombiBankCount + 2, false},
      {kReceiveDrumKits, true, "0D 01 00 00 F7", "Requesting User Drum Kits... ", p.LastUserDrumKit + 1, true},
      {kReceiveDrumKits, false, "0D 00 00 00 F7", "Requesting User Drum Kits... ", p.LastUserDrumKit + 1, false},
      {kReceivePatterns, true, "34 40 00 00 F7", "Requesting User Patterns... ", p.LastUserPattern + 1, true},
      {kReceivePatterns, false, "34 00 00 00 F7", "Requesting User Patterns... ", p.LastUserPattern + 1, false},
  };
  for (const Case& c : cases) {
    s.link.Sent.clear();
    t().ClearReceiveRun();
    t().RecBank = 2;
    run().SmallDumps = c.small;
    run().Start_Receive(c.kind);
    ASSERT_EQ(s.link.Sent.size(), 1u) << c.kind;
    EXPECT_EQ(ToHex(s.link.Sent[0].substr(4)), c.request) << c.kind << " " << c.small;
    EXPECT_EQ(run().Status, c.status);
    EXPECT_EQ(run().ProgressMax, c.range);
    EXPECT_EQ(t().OneByOneReceive, c.oneByOne);
    EXPECT_EQ(t().ReceiveEverything, c.kind == kReceiveEverything);
    s.replies.clear();
  }
  // Any other kind sends nothing.
  s.link.Sent.clear();
  run().Start_Receive(77);
  EXPECT_TRUE(s.link.Sent.empty());
}

TEST_F(ReceiveRunTest, ClosingTheWindowEndsTheRunSoLateDumpsRequestNothing) {
  run().SmallDumps = true;
  t().ReceiveAllBanksOfKind = true;
  run().Start_Receive(kReceiveProgramBanks);
  run().Closed();
  EXPECT_FALSE(t().OneByOneReceive);
  EXPECT_EQ(t().ReceiveKind, 0);
  EXPECT_FALSE(t().ReceiveAllBanksOfKind);
  s.link.Sent.clear();
  s.Pump();  // slot 0 arrives late: stored, nothing requested
  EXPECT_EQ(s.app.Image().Program(0, 0), s.standIn.Image.Program(0, 0));
  EXPECT_TRUE(s.link.Sent.empty());
}

class StudioReceiveRunTest : public ReceiveRunTest {
 protected:
  StudioReceiveRunTest() : ReceiveRunTest(kModelTritonStudio) {}
};

TEST_F(StudioReceiveRunTest, EveryProgramBankOneByOneFillsTheImageWithTheProgressMoving) {
  s.app.Config().MossBoardPresent = 1;
  run().SmallDumps = true;
  t().ReceiveAllBanksOfKind = true;
  t().RecBank = 0;
  run().Start_Receive(kReceiveProgramBanks);
  s.Pump();
  const ModelProfile& p = s.app.Profile();
  // Banks A-F and the seven EXB banks, 128 slots each, one request per slot.
  EXPECT_EQ(s.SentWith(0x1C).size(), (6u + 7u) * 128u);
  for (int b = 0; b < 6; ++b) EXPECT_EQ(s.app.Image().Program(b, 127), s.standIn.Image.Program(b, 127)) << b;
  const int xg = ExbProgramImageBank(p, 6);
  EXPECT_EQ(s.app.Image().Program(xg, 64), s.standIn.Image.Program(xg, 64));
  EXPECT_EQ(s.app.Image().Program(5, 3).size(), 604u);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(t().OneByOneReceive);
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
  EXPECT_FALSE(t().ReceiveEverything);
  EXPECT_EQ(run().Status, "Requesting User Patterns... ");
}


// A run of everything whose drum-kit step gets no answer (here the drum kit
// and pattern receivers are unplugged) ends after the ACK time-out plus the kit dump's
// wire time, with a message naming the step, instead of waiting for ever;
// the bar moved bank by bank up to there.
TEST(ReceiveRunTimeout, AStepThatGetsNoDumpEndsTheRunWithAMessage) {
  StandInSession s;
  s.app.ComboPages().SetOthers(nullptr);
  ReceiveRun& run = s.app.Transfer().Receive();
  std::vector<int> progress;
  int closed = 0;
  run.Changed = [&] { progress.push_back(run.Progress); };
  run.CloseRequested = [&] { ++closed; };
  run.SmallDumps = false;
  run.Start_Receive(kReceiveEverything);
  s.Pump();
  const ModelProfile& p = s.app.Profile();
  EXPECT_EQ(run.Status, "Requesting User Drum Kits... ");
  EXPECT_EQ(run.ProgressMax, p.ProgramBankCount + p.CombiBankCount + 2);
  for (int step = 0; step <= p.ProgramBankCount + p.CombiBankCount; ++step)
    EXPECT_NE(std::find(progress.begin(), progress.end(), step), progress.end()) << step;

  auto* timer = dynamic_cast<ManualTimer*>(run.StepTimer());
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->IsActive());
  // 2 s for the ACK plus the wire time of every user kit at 3,125 bytes/s.
  const int kitBytes = p.UserDrumKitCount() * 4112;
  EXPECT_NEAR(timer->Interval(), 2000 + kitBytes * 8 / 7 * 1000 / 3125, 50);
  EXPECT_EQ(closed, 0);
  s.prompts.Messages.clear();
  timer->Tick();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(timer->IsActive());
  EXPECT_FALSE(s.app.State().Transfers.ReceiveEverything);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_NE(s.prompts.Messages[0].find("Requesting User Drum Kits"), std::string::npos);
}

// A program bank's step may take the ACK time-out and about 25 s of wire.
TEST(ReceiveRunTimeout, StepTimesFollowTheDumpLength) {
  StandInSession s;
  ReceiveRun& run = s.app.Transfer().Receive();
  const int bank = run.StepTimeoutMs(kReceiveProgramBanks, false);
  EXPECT_GT(bank, 2000 + 24000);
  EXPECT_LT(bank, 2000 + 27000);
  EXPECT_LT(run.StepTimeoutMs(kReceiveProgramBanks, true), 2000 + 1000);
}

// The stop button ends a run at once; a late dump requests nothing.
TEST(ReceiveRunStop, StopEndsTheRun) {
  StandInSession s;
  ReceiveRun& run = s.app.Transfer().Receive();
  run.SmallDumps = true;
  run.Start_Receive(kReceiveEverything);
  EXPECT_TRUE(run.Running());
  run.StopButton();
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(run.Status, "Stopped");
  s.link.Sent.clear();
  s.Pump();
  EXPECT_TRUE(s.link.Sent.empty());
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
  EXPECT_FALSE(s.app.State().Transfers.ReceiveEverything);
}

}  // namespace
}  // namespace pel
