#include "midi/combi_send.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/sent_acts.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/transfers.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;
using Written = std::vector<bool>;

// Three elements, program slots A001-A003 standing for the combination and
// two timbres' programs, sent through the stand-in.
struct CombiSendTest : ::testing::Test {
  CombiSend& Send() { return s.app.Transfer().CombiWithPrograms(); }
  void Start() {
    std::vector<CombiSendElement> elements;
    for (int n = 1; n <= 3; ++n)
      elements.push_back({n == 1 ? std::string("the combination") : "Timbre " + std::to_string(n) + ": A00" +
                                                                       std::to_string(n) + " Piano",
                          [this, n] { s.app.Midi().SendProgramBankSlot(s.standIn.Image.Program(0, n), 0, n, false); },
                          n == 1 ? -1 : n});
    Send().Start(std::move(elements), [this](const Written& w) {
      EXPECT_FALSE(written.has_value()) << "over twice";
      written = w;
    });
  }
  std::size_t Slots() const { return s.SentWith(0x4C).size(); }

  StandInSession s;
  std::optional<Written> written;
};

TEST_F(CombiSendTest, EveryElementAcknowledgedIsWrittenAndTheSendEndsSilently) {
  Start();
  EXPECT_TRUE(Send().Waiting());
  EXPECT_EQ(s.app.Talk().BusyWith(), "the Triton KBD has not yet answered the combination send");
  s.Pump();
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, (Written{true, true, true}));
  EXPECT_EQ(Slots(), 3u);
  EXPECT_FALSE(Send().Running());
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(s.app.Talk().BusyWith(), "");
}

// The send ends once, said naming the element and why, and counts as
// written only what the instrument acknowledged: a refusal, the last
// element unanswered, a port change while an ACK is owed (the ports reset
// twice), no output open.
TEST_F(CombiSendTest, EachEndingIsSaidOnceNamingTheElement) {
  const struct {
    const char* name;
    std::function<void(CombiSendTest&)> end;
    std::string said;
    Written written;
  } cases[] = {
      {"the second refused",
       [](CombiSendTest& t) {
         t.s.DeliverOne();
         t.s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
         t.s.HoldAnswers();  // the second's ACK lost; it is sent again below
         t.s.Give({t.s.standIn.Header() + rec::Of({0x24, 0xF7})});
       },
       "The combination and its programs were not all written: the Triton KBD refused program A002 (Timbre 2: A002 "
       "Piano).\nNothing after it was sent.",
       {true, false, false}},
      {"the last unanswered",
       [](CombiSendTest& t) {
         t.s.DeliverOne();
         t.s.DeliverOne();
         t.s.HoldAnswers();
         test::PastDeadlines(t.s.app);
       },
       "The combination and its programs were sent; the last was not acknowledged: the Triton KBD did not answer "
       "within 3 s (Timbre 3: A003 Piano).",
       {true, true, false}},
      {"the ports changed",
       [](CombiSendTest& t) {
         t.s.DeliverOne();
         t.s.HoldAnswers();
         t.s.app.Talk().Reset("the MIDI ports changed");
         t.s.app.Talk().Reset("the MIDI ports changed");
       },
       "The combination send was ended: the MIDI ports changed before the Triton KBD answered (Timbre 2: A002 "
       "Piano, sent and not acknowledged).\nNothing after it was sent.",
       {true, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::Elapse(s.app, 60000);
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    written.reset();
    Start();
    c.end(*this);
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.said});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, c.written);
    EXPECT_FALSE(Send().Running());
    EXPECT_TRUE(s.prompts.Questions.empty());
    // Nothing more of it goes out, nor is said.
    const std::size_t slots = Slots();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.Pump();
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(Slots(), slots);
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
  }
  // With no output open nothing goes out: said.
  s.prompts.Messages.clear();
  written.reset();
  s.app.Midi().SetOutput(&s.app.Ports());
  Start();
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"The combination and its programs were not all sent: the "
                                                         "Triton KBD was not reached: no MIDI output is open (the "
                                                         "combination).\nNothing after it was sent."});
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, (Written{false, false, false}));
}

// The combination's ACK late: "Send another element (the combination)
// anyway?", naming the element unanswered; OK sends the next once the
// combination's entry is answered; its late ACK counts it as written, a
// late ERR leaves it uncounted, said once: named where the send ends. Cancel
// ends the send, naming what was not sent; an ERR that comes after is said
// once, as a late refusal.
TEST_F(CombiSendTest, AnElementGonePastCountsOnlyItsOwnLateAck) {
  for (const bool lateAck : {true, false}) {
    SCOPED_TRACE(lateAck ? "late ACK" : "late ERR");
    test::Elapse(s.app, 60000);
    s.prompts.Messages.clear();
    s.prompts.Questions.clear();
    written.reset();
    Start();
    s.HoldAnswers();
    s.prompts.Answers = {true};
    test::PastDeadlines(s.app);
    ASSERT_EQ(s.prompts.Questions.size(), 1u);
    EXPECT_EQ(s.prompts.Questions[0],
              "ACK message not received from the Triton KBD.\nSend another element (the combination) anyway?");
    EXPECT_EQ(Slots() % 3, 1u) << "the next waits for the late answer";
    s.Give({s.standIn.Header() + rec::Of({lateAck ? 0x23 : 0x24, 0xF7})});
    s.Pump();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, (Written{lateAck, true, true}));
    const std::vector<std::string> refusedLate{"The combination and its programs were sent, but not all were "
                                               "acknowledged.\nRefused after the wait for it had ended: the "
                                               "combination."};
    EXPECT_EQ(s.prompts.Messages, lateAck ? std::vector<std::string>{} : refusedLate);
  }
  // Cancel at the question: the send ends there, said naming what was not
  // sent.
  test::Elapse(s.app, 60000);
  s.prompts.Messages.clear();
  written.reset();
  Start();
  s.HoldAnswers();
  s.prompts.Answers = {false};
  test::PastDeadlines(s.app);
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, (Written{false, false, false}));
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"The combination send was cancelled: the Triton KBD did not "
                                                         "answer within 2 s (the combination, sent and not "
                                                         "acknowledged).\nNot sent: Timbre 2: A002 Piano and Timbre "
                                                         "3: A003 Piano."});
  EXPECT_FALSE(Send().Running());
  s.prompts.Messages.clear();
  s.Give({s.standIn.Header() + rec::Of({0x24, 0xF7})});
  s.Pump();
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The Triton KBD refused program A001 after the wait for it had ended.\n" +
                                     MemoryProtectCause("the Triton KBD")});
}

// Elements gone past that never got their ACK are named when the send ends,
// however it ends: here the last one acknowledged after OK twice, and the
// editor's slots of the elements not written keep what they held.
TEST_F(CombiSendTest, ASendThatWentPastUnacknowledgedElementsEndsNamingThem) {
  std::vector<CombiSendElement> elements;
  std::vector<int> taken;
  for (int n = 1; n <= 3; ++n) {
    CombiSendElement e{"Timbre " + std::to_string(n) + ": A00" + std::to_string(n) + " Piano",
                       [this, n] { s.app.Midi().SendProgramBankSlot(s.standIn.Image.Program(0, n), 0, n, false); },
                       n};
    e.Slot = "A00" + std::to_string(n);
    e.Acknowledged = [&taken, n] { taken.push_back(n); };
    elements.push_back(std::move(e));
  }
  Send().Start(std::move(elements), [this](const Written& w) { written = w; });
  s.HoldAnswers();  // the first's ACK lost
  s.prompts.Answers = {true, true};
  test::PastDeadlinesAndLate(s.app);  // OK: the second goes
  s.HoldAnswers();  // and its ACK is lost too
  test::PastDeadlinesAndLate(s.app);  // OK: the third goes, acknowledged
  s.Pump();
  EXPECT_EQ(s.prompts.Questions,
            (std::vector<std::string>{
                "ACK message not received from the Triton KBD.\nSend another element (Timbre 1: A001 Piano) anyway?",
                "ACK message not received from the Triton KBD.\nSend another element (Timbre 2: A002 Piano) anyway?"}));
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, (Written{false, false, true}));
  EXPECT_EQ(taken, std::vector<int>{3});
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"The combination and its programs were sent, but not all were "
                                                         "acknowledged.\nNot acknowledged: Timbre 1: A001 Piano and "
                                                         "Timbre 2: A002 Piano.\nThe editor's A001 and A002 keep what "
                                                         "they held."});
}

}  // namespace
}  // namespace pel
