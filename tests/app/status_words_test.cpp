// The status line's words of an answer no act waited on that came late or
// never: each names what it was of first (the field is narrow), and goes at
// the next answer that comes on time, of whatever kind.
#include "app/conversation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/model_profile.h"
#include "midi/sysex_messages.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

class StatusWordsTest : public ::testing::Test {
 protected:
  StatusWordsTest() : p(test::Profile(kModelTriton)), talk(p, clock, std::make_unique<ManualTimer>()) {
    p.ModelName = "Triton KBD";
    talk.Status = [this](const std::string& text) { status = text; };
    talk.StatusGone = [this](const std::string& text) {
      if (status == text) status.clear();
    };
  }
  Bytes ModeRequest() const { return sysex::DumpRequest(p, sysex::kRequestModeData, 0, 0); }
  Bytes ModeData() const { return p.SysExHeader + rec::Of({0x42, 0x02, 0xF7}); }
  Bytes ProgramRequest() const { return sysex::DumpRequest(p, sysex::kRequestCurrentProgram, 0, 0); }
  Bytes Program() const {
    return sysex::CurrentProgramDump(p, Bytes(static_cast<std::size_t>(p.ProgramRecordLength()), '\0'));
  }
  Bytes Ack() const { return p.SysExHeader + rec::Of({0x23, 0xF7}); }
  Bytes Change() const { return sysex::ParameterChange(p, 2, 0, 1, 0, 5); }
  // Past the deadline of every entry now owed.
  void PastDeadlines() {
    std::int64_t latest = 0;
    for (const Conversation::Entry& e : talk.Entries()) latest = std::max(latest, e.Deadline);
    clock.Advance(std::max<std::int64_t>(0, latest - clock.NowMs()) + 1);
    talk.RunDue();
  }
  // Past the time every expired entry keeps its place.
  void PastLate() {
    std::int64_t latest = 0;
    for (const Conversation::Entry& e : talk.Entries()) latest = std::max(latest, e.DropAt);
    clock.Advance(std::max<std::int64_t>(0, latest - clock.NowMs()) + 1);
    talk.RunDue();
  }

  ModelProfile p;
  ManualClock clock;
  Conversation talk;
  std::string status;
};

TEST_F(StatusWordsTest, AWordOfALateOrMissingAnswerGoesWhenItsKindIsAnsweredOnTime) {
  struct Case {
    const char* name;
    std::function<Bytes()> request, answer;
    std::string what;  // as the request was sent
    std::string missing, late;
  };
  const std::vector<Case> cases = {
      {"the mode data", [this] { return ModeRequest(); }, [this] { return ModeData(); }, "",
       " The mode data not received", " The mode data: late answer dropped"},
      {"a selection's program", [this] { return ProgramRequest(); }, [this] { return Program(); }, "program A010",
       " Program A010 not received when selected", " Program A010: late answer dropped"},
      {"a parameter change", [this] { return Change(); }, [this] { return Ack(); }, "the change of Cutoff (FILTER 1)",
       " The change of Cutoff (FILTER 1) not acknowledged", " The change of Cutoff (FILTER 1): late answer dropped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talk.Send(c.request(), c.what);
    PastDeadlines();
    EXPECT_EQ(status, c.missing);
    EXPECT_TRUE(talk.Take(c.answer()).Late);
    EXPECT_EQ(status, c.late);
    PastDeadlines();  // the late entry leaves the record
    // The next answer on time, of another kind: the word no longer holds.
    const bool ack = c.answer() == Ack();
    talk.Send(ack ? ModeRequest() : Change());
    EXPECT_FALSE(talk.Take(ack ? ModeData() : Ack()).Late);
    EXPECT_EQ(status, "");
    // Missing, then an answer of its own kind on time: gone too.
    talk.Send(c.request(), c.what);
    PastDeadlines();
    EXPECT_EQ(status, c.missing);
    PastLate();
    talk.Send(c.request());
    EXPECT_FALSE(talk.Take(c.answer()).Late);
    EXPECT_EQ(status, "");
    status = " another word";
    talk.Send(c.request());
    talk.Take(c.answer());
    EXPECT_EQ(status, " another word") << "a word said since is not cleared";
  }
}

}  // namespace
}  // namespace pel
