// What the program says when the instrument's answers do not come, and of
// its refusals, as the user reads it: a receive that gets nothing in time
// names the likely causes in the order README.md's "When nothing answers"
// lists them, on every road that receives (the Receive window, whole or
// with Small Dumps, the Drum Kits window's Receive Current Drum Kit, the
// arpeggiator's and the Global window's Receive, GET), and once Midi
// Setup's TEST has said OK it no longer blames the instrument's EXC filter;
// an " ERR" on the status line goes with the next answer that comes in time;
// Enable after a start that found no MIDI system asks the system again.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

#include "app/initial_records.h"
#include "banks/ui/bank_window.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "midi/midi_ports.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/no_answer_causes.h"
#include "support/standin_midi_system.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::ChoosePoppedUp;
using test::InstrumentStandIn;
using test::MenuItem;
using Words = std::vector<std::string>;

using test::kCheckDumps;
using test::kCheckItem;
using test::kTestedDumps;
using test::kTestedItem;

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The program on line to the stand-in, its windows installed as the
// program installs them, and its main window.
class Program : public test::StandInWindows {
 public:
  Program() : StandInWindows(kModelTriton) {
    TakeInstrumentsMemory();
    const ModelProfile& p = s.app.Profile();
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(s.app.Patterns().PutUserPattern(n, MakeInitialPattern()), "");
    Install(kPlaceWindows | kBankWindows);
    commands.Services.ShowReceive = [this](int kind) { ShowReceiveWindow(s.app, kind); };
    main = std::make_unique<Qmain>(s.app, commands);
  }
  ~Program() override { main.reset(); }

  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  // Midi Setup (F2): Poll Triton answered as it opens, then TEST pressed
  // and answered.
  void TestSaysOk() {
    commands.MidiSetup();
    s.Pump();
    auto* setup = Window<MIDI_IO>(WindowId::MIDI_IO);
    ASSERT_TRUE(setup && setup->isVisible());
    QTest::mouseClick(setup->SSTest, Qt::LeftButton);
    s.Pump();
    ASSERT_FALSE(s.prompts.Messages.empty());
    ASSERT_EQ(s.prompts.Messages.back().rfind("MIDI COMMUNICATION OK!", 0), 0u) << s.prompts.Messages.back();
    setup->welcl->click();
    s.prompts.Messages.clear();
  }
  // The Receive window's Start pressed, Small Dumps as given.
  void StartReceive(bool smallDumps) {
    auto* rec = dynamic_cast<M_REC*>(s.app.Windows().Loaded(WindowId::M_REC));
    ASSERT_TRUE(rec && rec->isVisible());
    rec->SmallDumps->setChecked(smallDumps);
    QTest::mouseClick(rec->StartButton, Qt::LeftButton);
  }
  BANKS_Drm* DrumKitsWindowOn(int kit) {
    s.app.Windows().Show(WindowId::BANKS_Drm);
    auto* w = Window<BANKS_Drm>(WindowId::BANKS_Drm);
    if (!w || !w->isVisible()) return nullptr;
    QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
    QListWidgetItem* item = w->BNList->item(kit);
    if (!item) return nullptr;
    w->BNList->scrollToItem(item);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
    s.Pump();
    return w;
  }
  // The main window's status line's third field, as its refresh shows it.
  std::string StatusWord() {
    main->RefreshStatusLine();
    return main->StatC->text().toStdString();
  }

  std::unique_ptr<Qmain> main;
};

// A road that asks the instrument for data, as the user takes it.
struct Road {
  const char* name;
  std::function<void(Program&)> ask;
  std::string said;  // the message's first words
  std::string check, tested;  // its causes, before and after TEST said OK
};

std::vector<Road> Roads() {
  return {
      {"the main window's Midi > Receive All Data, Start",
       [](Program& p) {
         p.main->mnuRecAll->trigger();
         p.StartReceive(false);
       },
       "Nothing arrived from the Triton KBD within ", kCheckDumps, kTestedDumps},
      {"the program bank window's Receive Bank > Program Bank B, Small Dumps",
       [](Program& p) {
         BankWindow* w = test::ShownBankWindow(p.s.app, false);
         ASSERT_NE(w, nullptr);
         p.s.Pump();
         w->mnuRB[1]->trigger();
         p.StartReceive(true);
       },
       "Nothing arrived from the Triton KBD within ", kCheckItem, kTestedItem},
      {"the Drum Kits window's Receive Current Drum Kit",
       [](Program& p) {
         BANKS_Drm* w = p.DrumKitsWindowOn(5);
         ASSERT_NE(w, nullptr);
         ChoosePoppedUp(w->RecMen, "&Receive Current Drum Kit");
         ASSERT_TRUE(dynamic_cast<ManualTimer&>(p.s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
       },
       "Drum kit 005 was not received: the Triton KBD did not answer within 4 s.\nThe editor's drum kit 005 is as it "
       "was.\n",
       kCheckItem, kTestedItem},
      {"the arpeggiator's Receive Pattern",
       [](Program& p) {
         p.s.app.State().Edit.CurrentMode = p.s.app.Profile().Modes.ProgramEdit;
         p.s.app.State().Edit.CurrentPattern = p.s.app.Profile().FirstUserPattern + 2;
         ShowArpeggiatorWindow(p.s.app);
         auto* arp = p.Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
         ASSERT_TRUE(arp && arp->isVisible());
         arp->mnuGet->trigger();
       },
       "User pattern 002 was not received: the Triton KBD did not answer within 2 s.\nThe editor's user pattern 002 "
       "is as it was.\n",
       kCheckItem, kTestedItem},
      {"the Global window's RECEIVE",
       [](Program& p) {
         p.s.app.Windows().Show(WindowId::A_Cnt_Glb);
         auto* global = p.Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
         ASSERT_TRUE(global && global->isVisible());
         QAction* receive = MenuItem(global->MidiMenu, "RECEIVE");
         ASSERT_NE(receive, nullptr);
         receive->trigger();
       },
       "The global data were not received: the Triton KBD did not answer within 2 s.\nThe editor's global data are "
       "as they were.\n",
       kCheckItem, kTestedItem},
      {"the tool bar's GET in Program mode",
       [](Program& p) {
         p.s.app.State().Edit.CurrentMode = p.s.app.Profile().Modes.Program;
         ASSERT_TRUE(p.commands.ToolbarButton("GETdump"));
       },
       "The current program was not received: the Triton KBD did not answer within ", kCheckItem, kTestedItem},
  };
}

// Each road, its answer lost, before and after TEST said OK: one message,
// its own words, then the causes, EXC among them only before TEST.
TEST(NoAnswerWords, AReceiveThatGetsNothingNamesTheLikelyCausesOnEveryRoad) {
  for (const Road& road : Roads()) {
    for (const bool tested : {false, true}) {
      SCOPED_TRACE(std::string(road.name) + (tested ? ", after TEST said OK" : ", TEST not pressed"));
      Program p;
      if (tested) p.TestSaysOk();
      p.s.Pump();
      p.s.prompts.Messages.clear();
      road.ask(p);
      p.s.HoldAnswers();
      test::PastDeadlines(p.s.app);
      ASSERT_EQ(p.s.prompts.Messages.size(), 1u);
      const std::string& said = p.s.prompts.Messages[0];
      EXPECT_EQ(said.rfind(road.said, 0), 0u) << said;
      const std::string& causes = tested ? road.tested : road.check;
      EXPECT_TRUE(EndsWith(said, causes)) << said;
      EXPECT_EQ(said.find("EXC") == std::string::npos, tested) << said;
    }
  }
}

// The stand-in refuses GET: " ERR" on the status line. The next GET,
// answered in time with the program (no ACK, which shows its own word),
// clears it.
TEST(NoAnswerWords, AnErrOnTheStatusLineGoesWithTheNextAnswerInTime) {
  Program p;
  p.s.Pump();
  p.s.app.State().Edit.CurrentMode = p.s.app.Profile().Modes.Program;
  p.s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  p.s.standIn.RequestsToo = true;
  ASSERT_TRUE(p.commands.ToolbarButton("GETdump"));
  p.s.Pump();
  EXPECT_EQ(p.StatusWord(), " ERR");
  p.s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  p.s.standIn.RequestsToo = false;
  test::PastDeadlinesAndLate(p.s.app);
  p.s.prompts.Messages.clear();
  ASSERT_TRUE(p.commands.ToolbarButton("GETdump"));
  p.s.Pump();
  EXPECT_TRUE(p.s.prompts.Messages.empty()) << p.s.prompts.Messages[0];
  EXPECT_EQ(p.s.app.State().Edit.CurrentProgram, p.s.standIn.CurrentProgram);
  EXPECT_EQ(p.StatusWord(), "");
}

// A start that found no MIDI system says so in the program's own words,
// with what to do. The system there since (a JACK server started), Midi
// Setup (F2) lists its ports, and Enable opens those chosen and goes on
// line, saying nothing of a missing system.
TEST(NoAnswerWords, EnableAfterAStartWithNoMidiSystemAsksTheSystemAgain) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  InstrumentStandIn standIn;
  test::StandInMidiSystem system(&standIn);
  system.Unavailable = true;
  app.Ports().Attach(&system);
  InstallTransferWindows(app, nullptr);
  HookTransferWindows(app, app.Windows());
  MainCommands commands(app);
  EXPECT_FALSE(app.Ports().OpenMidiPorts());  // the start
  EXPECT_TRUE(app.RunFlags().OfflineMode);
  EXPECT_EQ(prompts.Messages,
            Words{"There is no ALSA sequencer (/dev/snd/seq is missing), and no JACK server runs.\nLoad the ALSA "
                  "sequencer module (sudo modprobe snd-seq) or start a JACK server, then press Enable in Midi Setup "
                  "(F2)."});

  system.Unavailable = false;
  prompts.Messages.clear();
  commands.MidiSetup();
  auto* setup = dynamic_cast<MIDI_IO*>(app.Windows().Get(WindowId::MIDI_IO));
  ASSERT_TRUE(setup && setup->isVisible());
  ASSERT_EQ(setup->cbi->count(), 2);
  ASSERT_EQ(setup->cbo->count(), 2);
  setup->cbi->setCurrentIndex(0);
  setup->cbo->setCurrentIndex(1);
  QTest::mouseClick(setup->okwc, Qt::LeftButton);
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages[0];
  EXPECT_FALSE(app.RunFlags().OfflineMode);
  EXPECT_EQ(system.OpenedInputDevice[kInstrumentInput], 0);
  EXPECT_EQ(system.OpenedOutputDevice, 0);
  EXPECT_EQ(app.Config().MidiInName, "Triton In");
  delete setup;
  app.Ports().Attach(nullptr);
}

}  // namespace
}  // namespace pel
