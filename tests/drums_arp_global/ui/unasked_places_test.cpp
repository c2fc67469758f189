// A drum kit, user pattern or global data dump that no request takes as its
// answer (one the instrument sent of itself, or an answer come after its
// request's late time), or the global data a poll asks for, never replaces a place the user changed since it last
// came from the instrument unasked: the question names what came and what it
// replaces; Load loads it, Cancel keeps the place, loads nothing of the dump
// and says so on the status line. Over a place not changed, or one that
// already holds what came, it loads as always. The kit is changed through
// the Drum Kits window's key page, on line to the instrument stand-in.
#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "app/timer.h"
#include "midi/sysex_messages.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

// What the dump holds: one kit, every user kit, one user pattern, every user
// pattern, the global data.
enum class Part { Kit, KitBank, Pattern, PatternBank, Global };
// How it comes: sent by the instrument of itself, or as the answer to the
// Drum Kits window's Receive Current Drum Kit after its deadline and late
// time have passed, or (the global data) as the answer to the request the
// Midi Setup window's Poll Triton makes once the instrument has named itself.
enum class Road { OfItself, ReceivePastItsLateTime, Poll };
// What the place holds when it comes, and the answer to the question.
enum class Held { Unchanged, ChangedLoad, ChangedCancel };

struct Case {
  Part part;
  Road road;
  Held held;
};

std::string Name(const Case& c) {
  static const char* kParts[] = {"Kit", "KitBank", "Pattern", "PatternBank", "Global"};
  static const char* kRoads[] = {"OfItself", "ReceivePastItsLateTime", "Poll"};
  static const char* kHelds[] = {"Unchanged", "ChangedLoad", "ChangedCancel"};
  return std::string(kParts[static_cast<int>(c.part)]) + "_" + kRoads[static_cast<int>(c.road)] + "_" +
         kHelds[static_cast<int>(c.held)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Part part : {Part::Kit, Part::KitBank, Part::Pattern, Part::PatternBank, Part::Global})
    for (Held held : {Held::Unchanged, Held::ChangedLoad, Held::ChangedCancel}) cases.push_back({part, Road::OfItself, held});
  cases.push_back({Part::Kit, Road::ReceivePastItsLateTime, Held::ChangedCancel});
  cases.push_back({Part::Kit, Road::ReceivePastItsLateTime, Held::ChangedLoad});
  for (Held held : {Held::Unchanged, Held::ChangedLoad, Held::ChangedCancel}) cases.push_back({Part::Global, Road::Poll, held});
  return cases;
}

constexpr int kKit = 2;
constexpr int kPattern = 7;

class UnaskedPlacesTest : public ::testing::TestWithParam<Case>, protected test::StandInWindows {
 protected:
  UnaskedPlacesTest() {
    Install(kTransfer | kDrums);
    // The editor starts from the instrument's memory, as the working store
    // would hold it: nothing is changed yet.
    TakeInstrumentsPlaces();
    s.app.State().Edit.CurrentDrumKit = kKit;
    s.app.Drums().OpenDrumKitsWindow();
    window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  }

  int UserPattern() { return s.app.Profile().FirstUserPattern + kPattern; }
  // The place the case is about, as the editor holds it.
  Bytes Place() {
    switch (GetParam().part) {
      case Part::Kit:
      case Part::KitBank: return s.app.Image().DrumKit(kKit);
      case Part::Pattern:
      case Part::PatternBank: return s.app.Image().Pattern(UserPattern());
      case Part::Global: return s.app.Image().GlobalData();
    }
    return {};
  }
  bool Edited() {
    switch (GetParam().part) {
      case Part::Kit:
      case Part::KitBank: return s.app.Image().DrumKitEdited(kKit);
      case Part::Pattern:
      case Part::PatternBank: return s.app.Image().PatternEdited(UserPattern());
      case Part::Global: return s.app.Image().GlobalEdited();
    }
    return false;
  }
  // The user's change: a key page slider of the kit moved; a pattern and the
  // global data changed through their models' roads.
  void Change() {
    switch (GetParam().part) {
      case Part::Kit:
      case Part::KitBank:
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        window->Page->DrmSlider[24]->SetValue(window->Page->DrmSlider[24]->Value() == 99 ? 98 : 99);
        break;
      case Part::Pattern:
      case Part::PatternBank:
        ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, InstrumentStandIn::NamedRecord("MY PATTERN", 320, 4)), "");
        break;
      case Part::Global: {
        Bytes global = s.app.Image().GlobalData();
        global.back() = static_cast<char>(global.back() ^ 1);
        ASSERT_EQ(s.app.Image().PutGlobal(global), "");
        break;
      }
    }
  }
  // What the instrument holds and sends instead.
  Bytes Sent() {
    switch (GetParam().part) {
      case Part::Kit:
      case Part::KitBank: return InstrumentStandIn::NamedRecord("FROM THE PANEL", form::kDrumKit, 77);
      case Part::Pattern:
      case Part::PatternBank: return InstrumentStandIn::NamedRecord("FROM THE PANEL", 320, 77);
      case Part::Global: {
        Bytes global = s.standIn.Image.GlobalData();
        global[0] = static_cast<char>(global[0] ^ 2);
        return global;
      }
    }
    return {};
  }
  // The dump the instrument sends of itself, made by its own answer to the
  // request of the part (given to the program with no request waiting).
  void SendOfItself(const Bytes& sent) {
    const ModelProfile& p = s.app.Profile();
    switch (GetParam().part) {
      case Part::Kit:
        ASSERT_EQ(s.standIn.Image.PutDrumKit(kKit, sent), "");
        for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, kKit))) s.replies.push_back(dump);
        break;
      case Part::KitBank:
        ASSERT_EQ(s.standIn.Image.PutDrumKit(kKit, sent), "");
        for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestAllDrumKits, 0, 0))) s.replies.push_back(dump);
        break;
      case Part::Pattern:
        ASSERT_EQ(s.standIn.Image.PutPattern(UserPattern(), sent), "");
        for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestPattern, kPattern / 128, kPattern % 128))) s.replies.push_back(dump);
        break;
      case Part::PatternBank:
        ASSERT_EQ(s.standIn.Image.PutPattern(UserPattern(), sent), "");
        for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestAllPatterns, 0, 0))) s.replies.push_back(dump);
        break;
      case Part::Global:
        s.app.Receive().ReceiveSysEx(sysex::GlobalDump(p, sent));
        break;
    }
    s.Pump();
  }
  // The Drum Kits window's Midi menu entry "Receive Current Drum Kit" (the
  // menu the drum voice window prepares for the current kit).
  void ReceiveCurrentDrumKit() {
    auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Get(WindowId::A_Drm_Voice));
    ASSERT_NE(voice, nullptr);
    QAction* receive = nullptr;
    for (QAction* a : voice->MidiMenu()->actions())
      if (a->text().contains("Receive") && a->text().contains("Current")) receive = a;
    ASSERT_NE(receive, nullptr);
    ASSERT_TRUE(receive->isEnabled());
    receive->trigger();
  }

  BANKS_Drm* window = nullptr;
};

TEST_P(UnaskedPlacesTest, ADumpNoRequestTakesAsksBeforeItReplacesAPlaceChangedSince) {
  const Case& c = GetParam();
  const bool changed = c.held != Held::Unchanged;
  if (changed) {
    Change();
    s.Pump();
    ASSERT_TRUE(Edited());
  }
  const Bytes held = Place();
  const Bytes sent = Sent();
  ASSERT_NE(held, sent);
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.Answers = {c.held == Held::ChangedLoad};

  if (c.road == Road::OfItself) {
    SendOfItself(sent);
  } else if (c.road == Road::Poll) {
    ASSERT_EQ(s.standIn.Image.PutGlobal(sent), "");
    s.app.Transfer().MidiSetup().PollClicked();
    s.Pump();
    ASSERT_FALSE(s.SentWith(0x0E).empty()) << "the poll asked for the global data";
  } else {
    ASSERT_EQ(s.standIn.Image.PutDrumKit(kKit, sent), "");
    ReceiveCurrentDrumKit();
    // "Requesting Drum kit..." after the window's short pause.
    ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::PastDeadlines(s.app);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_NE(s.prompts.Messages[0].find("not received"), std::string::npos) << s.prompts.Messages[0];
    s.prompts.Messages.clear();
    test::PastLate(s.app);
    s.Give(late);
    s.Pump();
  }

  if (!changed) {
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_TRUE(Place() == sent);
    EXPECT_FALSE(Edited());
    return;
  }
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  const std::string& question = s.prompts.Questions.front();
  if (c.part == Part::Kit) {
    const std::string before = TrimmedBlanksAndTabs(held.substr(0, 16));
    EXPECT_EQ(question, "The Triton KBD sent drum kit 002 (FROM THE PANEL) that no request waits for, a late answer or "
                        "one it sent of itself: loading it replaces drum kit 002 " +
                            before +
                            ", changed in the editor since it last came from the instrument. Load it?\nCancel keeps "
                            "drum kit 002 " +
                            before + " as it is and loads nothing of what was sent.");
  } else {
    const char* names[] = {"", "drum kit 002 ", "user pattern 007 MY PATTERN", "user pattern 007 MY PATTERN",
                           "the global data"};
    EXPECT_NE(question.find(std::string("replaces ") + names[static_cast<int>(c.part)]), std::string::npos) << question;
    if (c.road == Road::Poll) {
      EXPECT_EQ(question.rfind("The Triton KBD sent its global data, asked for when it was polled: loading them replaces "
                               "the global data, changed in the editor since it last came from the instrument. Load them?",
                               0),
                0u)
          << question;
    }
  }
  if (c.held == Held::ChangedLoad) {
    EXPECT_TRUE(Place() == sent);
    EXPECT_FALSE(Edited());
    if (c.part == Part::Kit) {
      EXPECT_TRUE(window->Desc->text().contains("FROM THE PANEL")) << window->Desc->text().toStdString();
    }
  } else {
    EXPECT_TRUE(Place() == held);
    EXPECT_TRUE(Edited());
    const char* shown[] = {" Drum kit 002", " Drum kits", " User pattern 007", " User patterns", " Global data"};
    EXPECT_EQ(s.app.State().Status.StatC, std::string(shown[static_cast<int>(c.part)]) +
                                              (c.road == Road::Poll ? " asked for by the poll" : " sent unasked") +
                                              ": not loaded, the edit is kept");
  }
  // The question was the one word.
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, UnaskedPlacesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

// A change the instrument sends of a kit that was as it sent it leaves the
// kit so (its later dump loads unasked); one of a kit the user changed
// leaves the user's change counted.
TEST(UnaskedPlaces, TheInstrumentsOwnChangesDoNotCountAsTheUsers) {
  test::StandInSession s{kModelTriton};
  TritonImage& image = s.app.Image();
  ASSERT_EQ(image.PutDrumKit(kKit, s.standIn.Image.DrumKit(kKit)), "");
  image.SettleAll();
  const auto fromThePanel = [&s](int value) {
    s.app.Receive().ReceiveSysEx(sysex::DrumParameterChange(s.app.Profile(), kKit, 62, 9, value));
    s.app.Receive().Road().DmParTmr().OnTick();
  };
  fromThePanel(-20);
  ASSERT_NE(image.DrumKit(kKit), s.standIn.Image.DrumKit(kKit)) << "the change was stored";
  EXPECT_FALSE(image.DrumKitEdited(kKit));
  s.app.Midi().SendDrumParameter(kKit, 62, 9, -10);
  s.Pump();
  EXPECT_TRUE(image.DrumKitEdited(kKit));
  fromThePanel(-30);
  EXPECT_TRUE(image.DrumKitEdited(kKit));
}

// What the editor sends told back through the receive road (the loop-back)
// is stored, and settles nothing, on line or off: only the instrument's ACK
// of it (TakeOnAck) or its own dump of the place does.
TEST(UnaskedPlaces, ALoopBackLeavesThePlaceChanged) {
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "off line" : "on line");
    test::StandInSession s{kModelTriton};
    TritonImage& image = s.app.Image();
    const ModelProfile& p = s.app.Profile();
    const int pattern = p.FirstUserPattern + kPattern;
    Bytes kit = s.standIn.Image.DrumKit(kKit);
    Bytes user = s.standIn.Image.Pattern(pattern);
    Bytes global = s.standIn.Image.GlobalData();
    ASSERT_EQ(image.PutDrumKit(kKit, kit), "");
    ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, user), "");
    ASSERT_EQ(image.PutGlobal(global), "");
    image.SettleAll();
    kit[0] = static_cast<char>(kit[0] ^ 1);
    user[0] = static_cast<char>(user[0] ^ 1);
    global[20] = static_cast<char>(global[20] ^ 1);
    ASSERT_EQ(image.PutDrumKit(kKit, kit), "");
    ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, user), "");
    ASSERT_EQ(image.PutGlobal(global), "");
    ASSERT_TRUE(image.DrumKitEdited(kKit) && image.PatternEdited(pattern) && image.GlobalEdited());
    s.app.State().Run.OfflineMode = offline;
    const auto back = ReceiveDispatcher::Source::Program;
    s.app.Receive().ReceiveSysEx(sysex::DrumKitSlotDump(p, kit, kKit), back);
    s.app.Receive().ReceiveSysEx(sysex::PatternSlotDump(p, user, kPattern), back);
    s.app.Receive().ReceiveSysEx(sysex::GlobalDump(p, global), back);
    EXPECT_EQ(image.DrumKit(kKit), kit);
    EXPECT_EQ(image.Pattern(pattern), user);
    EXPECT_EQ(image.GlobalData(), global);
    EXPECT_TRUE(image.DrumKitEdited(kKit));
    EXPECT_TRUE(image.PatternEdited(pattern));
    EXPECT_TRUE(image.GlobalEdited());
  }
}

}  // namespace
}  // namespace pel
