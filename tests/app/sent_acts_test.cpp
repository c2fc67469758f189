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
    reply.Ticket = taken.Ticket;
    reply.Tag = taken.Tag;
    taken.By->Answered(reply);
  }
  void Elapse(std::int64_t ms) {
    clock.Advance(ms);
    talk.RunDue();
  }
  // A slot dump sent as an act, counting its ACKs.
  bool SendSlot(int number, bool intoMemory = true) {
    SentActs::Act act = acts.EditorKeeps("program A00" + std::to_string(number));
    act.Acknowledged = [this] { ++acknowledged; };
    act.IntoMemory = intoMemory;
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
  // A write refused names its likely cause once, after the act's words.
  const std::string protect = "\n" + MemoryProtectCause("the Triton KBD");
  const struct {
    const char* name;
    std::function<void(Rig&)> answer;
    int acknowledged;
    Words said;
  } cases[] = {
      {"ACK", [](Rig& t) { t.Answer(t.Ack()); }, 1, {}},
      {"ERR", [](Rig& t) { t.Answer(t.Err()); }, 0, {"The Triton KBD refused program A005." + kept + protect}},
      {"no answer",
       [](Rig& t) {
         t.Elapse(10000);
         t.Answer(t.Ack());  // late: changes nothing
       },
       0,
       {"Program A005 may not have reached the Triton KBD: the Triton KBD did not answer within 2 s.\nThe editor "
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

// A send that writes nothing into the instrument's memory (an edit buffer,
// the global data), refused, says its own words alone.
TEST_F(SentActsTest, ARefusalOfASendIntoNoMemoryNamesNoMemoryProtect) {
  ASSERT_TRUE(SendSlot(5, false));
  Answer(Err());
  EXPECT_EQ(prompts.Messages, Words{"The Triton KBD refused program A005.\nThe editor keeps program A005 as it was "
                                    "sent; the Triton KBD does not hold it."});
  EXPECT_EQ(MemoryProtectCause("the Triton LE"),
            "The Triton LE refuses writes into its memory while its Memory Protect is on: if it is, turn it off in "
            "Global mode on the Triton LE, then write again.");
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

// A send held behind an earlier request's answer when the ports change never
// went out: it is said as not sent, never as one that may not have reached
// the instrument; nothing of it goes out after.
TEST_F(SentActsTest, ASendHeldWhenThePortsChangeIsSaidAsNotSent) {
  talk.Send(Change());
  ASSERT_TRUE(SendSlot(5));
  ASSERT_EQ(sent.size(), 1u);  // the slot waits
  talk.Reset("the MIDI ports changed");
  EXPECT_EQ(prompts.Messages,
            Words{"Nothing was sent to the Triton KBD: the MIDI ports changed before the Triton KBD answered.\nThe "
                  "editor keeps program A005; the Triton KBD does not hold it."});
  Elapse(20000);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(acknowledged, 0);
  EXPECT_EQ(acts.WaitingCount(), 0u);
}

// Nothing owed went out (nothing sent): nothing waits, nothing is said.
TEST_F(SentActsTest, ASendThatSentNothingWaitsForNothing) {
  EXPECT_FALSE(acts.Send(acts.EditorKeeps("program A005"), [] {}));
  EXPECT_EQ(acts.WaitingCount(), 0u);
  Elapse(20000);
  EXPECT_TRUE(prompts.Messages.empty());
}

// A write of several slots as one act: each slot goes out after the answer
// to the one before, so the act knows which of its own slots each answer is;
// the slots acknowledged are taken, and the act's one message, once at its
// end, names exactly the slots refused, unanswered or never sent.
struct SlotsRig : Rig {
  // Writes A010.. A010+count-1; `reaches`: the output owes answers.
  std::size_t Write(int count, bool reaches = true) {
    SentActs::Items act;
    for (int i = 0; i < count; ++i) {
      SentActs::Item item;
      item.Slot = "A0" + std::to_string(10 + i);
      item.Name = "program " + item.Slot;
      item.Send = [this, i, reaches] {
        if (reaches) talk.Send(Slot(10 + i), "program A0" + std::to_string(10 + i));
        return true;
      };
      item.Acknowledged = [this, i] { taken.push_back(10 + i); };
      act.List.push_back(std::move(item));
    }
    const std::string lead = "the " + std::to_string(count) + " programs written into A010-A0" +
                             std::to_string(10 + count - 1);
    act.Said = [this, lead](const SentActs::Ending& e) { return acts.NotWritten(e, lead); };
    act.Ended = [this](const SentActs::Ending&) { ++ended; };
    started = acts.SendEach(std::move(act));
    return started.Waiting;
  }
  // The slot dumps that went out.
  std::size_t DumpsSent() const {
    std::size_t n = 0;
    for (const Bytes& m : sent) n += m.size() > 4 && static_cast<unsigned char>(m[4]) == 0x4C ? 1 : 0;
    return n;
  }
  SentActs::Started started;
  std::vector<int> taken;
  int ended = 0;
};

TEST(SentActsOfSeveral, EachSlotTakesOnlyItsOwnAnswerAndTheActSaysOnce) {
  const struct {
    const char* name;
    std::function<void(SlotsRig&)> answers;
    std::vector<int> taken;
    Words said;
  } cases[] = {
      {"all acknowledged", [](SlotsRig& t) { for (int i = 0; i < 3; ++i) t.Answer(t.Ack()); }, {10, 11, 12}, {}},
      {"the second refused",
       [](SlotsRig& t) {
         t.Answer(t.Ack());
         t.Answer(t.Err());
         t.Answer(t.Ack());
       },
       {10, 12},
       {"Of the 3 programs written into A010-A012, the Triton KBD refused program A011.\nThe editor keeps what "
        "that slot held; A010 and A012 were written.\n" +
        MemoryProtectCause("the Triton KBD")}},
      {"all refused",
       [](SlotsRig& t) { for (int i = 0; i < 3; ++i) t.Answer(t.Err()); },
       {},
       {"Of the 3 programs written into A010-A012, the Triton KBD refused program A010-A012.\nThe editor keeps "
        "what those 3 slots held.\n" +
        MemoryProtectCause("the Triton KBD")}},
      {"the last unanswered",
       [](SlotsRig& t) {
         t.Answer(t.Ack());
         t.Answer(t.Ack());
         t.Elapse(10000);
         t.Answer(t.Ack());  // late: takes nothing
       },
       {10, 11},
       {"A012 may have been written: the Triton KBD did not answer within 3 s.\nThe editor keeps what that slot "
        "held; A010 and A011 were written."}},
      {"the first unanswered: the rest are not sent",
       [](SlotsRig& t) {
         t.Elapse(t.talk.Entries().front().Deadline - t.clock.NowMs());
         t.Elapse(10000);
         t.Answer(t.Ack());  // late: takes nothing
       },
       {},
       {"A010 may have been written: the Triton KBD did not answer within 2 s.\nA011 and A012 were not sent: no "
        "slot goes out after one left unanswered.\nThe editor keeps what those 3 slots held."}},
      {"the ports changed after the first",
       [](SlotsRig& t) {
         t.Answer(t.Ack());
         t.talk.Reset("the MIDI ports changed");
       },
       {10},
       {"A011 may have been written: the MIDI ports changed before the Triton KBD answered.\nA012 was not sent: "
        "the MIDI ports changed before the Triton KBD answered.\nThe editor keeps what those 2 slots held; A010 "
        "was written."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlotsRig t;
    ASSERT_EQ(t.Write(3), 3u);
    // One at a time: each waits for the answer to the one before.
    EXPECT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.acts.WaitingCount(), 1u);
    c.answers(t);
    EXPECT_EQ(t.taken, c.taken);
    EXPECT_EQ(t.prompts.Messages, c.said);
    EXPECT_EQ(t.ended, 1);
    EXPECT_EQ(t.acts.WaitingCount(), 0u);
    t.Elapse(60000);
    EXPECT_EQ(t.prompts.Messages, c.said);
    EXPECT_EQ(t.ended, 1);
  }
}

// Sixteen slots written to an instrument that does not answer: the write
// ends at the first slot's deadline, the others never sent, in one message
// that names them as ranges. What the user did meanwhile goes out then: the
// program change of a click 1 s in at once, a slider's change 0.1 s in (and
// whatever was sent after it) once the first slot's late time is over, its
// ACK being one that could not be told from that slot's.
TEST(SentActsOfSeveral, ASlotLeftUnansweredEndsTheWriteAndWhatTheUserDidGoesOut) {
  const Bytes programChange = rec::Of({0xC0, 0x05});
  for (const bool slider : {false, true}) {
    SCOPED_TRACE(slider ? "a slider's change and a click" : "a click");
    SlotsRig t;
    ASSERT_EQ(t.Write(16), 16u);
    ASSERT_EQ(t.DumpsSent(), 1u);
    const int deadline = t.talk.DeadlineMs(t.talk.Entries().front().Ticket);
    t.Elapse(100);
    if (slider) t.talk.Send(t.Change());
    t.Elapse(900);
    t.talk.SendChannel(programChange);
    EXPECT_EQ(t.sent.size(), 1u);
    t.Elapse(deadline - 1001);
    EXPECT_EQ(t.ended, 0);
    EXPECT_EQ(t.sent.size(), 1u);
    t.Elapse(1);
    EXPECT_EQ(t.ended, 1);
    EXPECT_EQ(t.acts.WaitingCount(), 0u);
    EXPECT_FALSE(t.acts.IsRunning(t.started.Act));
    EXPECT_EQ(t.prompts.Messages,
              Words{"A010 may have been written: " + t.talk.NoAnswerWithin(deadline) +
                    ".\nA011-A025 were not sent: no slot goes out after one left unanswered.\nThe editor keeps what "
                    "those 16 slots held."});
    if (!slider) {
      ASSERT_EQ(t.sent.size(), 2u);
      EXPECT_EQ(t.sent.back(), programChange);
    } else {
      EXPECT_EQ(t.sent.size(), 1u);
      t.Elapse(deadline);
      ASSERT_EQ(t.sent.size(), 3u);
      EXPECT_EQ(t.sent[1], t.Change());
      EXPECT_EQ(t.sent[2], programChange);
    }
    t.Elapse(60000);
    EXPECT_EQ(t.DumpsSent(), 1u);
    EXPECT_TRUE(t.taken.empty());
    EXPECT_EQ(t.prompts.Messages.size(), 1u);
  }
}

// The user stops a write of sixteen slots after the first was acknowledged:
// the slot sent "may have been written", the rest were not sent, said once;
// the late ACK of the slot sent takes nothing.
TEST(SentActsOfSeveral, TheUserStopsTheWrite) {
  SlotsRig t;
  ASSERT_EQ(t.Write(16), 16u);
  t.Answer(t.Ack());
  ASSERT_EQ(t.DumpsSent(), 2u);
  ASSERT_TRUE(t.acts.IsRunning(t.started.Act));
  t.acts.Stop(t.started.Act);
  EXPECT_FALSE(t.acts.IsRunning(t.started.Act));
  EXPECT_EQ(t.ended, 1);
  // Every entry of the act has ended: the slot sent lingers as late, the
  // slots held left with what they held.
  EXPECT_EQ(t.talk.HeldCount(), 0u);
  for (const Conversation::Entry& e : t.talk.Entries()) EXPECT_TRUE(e.By != &t.acts || e.ActEnded());
  EXPECT_EQ(t.prompts.Messages,
            Words{"A011 may have been written: the write was stopped before the Triton KBD answered.\nA012-A025 were "
                  "not sent: the write was stopped.\nThe editor keeps what those 15 slots held; A010 was written."});
  t.Answer(t.Ack());
  t.acts.Stop(t.started.Act);
  t.Elapse(60000);
  EXPECT_EQ(t.DumpsSent(), 2u);
  EXPECT_EQ(t.taken, (std::vector<int>{10}));
  EXPECT_EQ(t.prompts.Messages.size(), 1u);
  EXPECT_EQ(t.ended, 1);
}

// Slots in a row are said as a range from three on.
TEST(SentActsOfSeveral, SlotsInARowAreSaidAsRanges) {
  const struct {
    std::vector<std::string> names;
    std::string said;
  } cases[] = {
      {{"A010", "A011", "A012", "A014", "A015", "B000"}, "A010-A012, A014, A015 and B000"},
      {{"program A010", "program A011", "program A012"}, "program A010-A012"},
      {{"A127", "B000", "B001"}, "A127, B000 and B001"},
      {{"A008", "A009", "A010", "A011"}, "A008-A011"},
      {{"g001", "g002", "g003"}, "g001-g003"},
      {{"the global data"}, "the global data"},
      {{"user pattern 003", "user pattern 004"}, "user pattern 003 and user pattern 004"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinedRanges(c.names), c.said);
}

// Off line or with no output nothing owes an answer: every slot is taken at
// once and the act has ended.
TEST(SentActsOfSeveral, WithNothingToAnswerEverySlotIsTakenAtOnce) {
  SlotsRig t;
  EXPECT_EQ(t.Write(3, false), 0u);
  EXPECT_EQ(t.taken, (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(t.ended, 1);
  EXPECT_EQ(t.acts.WaitingCount(), 0u);
  EXPECT_TRUE(t.prompts.Messages.empty());
}

// An act of one slot says it without "of".
TEST(SentActsOfSeveral, OneSlotIsNamedAsTheWrite) {
  SlotsRig t;
  SentActs::Ending e;
  e.Refused = {"program A006"};
  e.Slots["program A006"] = "A006";
  EXPECT_EQ(t.acts.NotWritten(e, "the auditioned program"),
            "Not written into A006: the Triton KBD refused program A006.\nThe editor's A006 keeps what it held.");
  EXPECT_EQ(JoinedNames({"A", "B", "C"}), "A, B and C");
}

}  // namespace
}  // namespace pel
