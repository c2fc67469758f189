// Mode changes on the real windows: F3, F4 and F5, the bank windows' Edit and
// BANKS button and a mode change (4Eh) from the instrument hide the windows
// of the mode left (the EQ and arpeggiator close when program edit is left)
// and show the new mode's window. The windows keep their own open flags.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "banks/ui/bank_window.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "midi/receive_dispatcher.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Counts the shows and hides a window goes through.
class ShowCounter : public QObject {
 public:
  int Shows = 0, Hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) ++Shows;
    if (e->type() == QEvent::Hide) ++Hides;
    return false;
  }
};

class ModeWindowsTest : public ::testing::Test {
 protected:
  ModeWindowsTest() : app(dir.path(), {}, &prompts), standIn(kModelTriton), link(standIn), commands(app) {
    app.ChooseModel(kModelTriton, false);
    app.Image() = standIn.Image;
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    const ModelProfile& p = app.Profile();
    app.Image().GlobalData = MakeInitialGlobal(p.ModelCode);
    app.Image().Patterns.resize(static_cast<std::size_t>(p.FirstUserPattern + p.LastUserPattern + 1));
    for (int n = 0; n <= p.LastUserPattern; ++n) app.Patterns().UserPattern(n) = MakeInitialPattern();
    standIn.CurrentProgram = MakeInitialProgram(p.ModelCode);
    standIn.CurrentCombi = MakeInitialCombi(p.ModelCode);

    main = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, main.get());
    InstallArpGlobalWindows(app, main.get());
    HookPatternWindows(app);
    combiLinks = InstallCombiWindows(app, main.get());
    bankLinks = InstallBankWindows(app, main.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    qApp->installEventFilter(&keys);
    app.State().Edit.CurrentMode = m().Program;
    main->show();
  }
  ~ModeWindowsTest() override {
    qApp->removeEventFilter(&keys);
    app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().Unregister(WindowId::Qmain, main.get());
  }

  const ModeNumbers& m() { return app.Profile().Modes; }
  int Mode() { return app.State().Edit.CurrentMode; }
  QWidget* Window(WindowId id) { return dynamic_cast<QWidget*>(app.Windows().Loaded(id)); }
  bool Shown(WindowId id) {
    QWidget* w = Window(id);
    return w && w->isVisible();
  }
  void Key(Qt::Key key) { QTest::keyClick(main.get(), key); }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }
  void ClickEdit(WindowId bank) {
    auto* w = dynamic_cast<BankWindow*>(app.Windows().Loaded(bank));
    ASSERT_TRUE(w && w->isVisible());
    QTest::mouseClick(w->SEdit(), Qt::LeftButton);
  }
  TritonLE_Prg* ProgramPage() {
    auto* w = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
    return w ? w->Pane()->Page() : nullptr;
  }
  CombiPage* CombiBankPage() {
    auto* w = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
    return w ? w->Page() : nullptr;
  }
  // Program edit with the EQ, the arpeggiator and Pattern Edit open, all
  // opened from the program page.
  void ProgramEditWithItsWindows() {
    Key(Qt::Key_F3);
    ClickEdit(WindowId::BANKS_Prg);
    ASSERT_EQ(Mode(), m().ProgramEdit);
    TritonLE_Prg* page = ProgramPage();
    ASSERT_NE(page, nullptr);
    Click(page->GrpBM(1));
    Click(page->ParV(98));
    auto* arp = dynamic_cast<A_Cnt_Arp*>(Window(WindowId::A_Cnt_Arp));
    ASSERT_TRUE(arp && arp->isVisible());
    app.State().Edit.CurrentPattern = app.Profile().FirstUserPattern;
    QTest::keyClick(arp, Qt::Key_E);
    for (WindowId id : {WindowId::A_Cnt_EQ, WindowId::A_Cnt_Arp, WindowId::BANKS_Arp})
      ASSERT_TRUE(Shown(id)) << static_cast<int>(id);
  }
  // The mode changes (4Eh) sent since `before`.
  std::vector<int> ModeChangesSince(std::size_t before) const {
    std::vector<int> out;
    for (std::size_t i = before; i < link.Sent.size(); ++i)
      if (link.Sent[i].size() == 7 && rec::Get(link.Sent[i], 5) == 0x4E) out.push_back(rec::Get(link.Sent[i], 6));
    return out;
  }
  // A mode change the instrument sends.
  void InstrumentSwitchesTo(int mode) {
    app.Receive().ReceiveSysEx(app.Profile().SysExHeader + rec::Of({0x4E, mode, 0xF7}));
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  MainCommands commands;
  std::unique_ptr<Qmain> main;
  std::unique_ptr<ReceiveWindows> combiLinks;
  std::unique_ptr<ReceiveWindows> bankLinks;
  KeyEventRouter keys{app.Keys()};
};

// Program -> combination -> sequencer -> program by F3, F4 and F5: every
// window of the mode left goes, the new mode's window comes.
TEST_F(ModeWindowsTest, ModeKeysHideTheWindowsOfTheModeLeft) {
  ProgramEditWithItsWindows();
  QPointer<QWidget> programWindow = Window(WindowId::BANKS_Prg);

  std::size_t before = link.Sent.size();
  Key(Qt::Key_F4);
  EXPECT_EQ(Mode(), m().Combi);
  EXPECT_EQ(ModeChangesSince(before), std::vector<int>{m().Combi});
  EXPECT_TRUE(Shown(WindowId::BANKS_Cmb));
  ASSERT_TRUE(programWindow);
  EXPECT_FALSE(programWindow->isVisible());  // kept loaded, hidden
  EXPECT_EQ(Window(WindowId::A_Cnt_EQ), nullptr);  // closed with program edit
  EXPECT_EQ(Window(WindowId::A_Cnt_Arp), nullptr);
  EXPECT_FALSE(Shown(WindowId::BANKS_Arp));

  // Combination edit with its EQ and arpeggiator, then the sequencer.
  ClickEdit(WindowId::BANKS_Cmb);
  ASSERT_EQ(Mode(), m().CombiEdit);
  ASSERT_NE(CombiBankPage(), nullptr);
  Click(CombiBankPage()->GrpP(7));
  Click(CombiBankPage()->GrpP(2));
  ASSERT_TRUE(Shown(WindowId::A_Cnt_EQ));
  ASSERT_TRUE(Shown(WindowId::A_Cnt_Arp));
  before = link.Sent.size();
  Key(Qt::Key_F5);
  EXPECT_EQ(Mode(), m().Sequencer);
  EXPECT_EQ(ModeChangesSince(before), std::vector<int>{m().Sequencer});
  EXPECT_TRUE(Shown(WindowId::BANKS_Seq));
  for (WindowId id : {WindowId::BANKS_Cmb, WindowId::A_Cnt_EQ, WindowId::A_Cnt_Arp, WindowId::BANKS_Prg})
    EXPECT_FALSE(Shown(id)) << static_cast<int>(id);

  // The sequencer's own EQ goes with it; F3 brings the program window back.
  Click(dynamic_cast<BANKS_Seq*>(Window(WindowId::BANKS_Seq))->Page()->GrpP(7));
  ASSERT_TRUE(Shown(WindowId::A_Cnt_EQ));
  Key(Qt::Key_F3);
  EXPECT_EQ(Mode(), m().Program);
  EXPECT_TRUE(Shown(WindowId::BANKS_Prg));
  for (WindowId id : {WindowId::BANKS_Seq, WindowId::A_Cnt_EQ, WindowId::BANKS_Cmb})
    EXPECT_FALSE(Shown(id)) << static_cast<int>(id);

  // The mode's own key still brings its window back, closed or not.
  programWindow->close();
  Key(Qt::Key_F3);
  EXPECT_TRUE(Shown(WindowId::BANKS_Prg));
  Key(Qt::Key_F4);
  Key(Qt::Key_F4);
  EXPECT_TRUE(Shown(WindowId::BANKS_Cmb));
  EXPECT_FALSE(Shown(WindowId::BANKS_Prg));
}

// A mode change from the instrument takes the same road and sends nothing
// back.
TEST_F(ModeWindowsTest, ModeChangesFromTheInstrumentHideTheWindowsOfTheModeLeft) {
  ProgramEditWithItsWindows();
  struct Step {
    int mode;
    WindowId shown;
    std::vector<WindowId> hidden;
  };
  const Step steps[] = {
      {m().Combi, WindowId::BANKS_Cmb,
       {WindowId::BANKS_Prg, WindowId::A_Cnt_EQ, WindowId::A_Cnt_Arp, WindowId::BANKS_Arp}},
      {m().Sequencer, WindowId::BANKS_Seq, {WindowId::BANKS_Cmb}},
      {m().Program, WindowId::BANKS_Prg, {WindowId::BANKS_Seq}},
      {m().Combi, WindowId::BANKS_Cmb, {WindowId::BANKS_Prg}},
      {m().Program, WindowId::BANKS_Prg, {WindowId::BANKS_Cmb}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    const std::size_t before = link.Sent.size();
    InstrumentSwitchesTo(s.mode);
    EXPECT_EQ(Mode(), s.mode);
    EXPECT_TRUE(ModeChangesSince(before).empty());
    EXPECT_TRUE(Shown(s.shown));
    for (WindowId id : s.hidden) EXPECT_FALSE(Shown(id)) << static_cast<int>(id);
  }
  EXPECT_EQ(Window(WindowId::A_Cnt_EQ), nullptr);
  EXPECT_EQ(Window(WindowId::A_Cnt_Arp), nullptr);

  // The instrument's global mode hides the mode's windows and keeps the
  // mode; F3 brings the program window back.
  const std::size_t before = link.Sent.size();
  InstrumentSwitchesTo(m().Global);
  EXPECT_EQ(Mode(), m().Program);
  EXPECT_FALSE(Shown(WindowId::BANKS_Prg));
  Key(Qt::Key_F3);
  EXPECT_TRUE(Shown(WindowId::BANKS_Prg));
  EXPECT_TRUE(ModeChangesSince(before).empty());
}

// The Edit button lays the program window out for program edit through a
// mode change, which hides it and shows it again; BANKS goes back to program
// and closes the program edit windows.
TEST_F(ModeWindowsTest, TheEditButtonHidesAndShowsTheProgramWindowAgain) {
  Key(Qt::Key_F3);
  QWidget* window = Window(WindowId::BANKS_Prg);
  ASSERT_TRUE(window && window->isVisible());
  ShowCounter counter;
  window->installEventFilter(&counter);
  ClickEdit(WindowId::BANKS_Prg);
  EXPECT_EQ(Mode(), m().ProgramEdit);
  EXPECT_EQ(counter.Hides, 1);
  EXPECT_GE(counter.Shows, 1);
  EXPECT_TRUE(window->isVisible());
  auto* bank = static_cast<BankWindow*>(dynamic_cast<BANKS_Prg*>(window));
  EXPECT_EQ(bank->SEdit()->text(), "BANKS");

  Click(ProgramPage()->GrpBM(1));
  ASSERT_TRUE(Shown(WindowId::A_Cnt_EQ));
  counter.Hides = counter.Shows = 0;
  ClickEdit(WindowId::BANKS_Prg);
  EXPECT_EQ(Mode(), m().Program);
  EXPECT_EQ(bank->SEdit()->text(), "Edit");
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(counter.Hides, 0);  // the program window belongs to program mode
  EXPECT_EQ(Window(WindowId::A_Cnt_EQ), nullptr);
  window->removeEventFilter(&counter);
}

}  // namespace
}  // namespace pel
