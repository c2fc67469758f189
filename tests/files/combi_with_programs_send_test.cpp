// A combination with the programs of its marked timbres, sent to the
// instrument stand-in one element per ACK, and off-line by loop-back.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "combi/triton_combi_class.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"
#include "files/combi_with_programs_send.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/receive_fakes.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

class CombiWithProgramsSendTest : public ::testing::Test {
 protected:
  explicit CombiWithProgramsSendTest(int model = kModelTriton)
      : app(dir.path(), {}, &prompts), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
  }

  // Combination C00-003 with timbre 2 on A010, timbre 3 on the GM bank and
  // timbre 5 on B020, each carrying a program of its own name.
  Triton_Combi_Class Arrangement() {
    const ModelProfile& p = app.Profile();
    Bytes combi = standIn.Image.Combi(0, 3);
    auto point = [&](int timbre, int bank, int number) {
      const int at = p.Combi.TimbreStart(timbre + 1);
      combi[static_cast<std::size_t>(at - 1)] = static_cast<char>(number);
      combi[static_cast<std::size_t>(at)] = static_cast<char>(bank);
    };
    point(1, 0, 10);
    point(2, p.ProgramBankCount, 0);
    point(4, 1, 20);
    // The editor holds the programs the timbres play, as after a start.
    for (const auto& [bank, number] : {std::pair{0, 10}, std::pair{1, 20}})
      EXPECT_EQ(app.Image().PutProgram(bank, number, standIn.Image.Program(bank, number)), "");
    Triton_Combi_Class c(app.State());
    c.Initialize(combi);
    c.RenameProgram(1, "Timbre Two");
    c.RenameProgram(4, "Timbre Five");
    c.CombiBn = 1;
    c.CombiPr = 7;
    return c;
  }
  std::vector<int> Functions(std::size_t from) const {
    std::vector<int> out;
    for (std::size_t i = from; i < standIn.Received.size(); ++i) out.push_back(rec::Get(standIn.Received[i], 5));
    return out;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
};

TEST_F(CombiWithProgramsSendTest, OneElementPerAckAndNeverTheGmBank) {
  const Triton_Combi_Class c = Arrangement();
  std::array<bool, 8> flags{};
  flags[1] = flags[2] = flags[4] = true;  // the GM timbre is ticked, and still not written
  const std::size_t before = standIn.Received.size();
  StartCombiWithProgramsSend(app, c, flags, true);
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D, 0x4C, 0x4C}));
  EXPECT_EQ(standIn.Image.Combi(1, 7), c.COMBI_DATA());
  EXPECT_EQ(standIn.Image.Program(0, 10).substr(0, 10), "Timbre Two");
  EXPECT_EQ(standIn.Image.Program(1, 20).substr(0, 11), "Timbre Five");
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  // A later ACK belongs to nobody.
  const std::size_t after = standIn.Received.size();
  app.Receive().ReceiveSysEx(standIn.Header() + "\x23\xF7");
  EXPECT_EQ(standIn.Received.size(), after);
}

TEST_F(CombiWithProgramsSendTest, UnansweredStepWaitsForTheTimeOut) {
  standIn.AnswerWith = test::InstrumentStandIn::Answer::Silent;
  const Triton_Combi_Class c = Arrangement();
  std::array<bool, 8> flags{};
  flags[1] = flags[4] = true;
  const std::size_t before = standIn.Received.size();
  StartCombiWithProgramsSend(app, c, flags, true);
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D}));
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  // The time-out asks, naming the element unanswered; OK sends the next.
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  prompts.Answers = {true};
  test::PastDeadlines(app);
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_NE(prompts.Questions.back().find("(the combination)"), std::string::npos) << prompts.Questions.back();
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());  // the program step waits too
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  // It waits while the combination's entry keeps its place as a late one, so
  // that the combination's late ACK is taken by it and never by the
  // program's; it goes out once that entry has left.
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D}));
  test::PastLate(app);
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D, 0x4C}));
  // Cancel at the next time-out, asked naming timbre 2's program as the
  // timbre does, ends the send and closes "Transmitting...".
  int closed = 0;
  app.Transfer().CloseTransmittingWindow = [&] { ++closed; };
  prompts.Answers = {false};
  test::PastDeadlines(app);
  ASSERT_EQ(prompts.Questions.size(), 2u);
  EXPECT_NE(prompts.Questions.back().find("(Timbre 2: A010 Timbre Two)"), std::string::npos) << prompts.Questions.back();
  // Said, naming what was not sent; the editor's slots keep what they held.
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("(Timbre 2: A010 Timbre Two, sent and not acknowledged).\nNot acknowledged: the "
                                     "combination.\nNot sent: Timbre 5: B020 Timbre Five.\nThe editor's B007, A010 "
                                     "and B020 keep what they held."),
            std::string::npos)
      << prompts.Messages[0];
  EXPECT_NE(app.Image().Combi(1, 7), c.COMBI_DATA());
  EXPECT_NE(app.Image().Program(0, 10).substr(0, 10), "Timbre Two");
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D, 0x4C}));
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_EQ(closed, 1);
  // A late ACK sends nothing more.
  app.Receive().ReceiveSysEx(standIn.Header() + "\x23\xF7");
  test::PastLate(app);
  app.Receive().ReceiveSysEx(standIn.Header() + "\x23\xF7");
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D, 0x4C}));
}

TEST_F(CombiWithProgramsSendTest, OfflineStoresEveryElementAtOnce) {
  app.RunFlags().OfflineMode = true;
  const Triton_Combi_Class c = Arrangement();
  std::array<bool, 8> flags{};
  flags[1] = flags[4] = true;
  StartCombiWithProgramsSend(app, c, flags, true);
  EXPECT_TRUE(standIn.Received.empty());
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_EQ(app.Image().Combi(1, 7), c.COMBI_DATA());
  EXPECT_EQ(app.Image().Program(0, 10).substr(0, 10), "Timbre Two");
  EXPECT_EQ(app.Image().Program(1, 20).substr(0, 11), "Timbre Five");
}

class LeCombiWithProgramsSendTest : public CombiWithProgramsSendTest {
 protected:
  LeCombiWithProgramsSendTest() : CombiWithProgramsSendTest(kModelTritonLE) {}
};

// On the Triton LE a timbre's program goes into its slot in the LE's own
// form: a full program the combination carries (an arrangement of the LE
// may hold one) narrowed by the program's one conversion, the LE's own as
// it is; the instrument gets what its slots hold.
TEST_F(LeCombiWithProgramsSendTest, TimbreProgramsAreWrittenInTheLesOwnForm) {
  Triton_Combi_Class c = Arrangement();
  const Bytes full = test::WithName(test::FormedProgram(form::kProgram, 9), "Full Program");
  c.Initialize(SetEmbeddedProgram(c.CData, full, 1, form::kLeCombi));
  const Bytes own = c.Program_Data(4);
  ASSERT_EQ(own.size(), static_cast<std::size_t>(form::kLeProgram));
  std::array<bool, 8> flags{};
  flags[1] = flags[4] = true;
  const std::size_t before = standIn.Received.size();
  StartCombiWithProgramsSend(app, c, flags, true);
  EXPECT_EQ(Functions(before), (std::vector<int>{0x4D, 0x4C, 0x4C}));
  EXPECT_TRUE(standIn.Refused.empty());
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(full, form::kLeProgram, narrowed), "");
  EXPECT_EQ(standIn.Image.Program(0, 10), narrowed);
  EXPECT_EQ(standIn.Image.Program(1, 20), own);
  EXPECT_EQ(app.Image().Program(0, 10), narrowed);
  EXPECT_EQ(standIn.Image.Combi(1, 7), c.COMBI_DATA());
}

// Every element is checked before the first goes out: one program the
// editor's bank would not hold stops the whole send, said once, with nothing
// on the wire and nothing waiting for an ACK.
TEST_F(CombiWithProgramsSendTest, AProgramTheBankWouldNotHoldStopsTheSendBeforeAnythingGoesOut) {
  Triton_Combi_Class c = Arrangement();
  Bytes odd = c.Program_Data(4);
  rec::Set(odd, 205, 0);   // a regular program
  rec::Set(odd, 33, 117);  // insert effect 1's type
  c.Initialize(SetEmbeddedProgram(c.CData, odd, 4, app.Profile()));
  c.CombiBn = 1;
  c.CombiPr = 7;
  std::array<bool, 8> flags{};
  flags[1] = flags[4] = true;
  const std::size_t before = standIn.Received.size();
  const Bytes slot = app.Image().Combi(1, 7);
  EXPECT_FALSE(StartCombiWithProgramsSend(app, c, flags, true));
  EXPECT_EQ(standIn.Received.size(), before);
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_EQ(app.Image().Combi(1, 7), slot);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program B020 was not sent to the Triton KBD: the type of "
                                                       "insert effect 1 is 117 (effect types run to 102).\nNothing "
                                                       "was sent."});
}

}  // namespace
}  // namespace pel
