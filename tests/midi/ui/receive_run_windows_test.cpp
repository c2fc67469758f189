// The Receive window's runs through the user's roads, the instrument
// stand-in answering what it was asked in the order asked and the clock
// moving only when the test moves it: a run steps only on the answers to its
// own requests. A kit or the global data another window asked for, a dump
// sent from the instrument's panel and the program's own loop-back are
// stored as always and never step, move, end or close a run; each step ends
// at its own request's deadline, said once; a run that said it stopped
// changes nothing when its answer comes late.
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

#include "app/record_forms.h"
#include "banks/ui/bank_window.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/no_answer_causes.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"

namespace pel {

using test::ChoosePoppedUp;
using test::MenuItem;
namespace {

using test::InstrumentStandIn;
using Words = std::vector<std::string>;

// A Triton KBD with its MOSS board on line, holding what the editor holds,
// every window the roads below go through installed as the program does.
class ReceiveRunWindowsTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  ReceiveRunWindowsTest() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    Install(kPlaceWindows | kBankWindows);
  }

  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  const Words& Said() const { return s.prompts.Messages; }
  ReceiveRun& Run() { return s.app.Transfer().Receive(); }
  M_REC* ReceiveWindow() { return dynamic_cast<M_REC*>(s.app.Windows().Loaded(WindowId::M_REC)); }
  bool ReceiveWindowShown() {
    M_REC* rec = ReceiveWindow();
    return rec && rec->isVisible();
  }

  // Gives the stand-in's answers one at a time until the Receive window
  // closes, then the rest; returns those still to come when it closed.
  std::vector<Bytes> PumpUntilClosed() {
    while (!s.replies.empty() && ReceiveWindowShown()) s.DeliverOne();
    const std::vector<Bytes> left = s.HoldAnswers();
    s.Give(left);
    s.Pump();
    return left;
  }
  static bool Holds(const std::vector<Bytes>& messages, int function) {
    for (const Bytes& m : messages)
      if (rec::Get(m, 5) == function) return true;
    return false;
  }
  // A program dump the instrument sends of itself (its panel's dump).
  void PanelProgramDump(int bank, int number) {
    s.app.Receive().ReceiveSysEx(
        sysex::ProgramBankSlotDump(s.app.Profile(), s.standIn.Image.Program(bank, number), bank, number));
  }
  // The requests sent with this function byte whose byte 6 is `b6`.
  std::vector<Bytes> Requests(int function, int b6) const {
    std::vector<Bytes> out;
    for (const Bytes& m : s.SentWith(function))
      if (rec::Get(m, 6) == b6) out.push_back(m);
    return out;
  }

  // The Drum Kits window, shown, with kit `kit` chosen from its kit list.
  BANKS_Drm* DrumKitsWindowOn(int kit) {
    s.app.Windows().Show(WindowId::BANKS_Drm);
    auto* w = Window<BANKS_Drm>(WindowId::BANKS_Drm);
    if (!w || !w->isVisible()) {
      ADD_FAILURE() << "no Drum Kits window";
      return nullptr;
    }
    QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
    QListWidgetItem* item = w->BNList->item(kit);
    EXPECT_NE(item, nullptr);
    if (!item) return w;
    w->BNList->scrollToItem(item);
    QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
    EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, kit);
    return w;
  }
  // The Drum Kits window's Receive Current Drum Kit; its window (RPQ) asks
  // after its 10 ms.
  void ReceiveCurrentKit(BANKS_Drm* w) {
    ChoosePoppedUp(w->RecMen, "&Receive Current Drum Kit");
    ASSERT_TRUE(dynamic_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer()).Tick());
  }
  // The Receive window as the menu `show` opens it, started with or
  // without Small Dumps.
  void StartReceive(const std::function<void()>& show, bool small) {
    show();
    M_REC* rec = ReceiveWindow();
    ASSERT_TRUE(rec && rec->isVisible());
    rec->SmallDumps->setChecked(small);
    QTest::mouseClick(rec->StartButton, Qt::LeftButton);
    ASSERT_TRUE(Run().Running());
  }
  // Receive All RAM Drum Kits from the Drum Kits window.
  std::function<void()> KitRun(BANKS_Drm* w) {
    return [w] { ChoosePoppedUp(w->RecMen, "R&eceive All RAM Drum Kits"); };
  }
  // The program (or combination) bank window shown, in its mode, and what
  // that asked answered.
  void OnBankWindow(bool combi) {
    ASSERT_NE(test::ShownBankWindow(s.app, combi), nullptr);
    s.Pump();
  }
  BankWindow* BankWindowShown(bool combi) {
    auto* w = dynamic_cast<BankWindow*>(s.app.Windows().Loaded(combi ? WindowId::BANKS_Cmb : WindowId::BANKS_Prg));
    EXPECT_TRUE(w && w->isVisible());
    return w && w->isVisible() ? w : nullptr;
  }
  // Receive Bank of the bank window shown.
  std::function<void()> BankRun(bool combi, int bank) {
    return [this, combi, bank] {
      BankWindow* w = BankWindowShown(combi);
      ASSERT_NE(w, nullptr);
      w->mnuRB[static_cast<std::size_t>(bank)]->trigger();
    };
  }
  // Receive All Data of the program bank window shown.
  std::function<void()> AllDataRun() {
    return [this] {
      BankWindow* w = BankWindowShown(false);
      ASSERT_NE(w, nullptr);
      QAction* all = nullptr;
      for (QAction* menu : w->menuBar()->actions())
        if (menu->menu() && menu->text() == "&Midi") all = MenuItem(menu->menu(), "Receive &All &Data");
      ASSERT_NE(all, nullptr);
      all->trigger();
    };
  }

};

// Receive All RAM Drum Kits with Small Dumps; before its first answer comes,
// another answer: the Drum Kits window's own Receive Current Drum Kit of kit
// 063, a program dump from the instrument's panel, or the program's own
// loop-back of a program slot it sends. The run asks for kits 000-063 each
// once and completes on its own kit 063; nothing else is asked, nothing said.
TEST_F(ReceiveRunWindowsTest, AKitRunStepsOnlyOnItsOwnKits) {
  const int kits = s.app.Profile().UserDrumKitCount();
  const struct {
    const char* name;
    std::function<void(BANKS_Drm*)> other;
    int otherKitRequests;
  } cases[] = {
      {"the Drum Kits window's Receive Current Drum Kit of kit 063", [this](BANKS_Drm* w) { ReceiveCurrentKit(w); },
       1},
      {"a program dump from the instrument's panel", [this](BANKS_Drm*) { PanelProgramDump(0, 3); }, 0},
      {"the program's own loop-back of a slot it sends",
       [this](BANKS_Drm*) { s.app.Midi().SendProgramBankSlot(s.app.Image().Program(0, 7), 0, 7, true); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BANKS_Drm* w = DrumKitsWindowOn(kits - 1);
    ASSERT_NE(w, nullptr);
    s.Pump();
    s.link.Sent.clear();
    s.prompts.Messages.clear();
    ASSERT_EQ(s.app.Image().PutDrumKit(kits - 1, InstrumentStandIn::NamedRecord("Editor Kit", form::kDrumKit, 5)),
              "");
    StartReceive(KitRun(w), true);
    c.other(w);
    EXPECT_FALSE(Holds(PumpUntilClosed(), sysex::kDrumKitDump)) << "the run closed before its own last kit came";
    const std::vector<Bytes> asked = Requests(0x0D, 1);
    ASSERT_EQ(static_cast<int>(asked.size()), kits + c.otherKitRequests);
    std::vector<int> numbers;
    for (const Bytes& m : asked) numbers.push_back(rec::Get(m, 7));
    for (int k = 0; k < kits; ++k)
      EXPECT_EQ(std::count(numbers.begin(), numbers.end(), k), k == kits - 1 ? 1 + c.otherKitRequests : 1) << k;
    EXPECT_TRUE(s.SentWith(0x1C).empty()) << "no program asked for";
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(ReceiveWindowShown());
    auto* rpq = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::RPQ));
    EXPECT_TRUE(rpq == nullptr || !rpq->isVisible());
    EXPECT_EQ(s.app.Image().DrumKit(kits - 1), s.standIn.Image.DrumKit(kits - 1));
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
}

// The arpeggiator window's Receive All Patterns with Small Dumps, and before
// its first answer the same window's Receive Pattern of user pattern 002:
// the window takes its own pattern; the run asks for every user pattern
// once and closes on its own last one.
TEST_F(ReceiveRunWindowsTest, APatternRunStepsOnlyOnItsOwnPatterns) {
  const ModelProfile& p = s.app.Profile();
  const int user = 2;
  s.app.State().Edit.CurrentMode = p.Modes.ProgramEdit;
  s.app.State().Edit.CurrentPattern = p.FirstUserPattern + user;
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_TRUE(arp && arp->isVisible());
  s.Pump();
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  StartReceive(
      [arp] {
        QAction* all = MenuItem(arp->mnuMidi, "Receive &All Patterns");
        ASSERT_NE(all, nullptr);
        all->trigger();
      },
      true);
  arp->mnuGet->trigger();
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Pattern));
  EXPECT_FALSE(Holds(PumpUntilClosed(), sysex::kPatternDump)) << "the run closed before its own last pattern came";
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Pattern));
  std::vector<int> asked;
  for (const Bytes& m : Requests(0x34, 0x40)) asked.push_back(rec::Get(m, 7) * 128 + rec::Get(m, 8));
  ASSERT_EQ(static_cast<int>(asked.size()), p.UserPatternCount() + 1);
  for (int n = 0; n <= p.LastUserPattern; ++n)
    EXPECT_EQ(std::count(asked.begin(), asked.end(), n), n == user ? 2 : 1) << n;
  EXPECT_EQ(s.app.Patterns().UserPattern(p.LastUserPattern),
            s.standIn.Image.Pattern(p.FirstUserPattern + p.LastUserPattern));
  EXPECT_FALSE(Run().Running());
  EXPECT_FALSE(ReceiveWindowShown());
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// Receive Bank B with Small Dumps, A005 edited in the editor and not sent;
// before its first answer a program dump of A003 from the instrument's panel,
// or the program's own loop-back of A007 it sends: the dump is stored, the
// run asks for B000-B127 only and completes, A005 keeps its edit.
TEST_F(ReceiveRunWindowsTest, ABankRunIsNotMovedByAnotherBanksDump) {
  const Bytes edited = InstrumentStandIn::NamedRecord("A005 Edited", 540, 55);
  const struct {
    const char* name;
    std::function<void()> other;
    int stored;  // the slot of bank A the other dump stored
  } cases[] = {
      {"a program dump of A003 from the panel", [this] { PanelProgramDump(0, 3); }, 3},
      {"the program's own loop-back of A007",
       [this] {
         ASSERT_EQ(s.app.Image().PutProgram(0, 7, InstrumentStandIn::NamedRecord("A007 Sent", 540, 77)), "");
         s.app.Midi().SendProgramBankSlot(s.app.Image().Program(0, 7), 0, 7, true);
       },
       7},
  };
  OnBankWindow(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Pump();
    s.link.Sent.clear();
    s.prompts.Messages.clear();
    ASSERT_EQ(s.app.Image().PutProgram(0, 5, edited), "");
    ASSERT_EQ(s.app.Image().PutProgram(0, 3, InstrumentStandIn::NamedRecord("A003 Editor", 540, 33)), "");
    ASSERT_EQ(s.app.Image().PutProgram(1, 9, InstrumentStandIn::NamedRecord("B009 Editor", 540, 99)), "");
    StartReceive(BankRun(false, 1), true);
    EXPECT_EQ(ReceiveWindow()->Status->text(), "Requesting Program Bank B");
    c.other();
    EXPECT_FALSE(Holds(PumpUntilClosed(), sysex::kProgramBankDump)) << "the run closed before its own B127 came";
    const std::vector<Bytes> asked = Requests(0x1C, 0x21);
    EXPECT_EQ(asked.size(), 128u);
    EXPECT_EQ(s.SentWith(0x1C).size(), asked.size()) << "only bank B asked for";
    EXPECT_EQ(s.app.Image().Program(0, 5), edited);
    EXPECT_EQ(s.app.Image().Program(1, 9), s.standIn.Image.Program(1, 9));
    if (c.stored == 3) {
      EXPECT_EQ(s.app.Image().Program(0, 3), s.standIn.Image.Program(0, 3));
    }
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(ReceiveWindowShown());
    EXPECT_TRUE(Said().empty()) << Said().front();
  }
}

// The Global window's RECEIVE, then Receive All Data, before any answer:
// the Global window's answer is its own; the run goes on through every bank,
// the kits and the patterns to its own global data, and only then closes.
TEST_F(ReceiveRunWindowsTest, AnotherWindowsGlobalDataDoNotEndARunOfEverything) {
  OnBankWindow(false);
  s.app.Windows().Show(WindowId::A_Cnt_Glb);
  auto* global = Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
  ASSERT_TRUE(global && global->isVisible());
  s.Pump();
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  QAction* receive = MenuItem(global->MidiMenu, "RECEIVE");
  ASSERT_NE(receive, nullptr);
  receive->trigger();
  ASSERT_TRUE(s.app.Waits().Waiting(WaitFor::Global));
  StartReceive(AllDataRun(), false);
  while (s.app.Waits().Waiting(WaitFor::Global)) s.DeliverOne();  // the Global window's own answer
  EXPECT_EQ(s.app.Image().GlobalData(), s.standIn.Image.GlobalData());
  EXPECT_TRUE(Run().Running());
  EXPECT_TRUE(ReceiveWindowShown());
  EXPECT_FALSE(Holds(PumpUntilClosed(), sysex::kGlobalDump)) << "the run closed before its own global data came";
  EXPECT_EQ(s.SentWith(0x1C).size(), 6u);  // A-F whole
  EXPECT_EQ(s.SentWith(0x1D).size(), 4u);
  EXPECT_EQ(s.SentWith(0x0D).size(), 1u);
  EXPECT_EQ(s.SentWith(0x34).size(), 1u);
  EXPECT_EQ(s.SentWith(0x0E).size(), 2u);  // the Global window's and the run's
  EXPECT_EQ(s.app.Image().Combi(3, 9), s.standIn.Image.Combi(3, 9));
  EXPECT_EQ(s.app.Image().DrumKit(5), s.standIn.Image.DrumKit(5));
  const ModelProfile& p = s.app.Profile();
  EXPECT_EQ(s.app.Image().Pattern(p.FirstUserPattern + 7), s.standIn.Image.Pattern(p.FirstUserPattern + 7));
  EXPECT_FALSE(Run().Running());
  EXPECT_FALSE(ReceiveWindowShown());
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A whole bank B received with the instrument silent, and a program dump
// from its panel meanwhile: stored, and the run still ends at its own
// deadline, said once; the bank that comes after changes nothing.
TEST_F(ReceiveRunWindowsTest, APanelDumpDuringAWholeBankReceiveLeavesItsDeadline) {
  OnBankWindow(false);
  s.prompts.Messages.clear();
  StartReceive(BankRun(false, 1), false);
  const std::vector<Bytes> late = s.HoldAnswers();
  ASSERT_EQ(late.size(), 1u);
  const int deadline = s.app.Talk().DeadlineMs(s.app.Talk().Entries().back().Ticket);
  test::Elapse(s.app, 3000);
  PanelProgramDump(0, 3);
  test::Elapse(s.app, deadline - 3000 - 10);
  EXPECT_TRUE(Said().empty());
  EXPECT_TRUE(ReceiveWindowShown());
  EXPECT_EQ(ReceiveWindow()->Status->text(), "Requesting Program Bank B");
  test::PastDeadlines(s.app);
  EXPECT_EQ(Said(), Words{"Nothing arrived from the Triton KBD within " + std::to_string((deadline + 500) / 1000) +
                          " s at:\nRequesting Program Bank B\n\nThe receive run stopped. " + test::kCheckDumps});
  EXPECT_FALSE(ReceiveWindowShown());
  const Bytes edited = InstrumentStandIn::NamedRecord("B005 Edited", 540, 15);
  ASSERT_EQ(s.app.Image().PutProgram(1, 5, edited), "");
  s.Give(late);
  EXPECT_EQ(s.app.Image().Program(1, 5), edited);
  EXPECT_EQ(Said().size(), 1u);
}

// Receive Bank of a combination bank, whole: the bank is stored and the
// window closes, as a program bank's does.
TEST_F(ReceiveRunWindowsTest, ACombinationBankReceivedWholeClosesItsWindow) {
  for (int bank = 0; bank < 4; ++bank)
    ASSERT_EQ(s.app.Image().PutCombi(bank, 9, InstrumentStandIn::NamedRecord("Editor Combi", 448, bank)), "");
  OnBankWindow(true);
  s.prompts.Messages.clear();
  StartReceive(BankRun(true, 2), false);
  EXPECT_EQ(ReceiveWindow()->Status->text(), "Requesting Combi Bank C");
  s.Pump();
  EXPECT_EQ(s.app.Image().Combi(2, 9), s.standIn.Image.Combi(2, 9));
  EXPECT_NE(s.app.Image().Combi(1, 9), s.standIn.Image.Combi(1, 9));
  EXPECT_FALSE(Run().Running());
  EXPECT_FALSE(ReceiveWindowShown());
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A request of the instrument still lingers unanswered (its wait ended, its
// late answer still awaited) when a run asks the same: the run's request
// waits behind it, and its step is timed from when it goes out, not from the
// click. Kit 000 received alone then a kit run; Receive All Data failed,
// then started again.
TEST_F(ReceiveRunWindowsTest, ARunsStepIsTimedFromItsOwnRequest) {
  const struct {
    const char* name;
    std::function<void()> first;  // asks, unanswered, and ends at its deadline
    std::function<void()> show;
    bool small;
    std::string said;
  } cases[] = {
      {"kit 000 received alone, then a kit run",
       [this] {
         BANKS_Drm* w = DrumKitsWindowOn(0);
         ASSERT_NE(w, nullptr);
         s.Pump();
         s.prompts.Messages.clear();
         ReceiveCurrentKit(w);
       },
       [this] { KitRun(Window<BANKS_Drm>(WindowId::BANKS_Drm))(); }, true,
       "Drum kit 000 was not received: the Triton KBD did not answer within 4 s.\nThe editor's drum kit 000 is as "
       "it was.\n" + test::kCheckItem},
      {"Receive All Data, then again",
       [this] {
         OnBankWindow(false);
         s.prompts.Messages.clear();
         AllDataRun()();
         M_REC* rec = ReceiveWindow();
         ASSERT_TRUE(rec && rec->isVisible());
         rec->SmallDumps->setChecked(false);
         QTest::mouseClick(rec->StartButton, Qt::LeftButton);
       },
       AllDataRun(), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Pump();
    c.first();
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    test::PastDeadlines(s.app);
    ASSERT_EQ(Said().size(), 1u);
    if (!c.said.empty()) {
      EXPECT_EQ(Said()[0], c.said);
    }
    EXPECT_FALSE(ReceiveWindowShown());

    StartReceive(c.show, c.small);
    // The first request's deadline has passed: the run's own goes out at
    // once, beside it, and is not held for the first one's late time.
    ASSERT_EQ(s.replies.size(), 1u) << "the run's request went out at once";
    EXPECT_EQ(Said().size(), 1u) << Said().back();
    EXPECT_TRUE(Run().Running());
    const std::vector<Bytes> own = s.HoldAnswers();
    const int deadline = s.app.Talk().DeadlineMs(s.app.Talk().Entries().back().Ticket);
    test::Elapse(s.app, deadline - 10);
    EXPECT_EQ(Said().size(), 1u) << Said().back();
    // The same data asked twice: whichever answer comes first is the run's,
    // the other is taken as late.
    s.Give(late);
    s.Give(own);
    // The rest of the run, answered at once, goes to its end.
    s.Pump();
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(ReceiveWindowShown());
    EXPECT_EQ(Said().size(), 1u) << Said().back();
  }
}

// A whole bank B asked, then the run ended by the user before the answer:
// Stop (said in the window), Esc on the window or a mode change on the
// instrument's panel (said once). B005 edited meanwhile keeps its edit when
// the bank comes late, and nothing more is asked.
TEST_F(ReceiveRunWindowsTest, ARunEndedByTheUserChangesNothingWhenItsAnswerComesLate) {
  const struct {
    const char* name;
    std::function<void()> end;
    Words said;
    bool windowStays;
  } cases[] = {
      {"Stop", [this] { QTest::mouseClick(ReceiveWindow()->StopButton, Qt::LeftButton); }, {}, true},
      {"Esc", [this] { QTest::keyClick(ReceiveWindow(), Qt::Key_Escape); },
       {"The receive run stopped at:\nRequesting Program Bank B\n\nThe Receive window was closed before the Triton "
        "KBD answered."},
       false},
      {"a mode change on the instrument's panel",
       [this] {
         const ModelProfile& p = s.app.Profile();
         s.app.Receive().ReceiveSysEx(p.SysExHeader + rec::Of({0x4E, p.Modes.Combi, 0xF7}));
       },
       {"The receive run stopped at:\nRequesting Program Bank B\n\nThe mode changed before the Triton KBD "
        "answered."},
       true},
  };
  OnBankWindow(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.Pump();
    s.prompts.Messages.clear();
    StartReceive(BankRun(false, 1), false);
    const std::vector<Bytes> late = s.HoldAnswers();
    ASSERT_EQ(late.size(), 1u);
    c.end();
    EXPECT_FALSE(Run().Running());
    EXPECT_EQ(Said(), c.said);
    EXPECT_EQ(ReceiveWindowShown(), c.windowStays);
    if (c.windowStays) {
      EXPECT_EQ(ReceiveWindow()->Status->text(), "Stopped");
    }
    const Bytes edited = InstrumentStandIn::NamedRecord("B005 Edited", 540, 15);
    ASSERT_EQ(s.app.Image().PutProgram(1, 5, edited), "");
    s.link.Sent.clear();
    s.Give(late);
    EXPECT_EQ(s.app.Image().Program(1, 5), edited);
    EXPECT_TRUE(s.link.Sent.empty());
    EXPECT_EQ(Said(), c.said);
    if (M_REC* rec = ReceiveWindow()) rec->close();
    EXPECT_EQ(Said(), c.said) << "closing the window after the run ended says nothing more";
  }
}


// Receive All Data whose first program bank is refused, by the instrument
// (ERR) or by the editor (a dump of another length): the run stops there,
// its window closes, and it says once which parts were not received (the
// editor's refusal of the dump is said as every such refusal is); nothing
// more is asked, and the bank is as it was.
TEST_F(ReceiveRunWindowsTest, AReceiveOfEverythingStoppedByARefusalSaysWhatWasNotReceived) {
  const std::string rest = "combination banks A, B, C and D, the user drum kits, the user patterns and the global data.";
  const struct {
    const char* name;
    std::function<Bytes(const Bytes& dump)> answer;
    Words said;
  } cases[] = {
      {"refused by the instrument", [this](const Bytes&) { return s.standIn.Header() + rec::Of({0x24, 0xF7}); },
       {"The receive run stopped at:\nRequesting Program Bank A\n\nThe Triton KBD refused program bank A.\nNot "
        "received: program banks A, B, C, D, E and F, " + rest}},
      {"refused by the editor",
       [](const Bytes& dump) { return dump.substr(0, dump.size() - 8) + "\xF7"; },
       {"The received program bank dump for Bank A was not taken: ",
        "The receive run stopped at:\nRequesting Program Bank A\n\nNot received: program banks B, C, D, E and F, " +
            rest}},
  };
  OnBankWindow(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::PastDeadlinesAndLate(s.app);
    s.prompts.Messages.clear();
    s.link.Sent.clear();
    const Bytes bankA = s.app.Image().Program(0, 9);
    StartReceive(AllDataRun(), false);
    const std::vector<Bytes> dump = s.HoldAnswers();
    ASSERT_EQ(dump.size(), 1u);
    s.Give({c.answer(dump[0])});
    ASSERT_EQ(Said().size(), c.said.size());
    for (std::size_t k = 0; k < c.said.size(); ++k)
      EXPECT_EQ(Said()[k].rfind(c.said[k], 0), 0u) << Said()[k];
    EXPECT_EQ(Said().back(), c.said.back());
    EXPECT_FALSE(Run().Running());
    EXPECT_FALSE(ReceiveWindowShown());
    EXPECT_EQ(s.SentWith(0x1C).size(), 1u);
    EXPECT_TRUE(s.SentWith(0x1D).empty());
    EXPECT_EQ(s.app.Image().Program(0, 9), bankA);
    s.Pump();
    test::PastDeadlinesAndLate(s.app);
    EXPECT_EQ(Said().size(), c.said.size());
  }
}

// A whole bank B asked, then the ports it was asked through changed (or the
// program went off line): the run ends, said once, the cause first, and its
// window closes.
TEST_F(ReceiveRunWindowsTest, ARunEndedByAPortChangeSaysTheCauseFirst) {
  const struct {
    const char* name;
    std::function<void()> end;
    std::string said;
  } cases[] = {
      {"the MIDI ports changed", [this] { s.app.Midi().PortsChanged("the MIDI ports changed"); },
       "The MIDI ports changed before the Triton KBD answered.\nThe receive run stopped at:\nRequesting Program "
       "Bank B"},
      {"OFF-LINE Editing", [this] { commands.ToggleOffline(); },
       "OFF-LINE Editing was chosen before the Triton KBD answered.\nThe receive run stopped at:\nRequesting "
       "Program Bank B"},
  };
  OnBankWindow(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.app.RunFlags().OfflineMode = false;
    s.Pump();
    // The request the case before sent through the old ports is past its
    // late time.
    test::PastDeadlinesAndLate(s.app);
    s.prompts.Messages.clear();
    StartReceive(BankRun(false, 1), false);
    ASSERT_EQ(s.HoldAnswers().size(), 1u);
    c.end();
    EXPECT_FALSE(Run().Running());
    EXPECT_EQ(Said(), Words{c.said});
    EXPECT_FALSE(ReceiveWindowShown());
  }
}

}  // namespace
}  // namespace pel
