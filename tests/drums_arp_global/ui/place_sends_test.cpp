// A drum kit, a user pattern or the global data the user changed and sent as
// the editor holds it (the Drum Kits window's Transmit Current Drum Kit, the
// arpeggiator window's Transmit, the Global Settings window's SEND and
// Initialize Global Settings) counts as the instrument's again only on the
// instrument's ACK of exactly what the place holds: refused or unanswered it
// stays changed, and the instrument's own dump of it, sent of itself, then
// asks before it replaces it; a change made while the ACK is owed keeps its
// data and its mark. On line to the instrument stand-in.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/timer.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

// The place and the window command that sends it.
enum class Part { Kit, Pattern, Global, GlobalInitialize };
// How the instrument answers the send: it refuses it (ERR), says nothing,
// acknowledges it, or acknowledges it after the user changed the place
// again while the ACK was owed.
enum class Answer { Refused, Silent, Answered, ChangedWhileOwed };

struct Case {
  Part part;
  Answer answer;
};

std::string Name(const Case& c) {
  static const char* kParts[] = {"Kit", "Pattern", "Global", "GlobalInitialize"};
  static const char* kAnswers[] = {"Refused", "Silent", "Answered", "ChangedWhileOwed"};
  return std::string(kParts[static_cast<int>(c.part)]) + "_" + kAnswers[static_cast<int>(c.answer)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Part part : {Part::Kit, Part::Pattern, Part::Global, Part::GlobalInitialize})
    for (Answer answer : {Answer::Refused, Answer::Silent, Answer::Answered, Answer::ChangedWhileOwed})
      cases.push_back({part, answer});
  return cases;
}

constexpr int kKit = 2;
constexpr int kPattern = 7;

// The entry of `menu` whose caption begins with `text`.
QAction* Entry(QMenu* menu, const QString& text) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith(text)) return a;
  return nullptr;
}

class PlaceSendsTest : public ::testing::TestWithParam<Case>, protected test::StandInWindows {
 protected:
  PlaceSendsTest() {
    Install(kPlaceWindows);
    // The editor starts from the instrument's memory: nothing is changed.
    TakeInstrumentsPlaces();
    s.app.State().Edit.CurrentDrumKit = kKit;
    s.app.State().Edit.CurrentPattern = s.app.Profile().FirstUserPattern + kPattern;
  }

  int UserPattern() { return s.app.Profile().FirstUserPattern + kPattern; }
  bool Kit() const { return GetParam().part == Part::Kit; }
  bool Pattern() const { return GetParam().part == Part::Pattern; }

  // The place, as the editor holds it and as the instrument does.
  Bytes Place() {
    if (Kit()) return s.app.Image().DrumKit(kKit);
    if (Pattern()) return s.app.Image().Pattern(UserPattern());
    return s.app.Image().GlobalData();
  }
  Bytes InstrumentsPlace() {
    if (Kit()) return s.standIn.Image.DrumKit(kKit);
    if (Pattern()) return s.standIn.Image.Pattern(UserPattern());
    return s.standIn.Image.GlobalData();
  }
  bool Edited() {
    if (Kit()) return s.app.Image().DrumKitEdited(kKit);
    if (Pattern()) return s.app.Image().PatternEdited(UserPattern());
    return s.app.Image().GlobalEdited();
  }

  // The user's change: a slider of the kit's key page in the Drum Kits
  // window; a pattern and the global data through their models' roads (the
  // Initialize of the global data is its own change).
  void Change() {
    switch (GetParam().part) {
      case Part::Kit: {
        s.app.Drums().OpenDrumKitsWindow();
        auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        window->Page->DrmSlider[24]->SetValue(window->Page->DrmSlider[24]->Value() == 99 ? 98 : 99);
        break;
      }
      case Part::Pattern:
        ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, InstrumentStandIn::NamedRecord("MY PATTERN", 320, 4)), "");
        break;
      case Part::Global: {
        Bytes global = s.app.Image().GlobalData();
        global.back() = static_cast<char>(global.back() ^ 1);
        ASSERT_EQ(s.app.Image().PutGlobal(global), "");
        break;
      }
      case Part::GlobalInitialize: break;
    }
  }
  // Another change, made while the send's ACK is owed.
  void ChangeAgain() {
    if (Kit()) {
      Bytes kit = Place();
      kit[0] = static_cast<char>(kit[0] ^ 1);
      ASSERT_EQ(s.app.Image().PutDrumKit(kKit, kit), "");
    } else if (Pattern()) {
      ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, InstrumentStandIn::NamedRecord("MY OTHER", 320, 5)), "");
    } else {
      Bytes global = Place();
      global[20] = static_cast<char>(global[20] ^ 1);
      ASSERT_EQ(s.app.Image().PutGlobal(global), "");
    }
  }

  // The window's command, chosen from its menu.
  void Send() {
    QAction* command = nullptr;
    switch (GetParam().part) {
      case Part::Kit: {
        auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Get(WindowId::A_Drm_Voice));
        ASSERT_NE(voice, nullptr);
        // "&Transmit 002 Kit Name Drum Kit": the menu as prepared for the kit.
        command = Entry(voice->MidiMenu(), "&Transmit 002");
        break;
      }
      case Part::Pattern: {
        auto* arp = dynamic_cast<A_Cnt_Arp*>(s.app.Windows().Get(WindowId::A_Cnt_Arp));
        ASSERT_NE(arp, nullptr);
        command = Entry(arp->mnuMidi, "&Transmit");
        break;
      }
      case Part::Global:
      case Part::GlobalInitialize: {
        auto* global = dynamic_cast<A_Cnt_Glb*>(s.app.Windows().Get(WindowId::A_Cnt_Glb));
        ASSERT_NE(global, nullptr);
        command = GetParam().part == Part::Global ? Entry(global->MidiMenu, "SEND")
                                                  : Entry(global->FILEM, "Initialize Global Settings");
        break;
      }
    }
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // The kit goes after the window's short pause.
    if (Kit()) {
      ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
    }
  }

  // The instrument's own dump of the place, sent of itself (no request
  // waits for it).
  void SendOfItself() {
    const ModelProfile& p = s.app.Profile();
    if (Kit()) {
      for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, kKit)))
        s.replies.push_back(dump);
    } else if (Pattern()) {
      for (const Bytes& dump :
           s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestPattern, kPattern / 128, kPattern % 128)))
        s.replies.push_back(dump);
    } else {
      s.replies.push_back(sysex::GlobalDump(p, s.standIn.Image.GlobalData()));
    }
    s.Pump();
  }
  // What the instrument holds of the place when it did not take the send.
  void InstrumentHoldsItsOwn() {
    if (Kit()) {
      ASSERT_EQ(s.standIn.Image.PutDrumKit(kKit, InstrumentStandIn::NamedRecord("FROM THE PANEL", form::kDrumKit, 77)), "");
    } else if (Pattern()) {
      ASSERT_EQ(s.standIn.Image.PutPattern(UserPattern(), InstrumentStandIn::NamedRecord("FROM THE PANEL", 320, 77)), "");
    } else {
      Bytes global = s.standIn.Image.GlobalData();
      global[0] = static_cast<char>(global[0] ^ 2);
      ASSERT_EQ(s.standIn.Image.PutGlobal(global), "");
    }
  }
};

TEST_P(PlaceSendsTest, OnlyTheInstrumentsAckOfWhatThePlaceHoldsSettlesIt) {
  const Case& c = GetParam();
  if (c.part == Part::GlobalInitialize) {
    // The instrument's settings are not the initial ones, and the editor
    // holds them.
    Bytes global = s.standIn.Image.GlobalData();
    global[20] = static_cast<char>(global[20] ^ 1);
    ASSERT_EQ(s.standIn.Image.PutGlobal(global), "");
    ASSERT_EQ(s.app.Image().PutGlobal(global), "");
    s.app.Image().SettleAll();
    ASSERT_NE(global, MakeInitialGlobal(s.app.Profile().ModelCode));
  }
  Change();
  s.Pump();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  if (c.part != Part::GlobalInitialize) {
    ASSERT_TRUE(Edited());
  }
  switch (c.answer) {
    case Answer::Refused:
      s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
      s.standIn.RefusalKeeps = true;
      break;
    case Answer::Silent: s.standIn.AnswerWith = InstrumentStandIn::Answer::Silent; break;
    default: break;
  }

  Send();
  if (c.part == Part::GlobalInitialize) {
    ASSERT_EQ(Place(), MakeInitialGlobal(s.app.Profile().ModelCode));
  }
  const Bytes sent = Place();
  ASSERT_TRUE(Edited()) << "nothing is settled as the dump leaves";
  if (c.answer == Answer::ChangedWhileOwed) {
    const std::vector<Bytes> ack = s.HoldAnswers();
    ASSERT_EQ(ack.size(), 1u);
    ChangeAgain();
    s.Give(ack);
  }
  s.Pump();
  if (c.answer == Answer::Silent) test::PastDeadlinesAndLate(s.app);
  const Bytes held = Place();

  switch (c.answer) {
    case Answer::Refused:
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_NE(s.prompts.Messages[0].find("does not hold it"), std::string::npos) << s.prompts.Messages[0];
      break;
    case Answer::Silent:
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_NE(s.prompts.Messages[0].find("may not have reached"), std::string::npos) << s.prompts.Messages[0];
      break;
    case Answer::Answered:
    case Answer::ChangedWhileOwed:
      EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
      EXPECT_EQ(InstrumentsPlace(), sent);
      break;
  }
  if (c.answer == Answer::Answered) {
    EXPECT_EQ(held, sent);
    EXPECT_FALSE(Edited()) << "the instrument took exactly what the place holds";
  } else if (c.answer == Answer::ChangedWhileOwed) {
    EXPECT_NE(held, sent) << "the change made while the ACK was owed stays";
    EXPECT_TRUE(Edited()) << "the instrument does not hold the change made meanwhile";
  } else {
    EXPECT_EQ(held, sent);
    EXPECT_TRUE(Edited()) << "the instrument does not hold it";
  }

  // The instrument then sends the place of itself. Having taken the send,
  // it sends what the place holds: loaded without a question. Else it asks
  // before replacing the user's change; Cancel keeps it.
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  s.standIn.RefusalKeeps = false;
  if (c.answer == Answer::Refused || c.answer == Answer::Silent) InstrumentHoldsItsOwn();
  s.prompts.Messages.clear();
  s.prompts.Answers = {false};
  SendOfItself();
  if (c.answer == Answer::Answered) {
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_EQ(Place(), sent);
    EXPECT_FALSE(Edited());
    return;
  }
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_NE(s.prompts.Questions[0].find("changed in the editor since it last came from the instrument"),
            std::string::npos)
      << s.prompts.Questions[0];
  EXPECT_EQ(Place(), held);
  EXPECT_TRUE(Edited());
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, PlaceSendsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
