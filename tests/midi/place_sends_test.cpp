// A kit, a user pattern or the global data written into the instrument is
// taken by the editor on the instrument's ACK (TakeOnAck) only while the
// place holds what it held when the write went: a change the user made
// while the ACK was owed keeps its data and its mark. Every road that takes
// a place on the ACK: the sends of what the editor holds, the arpeggiator's
// Paste of a pattern, the Managers' "Send Global to ...".
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/triton_image.h"
#include "midi/place_sends.h"
#include "drums_arp_global/pattern_model.h"
#include "files/editor_part_sends.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

enum class Road { KitSend, PatternTransmit, PatternPaste, GlobalSend, ManagersGlobal };

struct Case {
  Road road;
  bool changedWhileOwed;
};

std::string Name(const Case& c) {
  static const char* kRoads[] = {"KitSend", "PatternTransmit", "PatternPaste", "GlobalSend", "ManagersGlobal"};
  return std::string(kRoads[static_cast<int>(c.road)]) + (c.changedWhileOwed ? "_ChangedWhileOwed" : "_Unchanged");
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Road road : {Road::KitSend, Road::PatternTransmit, Road::PatternPaste, Road::GlobalSend, Road::ManagersGlobal})
    for (bool changed : {false, true}) cases.push_back({road, changed});
  return cases;
}

constexpr int kKit = 4;
constexpr int kPattern = 3;

class PlaceTakesTest : public ::testing::TestWithParam<Case> {
 protected:
  PlaceTakesTest() {
    const ModelProfile& p = s.app.Profile();
    EXPECT_EQ(s.app.Image().PutDrumKit(kKit, s.standIn.Image.DrumKit(kKit)), "");
    EXPECT_EQ(s.app.Patterns().PutUserPattern(kPattern, s.standIn.Image.Pattern(p.FirstUserPattern + kPattern)), "");
    EXPECT_EQ(s.app.Image().PutGlobal(s.standIn.Image.GlobalData()), "");
    s.app.Image().SettleAll();
  }

  Road TheRoad() const { return GetParam().road; }
  bool Kit() const { return TheRoad() == Road::KitSend; }
  bool Pattern() const { return TheRoad() == Road::PatternTransmit || TheRoad() == Road::PatternPaste; }
  int At() { return s.app.Profile().FirstUserPattern + kPattern; }

  Bytes Place() {
    if (Kit()) return s.app.Image().DrumKit(kKit);
    if (Pattern()) return s.app.Image().Pattern(At());
    return s.app.Image().GlobalData();
  }
  Bytes InstrumentsPlace() {
    if (Kit()) return s.standIn.Image.DrumKit(kKit);
    if (Pattern()) return s.standIn.Image.Pattern(At());
    return s.standIn.Image.GlobalData();
  }
  bool Edited() {
    if (Kit()) return s.app.Image().DrumKitEdited(kKit);
    if (Pattern()) return s.app.Image().PatternEdited(At());
    return s.app.Image().GlobalEdited();
  }
  // A record of the place's form, other than what it holds (`seed` tells
  // two apart).
  Bytes Other(int seed) {
    Bytes record = Place();
    if (Kit() || Pattern()) {
      record = InstrumentStandIn::NamedRecord(seed == 1 ? "SENT" : "MINE", static_cast<int>(record.size()), seed);
    } else {
      char& byte = seed == 1 ? record[20] : record.back();
      byte = static_cast<char>(byte ^ 1);
    }
    return record;
  }
  void Put(const Bytes& record) {
    if (Kit()) ASSERT_EQ(s.app.Image().PutDrumKit(kKit, record), "");
    else if (Pattern()) ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, record), "");
    else ASSERT_EQ(s.app.Image().PutGlobal(record), "");
  }

  test::StandInSession s{kModelTriton};
};

TEST_P(PlaceTakesTest, TheAckTakesThePlaceOnlyWhileItHoldsWhatItHeldWhenTheWriteWent) {
  const Case& c = GetParam();
  const Bytes sent = Other(1);
  // The roads that send what the editor holds send the user's change; the
  // others send a record the place takes on the ACK.
  switch (c.road) {
    case Road::KitSend:
      Put(sent);
      EXPECT_TRUE(SendHeldPlace(s.app, HeldPlace::DrumKit, kKit));
      break;
    case Road::PatternTransmit:
      Put(sent);
      EXPECT_TRUE(SendHeldPlace(s.app, HeldPlace::Pattern, kPattern));
      break;
    case Road::GlobalSend:
      Put(sent);
      EXPECT_TRUE(SendHeldPlace(s.app, HeldPlace::Global, 0));
      break;
    case Road::PatternPaste: EXPECT_TRUE(s.app.Patterns().WriteUserPattern(kPattern, sent)); break;
    case Road::ManagersGlobal:
      SendGlobalToEditor(s.app, sent, true, "Bank Manager image 1", nullptr);
      ASSERT_EQ(s.prompts.Questions.size(), 1u);
      break;
  }
  const std::vector<Bytes> ack = s.HoldAnswers();
  ASSERT_EQ(ack.size(), 1u);
  ASSERT_EQ(InstrumentsPlace(), sent);
  const Bytes mine = Other(2);
  if (c.changedWhileOwed) Put(mine);
  s.Give(ack);
  s.Pump();

  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  if (c.changedWhileOwed) {
    EXPECT_EQ(Place(), mine) << "the change made while the ACK was owed stays";
    EXPECT_TRUE(Edited()) << "the instrument does not hold it";
  } else {
    EXPECT_EQ(Place(), sent);
    EXPECT_FALSE(Edited()) << "the place holds what the instrument acknowledged";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, PlaceTakesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
