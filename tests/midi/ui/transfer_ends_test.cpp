// A Receive or Transmit that ends well closes its window, and the main
// window's status line then says what it received or sent, on every road
// that reaches the transfer windows: the main window's Midi menu, the bank
// windows' Receive Bank and Transmit Bank, Small Dumps, the Drum Kits
// window's and the arpeggiator window's Midi menus and the Drum Kits
// window's Receive Current Drum Kit. One that ends otherwise (refused,
// unanswered) says no such word. The instrument stand-in answers; the
// status line is read back from the main window as it shows it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model_profile.h"
#include "banks/ui/bank_window.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/ui/qmain.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::ChoosePoppedUp;
using test::InstrumentStandIn;
using test::MenuItem;

// The program on line to a stand-in of `model` holding what the editor
// holds, its windows installed as the program installs them, and its main
// window.
class Program : public test::StandInWindows {
 public:
  explicit Program(int model) : StandInWindows(model) {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    Install(kPlaceWindows | kBankWindows);
    // The main window's Midi menu reaches the transfer windows (as
    // shell/ui/program_windows.cpp plugs it).
    commands.Services.ShowReceive = [this](int kind) { ShowReceiveWindow(s.app, kind); };
    commands.Services.ShowTransmit = [this](int kind) { ShowTransmitWindow(s.app, kind, 0); };
    main = std::make_unique<Qmain>(s.app, commands);
  }
  ~Program() override { main.reset(); }

  M_REC* ReceiveWindow() { return dynamic_cast<M_REC*>(s.app.Windows().Loaded(WindowId::M_REC)); }
  M_TRN* TransmitWindow() { return dynamic_cast<M_TRN*>(s.app.Windows().Loaded(WindowId::M_TRN)); }
  BankWindow* BankWindowShown(bool combi) {
    BankWindow* w = test::ShownBankWindow(s.app, combi);
    s.Pump();
    return w;
  }
  BANKS_Drm* DrumKitsWindowOn(int kit) {
    s.app.Windows().Show(WindowId::BANKS_Drm);
    auto* w = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
    if (!w || !w->isVisible()) return nullptr;
    QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
    QListWidgetItem* item = w->BNList->item(kit);
    if (!item) return nullptr;
    w->BNList->scrollToItem(item);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
    s.Pump();
    return w;
  }
  A_Cnt_Arp* ArpeggiatorWindow() {
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
    ShowArpeggiatorWindow(s.app);
    auto* arp = dynamic_cast<A_Cnt_Arp*>(s.app.Windows().Loaded(WindowId::A_Cnt_Arp));
    s.Pump();
    return arp && arp->isVisible() ? arp : nullptr;
  }
  // The main window's status line's third field, as its refresh (every
  // 100 ms while it is shown) shows it.
  std::string StatusWord() {
    main->RefreshStatusLine();
    return main->StatC->text().toStdString();
  }

  std::unique_ptr<Qmain> main;
};

// How the road ends: the stand-in acknowledges and answers everything,
// refuses (ERR) what it is sent and asked, or nothing reaches it (no MIDI
// output open).
enum class Ending { Well, Refused, NoOutput };
const char* NameOf(Ending e) {
  switch (e) {
    case Ending::Well: return "ended well";
    case Ending::Refused: return "refused";
    case Ending::NoOutput: return "no MIDI output open";
  }
  return "";
}

struct Road {
  const char* name;
  int model;
  // Opens the transfer window as the user does (a menu), or starts the
  // transfer where no window asks for Start.
  std::function<void(Program&)> open;
  enum { Receive, Transmit, KitReceive } window;
  bool smallDumps;  // Receive: Small Dumps; Transmit: Sync to Triton
  std::string words;  // the status line after it ended well
  // Said besides, in a message, when it ended well ("" for nothing).
  std::string said;
};

void Trigger(QAction* action) {
  ASSERT_NE(action, nullptr);
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
}

QAction* MidiMenuItem(BankWindow* w, const QString& item) {
  if (!w) return nullptr;
  for (QAction* menu : w->menuBar()->actions())
    if (menu->menu() && menu->text() == "&Midi") return MenuItem(menu->menu(), item);
  return nullptr;
}

std::vector<Road> Roads() {
  const auto bank = [](bool combi, std::function<QAction*(BankWindow*)> item) {
    return [combi, item](Program& p) {
      BankWindow* w = p.BankWindowShown(combi);
      ASSERT_NE(w, nullptr);
      Trigger(item(w));
    };
  };
  const auto kits = [](const QString& item) {
    return [item](Program& p) {
      BANKS_Drm* w = p.DrumKitsWindowOn(5);
      ASSERT_NE(w, nullptr);
      ChoosePoppedUp(w->RecMen, item);
    };
  };
  const auto patterns = [](const QString& item) {
    return [item](Program& p) {
      A_Cnt_Arp* arp = p.ArpeggiatorWindow();
      ASSERT_NE(arp, nullptr);
      Trigger(MenuItem(arp->mnuMidi, item));
    };
  };
  return {
      {"the main window's Midi > Receive All Data", kModelTriton,
       [](Program& p) { Trigger(p.main->mnuRecAll); }, Road::Receive, false,
       " Received all data from the Triton KBD", ""},
      {"the main window's Midi > Transmit All Data", kModelTriton,
       [](Program& p) { Trigger(p.main->mnuTrnAll); }, Road::Transmit, true,
       " Transmitted all data to the Triton KBD", ""},
      {"the program bank window's Receive Bank > Program Bank B", kModelTriton,
       bank(false, [](BankWindow* w) { return w->mnuRB[1]; }), Road::Receive, false,
       " Received: Program Bank B", ""},
      {"the same with Small Dumps", kModelTriton, bank(false, [](BankWindow* w) { return w->mnuRB[1]; }),
       Road::Receive, true, " Received: Program Bank B", ""},
      {"the combination bank window's Receive Bank > All Combination Banks", kModelTriton,
       bank(true, [](BankWindow* w) { return w->mnuRSA; }), Road::Receive, false,
       " Received: all combination banks", ""},
      {"the program bank window's Transmit Bank > Program Bank C, paced", kModelTriton,
       bank(false, [](BankWindow* w) { return w->mnuTr[2]; }), Road::Transmit, false,
       " Transmitted: Program Bank C", ""},
      {"the combination bank window's Transmit Bank > Combination Bank A", kModelTriton,
       bank(true, [](BankWindow* w) { return w->mnuTr[0]; }), Road::Transmit, true,
       " Transmitted: Combination Bank A", ""},
      {"the program bank window's Transmit Bank > All Program Banks", kModelTriton,
       bank(false, [](BankWindow* w) { return w->mnuTRA; }), Road::Transmit, true,
       " Transmitted: all program banks", ""},
      {"the combination bank window's Midi > Receive All Data", kModelTriton,
       bank(true, [](BankWindow* w) { return MidiMenuItem(w, "Receive &All &Data"); }), Road::Receive, false,
       " Received all data from the Triton KBD", ""},
      {"the Drum Kits window's Receive All RAM Drum Kits, Small Dumps", kModelTriton,
       kits("R&eceive All RAM Drum Kits"), Road::Receive, true, " Received: the user drum kits", ""},
      {"the Drum Kits window's Transmit All RAM Drum Kits", kModelTriton, kits("Tr&ansmit All RAM Drum Kits"),
       Road::Transmit, true, " Transmitted: the user drum kits", ""},
      {"the Drum Kits window's Receive Current Drum Kit", kModelTriton, kits("&Receive Current Drum Kit"),
       Road::KitReceive, false, " Received: Drum Kit 005", ""},
      {"the arpeggiator window's Receive All Patterns", kModelTriton, patterns("Receive &All Patterns"),
       Road::Receive, false, " Received: the user patterns", ""},
      {"the arpeggiator window's Transmit All Patterns", kModelTriton, patterns("Transmit All &Patterns"),
       Road::Transmit, true, " Transmitted: the user patterns", ""},
      // One kit at a time, the kits past 126 cannot be asked for: said, and
      // the status line names only the kits received.
      {"the Triton Rack's Receive All RAM Drum Kits, Small Dumps", kModelTritonRack,
       kits("R&eceive All RAM Drum Kits"), Road::Receive, true, " Received: drum kits 000-126",
       "Drum kits 127-143 were not received"},
  };
}

// Each road, ended well, refused or with nothing to reach: ended well, its
// window closes and the main window's status line names what it received
// or sent; otherwise the status line says nothing of the kind.
TEST(TransferEnds, ATransferThatEndsWellSaysSoOnTheStatusLineAsItsWindowCloses) {
  for (const Road& road : Roads()) {
    for (const Ending ending : {Ending::Well, Ending::Refused, Ending::NoOutput}) {
      SCOPED_TRACE(std::string(road.name) + ", " + NameOf(ending));
      Program p(road.model);
      road.open(p);
      if (ending == Ending::NoOutput) p.s.app.Midi().SetOutput(nullptr);
      p.s.prompts.Messages.clear();
      p.s.prompts.Answers = {true};  // Transmit All Data's question
      p.s.standIn.AnswerWith = ending == Ending::Well ? InstrumentStandIn::Answer::Ack : InstrumentStandIn::Answer::Err;
      p.s.standIn.RequestsToo = ending == Ending::Refused;
      QWidget* window = nullptr;
      switch (road.window) {
        case Road::Receive: {
          M_REC* rec = p.ReceiveWindow();
          ASSERT_TRUE(rec && rec->isVisible());
          rec->SmallDumps->setChecked(road.smallDumps);
          QTest::mouseClick(rec->StartButton, Qt::LeftButton);
          window = rec;
          p.s.Pump();
          break;
        }
        case Road::Transmit: {
          M_TRN* trn = p.TransmitWindow();
          ASSERT_TRUE(trn && trn->isVisible());
          trn->SyncBox->setChecked(road.smallDumps);
          QTest::mouseClick(trn->StartButton, Qt::LeftButton);
          window = trn;
          if (road.smallDumps) {
            p.s.Pump();
          } else {
            auto& timer = dynamic_cast<ManualTimer&>(p.s.app.Transfer().Transmit().SendTimer());
            for (int i = 0; i < 400 && timer.IsActive(); ++i) {
              timer.Tick();
              p.s.Pump();
            }
          }
          break;
        }
        case Road::KitReceive: {
          ASSERT_TRUE(dynamic_cast<ManualTimer&>(p.s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
          window = dynamic_cast<QWidget*>(p.s.app.Windows().Loaded(WindowId::RPQ));
          ASSERT_NE(window, nullptr);
          p.s.Pump();
          break;
        }
      }
      const std::string word = p.StatusWord();
      if (ending == Ending::Well) {
        EXPECT_FALSE(window->isVisible()) << "the window closes at the end";
        EXPECT_EQ(word, road.words);
        if (road.said.empty()) {
          EXPECT_TRUE(p.s.prompts.Messages.empty()) << p.s.prompts.Messages.front();
        } else {
          ASSERT_EQ(p.s.prompts.Messages.size(), 1u);
          EXPECT_EQ(p.s.prompts.Messages[0].rfind(road.said, 0), 0u) << p.s.prompts.Messages[0];
        }
      } else {
        // It is said why (once a transfer that cannot reach the instrument
        // is not started).
        EXPECT_EQ(p.s.prompts.Messages.size(), 1u);
        if (ending == Ending::NoOutput && road.window == Road::Transmit) {
          EXPECT_EQ(p.s.prompts.Messages, std::vector<std::string>{
                                              "The transmission was not started: no MIDI output is open.\nChoose "
                                              "the port of \"MIDI Out (Triton)\" in Midi Setup (F2) and press "
                                              "Enable."});
          EXPECT_EQ(p.TransmitWindow()->Status->text().toStdString(), "Nothing sent: no MIDI output is open");
          EXPECT_FALSE(p.s.app.Transfer().Transmit().Running());
        }
        EXPECT_EQ(word.find("Received"), std::string::npos) << word;
        EXPECT_EQ(word.find("Transmitted"), std::string::npos) << word;
      }
    }
  }
}

}  // namespace
}  // namespace pel
