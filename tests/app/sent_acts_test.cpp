// A send the user is told about waits for its own ACK as an act: its own ACK
// does what waited for it, its own ERR or no answer is said in its words
// once, and an ACK owed to an earlier request is never taken for it.
#include "app/sent_acts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/model_profile.h"
#include "midi/sysex_messages.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

using Words = std::vector<std::string>;

struct Rig {
  Rig() : p(Named(test::Profile(kModelTriton))), talk(p, clock, std::make_unique<ManualTimer>()) {
    talk.Output = [this](const Bytes& m) { sent.push_back(m); };
  }
  static ModelProfile Named(ModelProfile profile) {
    profile.ModelName = "Triton KBD";
    return profile;
  }
  Bytes Ack() const { return p.SysExHeader + rec::Of({0x23, 0xF7}); }
  Bytes Err() const { return p.SysExHeader + rec::Of({0x24, 0xF7}); }
  Bytes Slot(int number) const {
    return sysex::ProgramBankSlotDump(p, Bytes(static_cast<std::size_t>(p.ProgramRecordLength()), 'P'), 0, number);
  }
  Bytes Change() const { return sysex::ParameterChange(p, 2, 0, 1, 0, 5); }
  // The answer as the receive side hands it on: to the act whose entry took
  // it, else nowhere.
  void Answer(const Bytes& m) {
    const Conversation::Taken taken = talk.Take(m);
    if (!taken.By) return;
    Reply reply;
    reply.Message = m;
    reply.Refused = taken.Refused;
    reply.What = taken.What;
    taken.By->Answered(taken.Ticket, reply);
  }
  void Elapse(std::int64_t ms) {
    clock.Advance(ms);
    talk.RunDue();
  }
  // A slot dump sent as an act, counting its ACKs.
  bool SendSlot(int number) {
    SentActs::Act act = acts.EditorKeeps("program A00" + std::to_string(number));
    act.Acknowledged = [this] { ++acknowledged; };
    return acts.Send(std::move(act), [&] { talk.Send(Slot(number), "program A00" + std::to_string(number)); });
  }

  ModelProfile p;
  ManualClock clock;
  Conversation talk;
  RecordingPrompts prompts;
  SentActs acts{talk, prompts};
  std::vector<Bytes> sent;
  int acknowledged = 0;
};

class SentActsTest : public ::testing::Test, protected Rig {};

TEST_F(SentActsTest, EachActEndsOnceOnItsOwnAnswer) {
  const std::string kept = "\nThe editor keeps program A005 as it was sent; the Triton KBD does not hold it.";
  const struct {
    const char* name;
    std::function<void(Rig&)> answer;
    int acknowledged;
    Words said;
  } cases[] = {
      {"ACK", [](Rig& t) { t.Answer(t.Ack()); }, 1, {}},
      {"ERR", [](Rig& t) { t.Answer(t.Err()); }, 0, {"The Triton KBD refused program A005." + kept}},
      {"no answer",
       [](Rig& t) {
         t.Elapse(10000);
         t.Answer(t.Ack());  // late: changes nothing
       },
       0,
       {"Program A005 may not have reached the Triton KBD: the Triton KBD did not answer within 1 s.\nThe editor "
        "keeps program A005 as it was sent."}},
      {"ports changed", [](Rig& t) { t.talk.Reset("the MIDI ports changed"); }, 0,
       {"Program A005 may not have reached the Triton KBD: the MIDI ports changed before the Triton KBD "
        "answered.\nThe editor keeps program A005 as it was sent."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig t;
    ASSERT_TRUE(t.SendSlot(5));
    EXPECT_EQ(t.acts.WaitingCount(), 1u);
    c.answer(t);
    EXPECT_EQ(t.acknowledged, c.acknowledged);
    EXPECT_EQ(t.prompts.Messages, c.said);
    EXPECT_EQ(t.acts.WaitingCount(), 0u);
  }
}

// A parameter change whose ACK is lost, then a slot sent as an act: the slot
// waits until the change's entry has left the record, and then takes its own
// ACK; the change's entry never takes it.
TEST_F(SentActsTest, AnEarlierRequestsAckIsNeverTakenForTheAct) {
  talk.Send(Change());
  ASSERT_TRUE(SendSlot(5));
  EXPECT_EQ(sent.size(), 1u);  // the slot waits
  Elapse(20000);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(prompts.Messages.empty());
  Answer(Ack());
  EXPECT_EQ(acknowledged, 1);
  EXPECT_TRUE(prompts.Messages.empty());
}

// Nothing owed went out (nothing sent): nothing waits, nothing is said.
TEST_F(SentActsTest, ASendThatSentNothingWaitsForNothing) {
  EXPECT_FALSE(acts.Send(acts.EditorKeeps("program A005"), [] {}));
  EXPECT_EQ(acts.WaitingCount(), 0u);
  Elapse(20000);
  EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
}  // namespace pel
