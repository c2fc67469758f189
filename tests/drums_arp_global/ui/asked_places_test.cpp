// The answer to a request the user made replaces no place the user changed
// since it last came from the instrument unasked, whoever asked for it: the
// Drum Kits window's Receive of the current kit, the Global window's
// RECEIVE, Pattern Edit's Select Pattern (which asks the instrument for the
// pattern chosen). The place is changed off line (a kit's key page slider,
// a user pattern and the global data through their models' roads), then
// the editor goes back on line and the road is taken through its window.
// The question names what came ("as asked") and what it replaces; Load
// loads it and settles the place, Cancel keeps it and its mark, loads
// nothing and says so on the status line.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/timer.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

enum class Road { KitReceive, GlobalReceive, SelectPattern };

struct Case {
  Road road;
  bool load;  // the answer to the question: Load, else Cancel
};

std::string Name(const Case& c) {
  static const char* kRoads[] = {"KitReceive", "GlobalReceive", "SelectPattern"};
  return std::string(kRoads[static_cast<int>(c.road)]) + (c.load ? "_Load" : "_Cancel");
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

constexpr int kKit = 2;
constexpr int kPattern = 11;

class AskedPlacesTest : public ::testing::TestWithParam<Case>, protected test::StandInWindows {
 protected:
  AskedPlacesTest() {
    Install(kPlaceWindows);
    // The editor starts from the instrument's memory: nothing is changed.
    TakeInstrumentsPlaces();
    s.app.State().Edit.CurrentDrumKit = kKit;
  }

  int UserPattern() { return s.app.Profile().FirstUserPattern + kPattern; }
  Bytes Place() {
    switch (GetParam().road) {
      case Road::KitReceive: return s.app.Image().DrumKit(kKit);
      case Road::SelectPattern: return s.app.Image().Pattern(UserPattern());
      case Road::GlobalReceive: return s.app.Image().GlobalData();
    }
    return {};
  }
  bool Edited() {
    switch (GetParam().road) {
      case Road::KitReceive: return s.app.Image().DrumKitEdited(kKit);
      case Road::SelectPattern: return s.app.Image().PatternEdited(UserPattern());
      case Road::GlobalReceive: return s.app.Image().GlobalEdited();
    }
    return false;
  }
  // The user's change, off line: nothing reaches the instrument.
  void ChangeOffLine() {
    s.app.RunFlags().OfflineMode = true;
    switch (GetParam().road) {
      case Road::KitReceive: {
        s.app.Drums().OpenDrumKitsWindow();
        auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
        ASSERT_TRUE(window && window->isVisible());
        ValueSlider* slider = window->Page->DrmSlider[24];
        slider->Inner()->setFocus();
        QTest::keyClick(slider->Inner(), slider->Value() < slider->Max() ? Qt::Key_Up : Qt::Key_Down);
        break;
      }
      case Road::SelectPattern:
        ASSERT_EQ(s.app.Patterns().PutUserPattern(kPattern, InstrumentStandIn::NamedRecord("MY PATTERN", 320, 4)), "");
        break;
      case Road::GlobalReceive: {
        Bytes global = s.app.Image().GlobalData();
        global.back() = static_cast<char>(global.back() ^ 1);
        ASSERT_EQ(s.app.Image().PutGlobal(global), "");
        break;
      }
    }
    s.Pump();
    s.app.RunFlags().OfflineMode = false;
    ASSERT_TRUE(Edited());
  }
  // What the instrument holds, and answers with.
  Bytes PutInInstrument() {
    switch (GetParam().road) {
      case Road::KitReceive: {
        const Bytes kit = InstrumentStandIn::NamedRecord("FROM THE PANEL", form::kDrumKit, 77);
        EXPECT_EQ(s.standIn.Image.PutDrumKit(kKit, kit), "");
        return kit;
      }
      case Road::SelectPattern: {
        const Bytes pattern = InstrumentStandIn::NamedRecord("FROM THE PANEL", 320, 77);
        EXPECT_EQ(s.standIn.Image.PutPattern(UserPattern(), pattern), "");
        return pattern;
      }
      case Road::GlobalReceive: {
        Bytes global = s.standIn.Image.GlobalData();
        global[0] = static_cast<char>(global[0] ^ 2);
        EXPECT_EQ(s.standIn.Image.PutGlobal(global), "");
        return global;
      }
    }
    return {};
  }
  // The road, through its window.
  void Take() {
    switch (GetParam().road) {
      case Road::KitReceive: {
        auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Get(WindowId::A_Drm_Voice));
        ASSERT_NE(voice, nullptr);
        QAction* receive = nullptr;
        for (QAction* a : voice->MidiMenu()->actions())
          if (a->text().contains("Receive") && a->text().contains("Current")) receive = a;
        ASSERT_NE(receive, nullptr);
        receive->trigger();
        // "Requesting Drum kit..." after the window's short pause.
        ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
        break;
      }
      case Road::GlobalReceive: {
        s.app.Windows().Show(WindowId::A_Cnt_Glb);
        auto* g = dynamic_cast<A_Cnt_Glb*>(s.app.Windows().Get(WindowId::A_Cnt_Glb));
        ASSERT_TRUE(g && g->isVisible());
        QAction* receive = nullptr;
        for (QAction* a : g->MidiMenu->actions())
          if (a->text() == "RECEIVE") receive = a;
        ASSERT_NE(receive, nullptr);
        receive->trigger();
        break;
      }
      case Road::SelectPattern: {
        s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
        s.app.Windows().Show(WindowId::BANKS_Arp);
        auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Get(WindowId::BANKS_Arp));
        ASSERT_TRUE(edit && edit->isVisible());
        CommandPanel* select = nullptr;
        for (CommandPanel* p : edit->findChildren<CommandPanel*>())
          if (p->text() == "Select Pattern") select = p;
        ASSERT_NE(select, nullptr);
        QTest::mouseClick(select, Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(edit->PatList->isVisible());
        QListWidgetItem* row = edit->PatList->item(kPattern);
        ASSERT_NE(row, nullptr);
        edit->PatList->scrollToItem(row);
        QTest::mouseClick(edit->PatList->viewport(), Qt::LeftButton, {}, edit->PatList->visualItemRect(row).center());
        break;
      }
    }
    s.Pump();
  }
};

TEST_P(AskedPlacesTest, TheAnswerToTheUsersRequestAsksBeforeItReplacesAPlaceChangedOffLine) {
  const Case& c = GetParam();
  ChangeOffLine();
  if (HasFatalFailure()) return;
  // (The Global window shows what the editor holds before its RECEIVE.)
  if (c.road == Road::GlobalReceive) s.app.Windows().Show(WindowId::A_Cnt_Glb);
  s.Pump();
  ASSERT_TRUE(Edited());
  const Bytes held = Place();
  const Bytes sent = PutInInstrument();
  ASSERT_NE(held, sent);
  s.prompts.Questions.clear();
  s.prompts.Messages.clear();
  s.prompts.Answers = {c.load};
  Take();
  if (HasFatalFailure()) return;

  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  const std::string& question = s.prompts.Questions[0];
  const char* what[] = {"drum kit 002 (FROM THE PANEL), as asked: loading it replaces drum kit 002 ",
                        "its global data, as asked: loading them replaces the global data, ",
                        "user pattern 011 (FROM THE PANEL), as asked: loading it replaces user pattern 011 MY PATTERN, "};
  EXPECT_EQ(question.rfind(std::string("The Triton KBD sent ") + what[static_cast<int>(c.road)], 0), 0u) << question;
  EXPECT_NE(question.find("changed in the editor since it last came from the instrument. Load "), std::string::npos)
      << question;
  if (c.load) {
    EXPECT_TRUE(Place() == sent);
    EXPECT_FALSE(Edited());
  } else {
    EXPECT_TRUE(Place() == held);
    EXPECT_TRUE(Edited());
    const char* shown[] = {" Drum kit 002", " Global data", " User pattern 011"};
    EXPECT_EQ(s.app.State().Status.StatC,
              std::string(shown[static_cast<int>(c.road)]) + " asked for: not loaded, the edit is kept");
  }
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
}

const Case kCases[] = {{Road::KitReceive, false},    {Road::KitReceive, true},    {Road::GlobalReceive, false},
                       {Road::GlobalReceive, true}, {Road::SelectPattern, false}, {Road::SelectPattern, true}};

INSTANTIATE_TEST_SUITE_P(EveryRoad, AskedPlacesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
