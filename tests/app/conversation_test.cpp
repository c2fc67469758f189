// The one conversation with the instrument: what each message sent is owed,
// which request an answer belongs to, the deadlines counted on the wire, the
// late answer and the message that waits behind it.
#include "app/conversation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model_profile.h"
#include "midi/sysex_messages.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

class Recorder : public Asker {
 public:
  void Entered(std::uint64_t ticket) override { entered.push_back(ticket); }
  void Expired(std::uint64_t ticket, const std::string& why) override { expired.emplace_back(ticket, why); }
  std::vector<std::uint64_t> entered;
  std::vector<std::pair<std::uint64_t, std::string>> expired;
};

class ConversationTest : public ::testing::Test {
 protected:
  ConversationTest() : p(test::Profile(kModelTriton)), talk(p, clock, std::make_unique<ManualTimer>()) {
    p.ModelName = "Triton KBD";
    talk.Output = [this](const Bytes& m) { sent.push_back(m); };
  }
  Bytes Ack() const { return p.SysExHeader + rec::Of({0x23, 0xF7}); }
  Bytes Err() const { return p.SysExHeader + rec::Of({0x24, 0xF7}); }
  Bytes CurrentProgramRequest() const { return sysex::DumpRequest(p, sysex::kRequestCurrentProgram, 0, 0); }
  Bytes CurrentProgram(int fill) const {
    return sysex::CurrentProgramDump(p, Bytes(static_cast<std::size_t>(p.ProgramRecordLength()), char(fill)));
  }
  Bytes KitRequest(int kit) const { return sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, kit); }
  Bytes Kit(int kit) const { return sysex::DrumKitSlotDump(p, Bytes(4112, '\0'), kit); }
  Bytes Change() const { return sysex::ParameterChange(p, 2, 0, 1, 0, 5); }
  void Elapse(std::int64_t ms) {
    clock.Advance(ms);
    talk.RunDue();
  }

  ModelProfile p;
  ManualClock clock;
  Conversation talk;
  std::vector<Bytes> sent;
};

// What the instrument owes for each message the program sends, and what each
// of its messages answers.
TEST_F(ConversationTest, EachMessageIsOwedItsOwnAnswer) {
  const struct {
    const char* name;
    Bytes message;
    Answer owed;
    int number;
  } cases[] = {
      {"current program request", CurrentProgramRequest(), Answer::CurrentProgram, -1},
      {"kit 3 request", KitRequest(3), Answer::DrumKit, 3},
      {"kit 200 request", KitRequest(200), Answer::DrumKit, 200},
      {"pattern 130 request", sysex::DumpRequest(p, sysex::kRequestPattern, 1, 2), Answer::Pattern, 130},
      {"program B005 request", sysex::DumpRequest(p, sysex::kRequestProgram, 1, 5), Answer::ProgramData,
       0x21 * 128 + 5},
      {"bank C request", sysex::BankRequest(p, sysex::kRequestProgram, 2, 0), Answer::ProgramData, 0x12 * 128},
      {"global request", sysex::DumpRequest(p, sysex::kRequestGlobal, 0, 0), Answer::Global, -1},
      {"sequence request", sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0), Answer::Sequence, -1},
      {"identity request", rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), Answer::Identity, -1},
      {"parameter change", Change(), Answer::Ack, -1},
      {"program slot dump", sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), Answer::Ack, -1},
      {"write request", sysex::WriteRequest(p, 0, 6), Answer::Ack, -1},
      {"mode change", sysex::ModeChange(p, 2), Answer::None, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Owed owed = OwedFor(p, c.message);
    EXPECT_EQ(owed.Kind, c.owed);
    EXPECT_EQ(owed.Number, c.number);
  }
  // The answers carry the same numbers as the requests.
  EXPECT_EQ(AnswerIn(Kit(200)).Number, 200);
  EXPECT_EQ(AnswerIn(sysex::PatternSlotDump(p, Bytes(320, '\0'), 130)).Number, 130);
  EXPECT_EQ(AnswerIn(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 1, 5)).Number, 0x21 * 128 + 5);
  bool refusal = false;
  EXPECT_EQ(AnswerIn(Err(), &refusal).Kind, Answer::Ack);
  EXPECT_TRUE(refusal);
}

// Two selections asked before the instrument answers, then a copy: each
// answer goes to the oldest request that expects it, so the copy takes the
// third answer, never the first.
TEST_F(ConversationTest, AnAnswerGoesToTheOldestRequestThatExpectsIt) {
  Recorder copy;
  const std::uint64_t first = talk.Send(CurrentProgramRequest());
  const std::uint64_t second = talk.Send(CurrentProgramRequest());
  const std::uint64_t own = talk.Ask(copy, [&] { talk.Send(CurrentProgramRequest()); });
  ASSERT_NE(own, 0u);
  EXPECT_EQ(copy.entered, (std::vector<std::uint64_t>{own}));
  // An ACK owed to a parameter change sent meanwhile is no program.
  talk.Send(Change());
  EXPECT_FALSE(talk.Take(CurrentProgram(1)).By);
  const Conversation::Taken two = talk.Take(CurrentProgram(2));
  EXPECT_EQ(two.Ticket, second);
  EXPECT_EQ(two.By, nullptr);
  const Conversation::Taken three = talk.Take(CurrentProgram(3));
  EXPECT_EQ(three.Ticket, own);
  EXPECT_EQ(three.By, &copy);
  EXPECT_FALSE(talk.Waiting(first));
  // The ACK goes to the parameter change, the one left.
  const Conversation::Taken ack = talk.Take(Ack());
  EXPECT_TRUE(ack.Matched);
  EXPECT_FALSE(ack.Refused);
  EXPECT_EQ(ack.What, "a parameter change");
  EXPECT_TRUE(talk.Entries().empty());
  // An answer nothing asked for is taken by nothing.
  EXPECT_FALSE(talk.Take(Ack()).Matched);
}

// A kit's number tells kits apart: the request for kit 4 is not answered by
// kit 2, which goes to its own request even when it comes second.
TEST_F(ConversationTest, AKitAnswersOnlyTheRequestForItsNumber) {
  Recorder two, four;
  const std::uint64_t t2 = talk.Ask(two, [&] { talk.Send(KitRequest(2)); });
  const std::uint64_t t4 = talk.Ask(four, [&] { talk.Send(KitRequest(4)); });
  EXPECT_FALSE(talk.Take(Kit(3)).Matched);
  EXPECT_EQ(talk.Take(Kit(4)).Ticket, t4);
  EXPECT_TRUE(talk.Waiting(t2));
  EXPECT_EQ(talk.Take(Kit(2)).By, &two);
}

// The deadline counts from the request's last byte on the wire (after what
// the output still had to send) and the answers owed before it, plus the
// answer's own bytes, plus the ACK time-out; the act is told at it, not
// before, in words that name the span.
TEST_F(ConversationTest, DeadlinesCountTheWire) {
  // A kit dump of 4,709 bytes is 1.51 s on the wire: a kit request waits
  // that and the time-out.
  Recorder kit;
  const std::uint64_t t = talk.Ask(kit, [&] { talk.Send(KitRequest(0)); });
  const int span = talk.DeadlineMs(t);
  EXPECT_EQ(span, WireMs(KitRequest(0).size()) + WireMs(OwedFor(p, KitRequest(0)).Bytes) + kAckTimeoutMs);
  EXPECT_GT(span, kAckTimeoutMs + 1500);
  Elapse(span - 1);
  EXPECT_TRUE(kit.expired.empty());
  Elapse(1);
  ASSERT_EQ(kit.expired.size(), 1u);
  EXPECT_EQ(kit.expired[0].second, "the Triton KBD did not answer within 4 s");

  // A large dump sent just before: the write request leaves only after it.
  Recorder write;
  const Bytes bank = sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 0);
  for (int i = 0; i < 10; ++i) talk.Send(bank);
  const std::uint64_t w = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 6)); });
  EXPECT_GE(talk.DeadlineMs(w), WireMs(10 * bank.size()) + kAckTimeoutMs);
}

// A request past its deadline keeps its place one more deadline: its late
// answer is taken by it (as late), and a new request whose answer could not
// be told from it waits, said, until it is answered or gone; a kit of
// another number goes at once.
TEST_F(ConversationTest, ALateRequestKeepsItsPlaceAndHoldsWhatCannotBeToldFromIt) {
  std::string status;
  talk.Status = [&](const std::string& text) { status = text; };
  Recorder first;
  const std::uint64_t late = talk.Ask(first, [&] { talk.Send(CurrentProgramRequest()); });
  const int span = talk.DeadlineMs(late);
  Elapse(span);
  ASSERT_EQ(first.expired.size(), 1u);
  sent.clear();
  const std::uint64_t next = talk.Send(CurrentProgramRequest());
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(talk.Sent(next));
  EXPECT_NE(status.find("late answer"), std::string::npos);
  // What comes after it waits too, in order; a mode change as well.
  talk.Send(sysex::ModeChange(p, 1));
  EXPECT_EQ(talk.HeldCount(), 2u);
  // The late answer comes: taken by the late request, and the held go out.
  const Conversation::Taken taken = talk.Take(CurrentProgram(7));
  EXPECT_EQ(taken.Ticket, late);
  EXPECT_TRUE(taken.Late);
  EXPECT_EQ(taken.By, nullptr);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], CurrentProgramRequest());
  EXPECT_TRUE(talk.Sent(next));
  EXPECT_EQ(talk.Take(CurrentProgram(8)).Ticket, next);

  // No answer at all: the late request goes after one more deadline, and
  // what waited behind it goes out then.
  const std::uint64_t deaf = talk.Send(CurrentProgramRequest());
  Elapse(talk.DeadlineMs(deaf));
  sent.clear();
  talk.Send(CurrentProgramRequest());
  talk.Send(KitRequest(1));
  EXPECT_TRUE(sent.empty());
  Elapse(talk.DeadlineMs(deaf) - 1);
  EXPECT_TRUE(sent.empty());
  Elapse(1);
  EXPECT_EQ(sent.size(), 2u);
  // A kit request with a kit request late: another number goes at once.
  const std::uint64_t k = talk.Send(KitRequest(5));
  Elapse(talk.DeadlineMs(k));
  sent.clear();
  talk.Send(KitRequest(6));
  EXPECT_EQ(sent.size(), 1u);
  talk.Send(KitRequest(5));
  EXPECT_EQ(sent.size(), 1u);
}

// An act that ends before its answer leaves its request in place: the answer
// is taken by it, as late, and reaches no act.
TEST_F(ConversationTest, AnAbandonedRequestTakesItsAnswerAsLate) {
  Recorder write;
  const std::uint64_t t = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 6)); });
  const std::uint64_t paste = talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 7), "program A007");
  talk.Abandon(t);
  const Conversation::Taken late = talk.Take(Err());
  EXPECT_EQ(late.Ticket, t);
  EXPECT_TRUE(late.Late && late.Owned && late.Refused);
  EXPECT_EQ(late.By, nullptr);
  const Conversation::Taken own = talk.Take(Err());
  EXPECT_EQ(own.Ticket, paste);
  EXPECT_EQ(own.What, "program A007");
  EXPECT_FALSE(own.Late);
  EXPECT_TRUE(write.expired.empty());
}

// The acts that step on ACKs run one at a time: the one running is named.
TEST_F(ConversationTest, OneActThatStepsOnAcksAtATime) {
  bool writing = false;
  const int write = talk.AddAckAct([&] { return writing ? std::string("the Write into A006") : std::string(); });
  const int other = talk.AddAckAct([] { return std::string(); });
  EXPECT_EQ(talk.BusyWith(), "");
  writing = true;
  EXPECT_EQ(talk.BusyWith(), "the Triton KBD has not yet answered the Write into A006");
  EXPECT_EQ(talk.BusyWith(write), "");
  EXPECT_EQ(talk.BusyWith(other), "the Triton KBD has not yet answered the Write into A006");
  talk.RemoveAckAct(write);
  EXPECT_EQ(talk.BusyWith(), "");
}

}  // namespace
}  // namespace pel
