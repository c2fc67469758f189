// Mode changes on the real windows: F3, F4 and F5, the bank windows' Edit and
// BANKS button and a mode change (4Eh) from the instrument hide the windows
// of the mode left (the EQ and arpeggiator close when program edit is left)
// and show the new mode's window. The windows keep their own open flags. A
// window closed so while its own question is up stays until it returns.
#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "banks/ui/bank_window.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "midi/receive_dispatcher.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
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
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    const ModelProfile& p = app.Profile();
    EXPECT_EQ(app.Image().PutGlobal(MakeInitialGlobal(p.ModelCode)), "");
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(app.Patterns().PutUserPattern(n, MakeInitialPattern()), "") << n;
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
  // The same, coming in while a question or file chooser is up: through the
  // chooser's own event loop, which runs on until what the message left
  // queued has run; then the question is answered.
  void InstrumentSwitchesToMeanwhile(int mode) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      InstrumentSwitchesTo(mode);
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
  }
  // A click on one of Pattern Edit's command panels, then the entry of the
  // arpeggiator's menu it pops up whose caption starts with `entry`.
  void PatternEditMenu(const QString& panel, const QString& entry) {
    auto* edit = dynamic_cast<BANKS_Arp*>(Window(WindowId::BANKS_Arp));
    ASSERT_TRUE(edit && edit->isVisible());
    CommandPanel* clicked = nullptr;
    for (CommandPanel* p : edit->findChildren<CommandPanel*>())
      if (p->text() == panel) clicked = p;
    ASSERT_NE(clicked, nullptr);
    Click(clicked);
    QMenu* menu = nullptr;
    for (QMenu* m : Window(WindowId::A_Cnt_Arp)->findChildren<QMenu*>())
      if (m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QAction* action = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(entry)) action = a;
    ASSERT_TRUE(action && action->isEnabled()) << entry.toStdString();
    menu->hide();
    action->trigger();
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

// The window a key opens takes the keyboard: after F3 or F4 typed in the
// main window, the keys the user types next reach the bank window, so Alt+F
// opens the bank window's File menu, not the main window's.
TEST_F(ModeWindowsTest, TheBankWindowAModeKeyOpensTakesTheKeyboard) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  const struct {
    Qt::Key key;
    WindowId id;
  } cases[] = {{Qt::Key_F3, WindowId::BANKS_Prg}, {Qt::Key_F4, WindowId::BANKS_Cmb}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }));
    // Typed where the keyboard is: the main window.
    QWidget* typedIn = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QTest::keyClick(typedIn, c.key);
    auto* bank = dynamic_cast<BankWindow*>(Window(c.id));
    ASSERT_TRUE(bank && bank->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == bank; }));
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->window(), bank);
    QTest::keyClick(keys, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), bank->mnuFile);
    EXPECT_FALSE(main->mnuFile->isVisible());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
}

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

// The instrument switches to program mode (4Eh) while "User Pattern ... will
// be replaced!" of Pattern Edit's Edit > Paste is up: leaving program edit
// closes the arpeggiator window, whose command is still asking. The window
// hides and leaves the registry at once, and is deleted only after the
// question has returned. The paste the musician confirmed still goes ahead:
// the pattern and the copy are the program's, not the window's, and the
// question named the pattern it replaces.
TEST_F(ModeWindowsTest, AModeChangeUnderThePasteQuestionKeepsTheArpeggiatorUntilItReturns) {
  ProgramEditWithItsWindows();
  const int first = app.Profile().FirstUserPattern;
  Bytes copied = app.Patterns().UserPattern(0);
  rec::Set(copied, 38, 0x04);
  ASSERT_EQ(app.Patterns().PutUserPattern(0, copied), "");
  PatternEditMenu("Edit", "&Copy");
  auto* arp = dynamic_cast<A_Cnt_Arp*>(Window(WindowId::A_Cnt_Arp));
  ASSERT_NE(arp, nullptr);
  QListWidgetItem* second = arp->PtList->item(first + 1);
  QTest::mouseClick(arp->PtList->viewport(), Qt::LeftButton, {}, arp->PtList->visualItemRect(second).center());
  ASSERT_EQ(app.State().Edit.CurrentPattern, first + 1);

  QPointer<QWidget> gone = arp;
  bool hiddenMeanwhile = false;
  prompts.WhileUp = [&] {
    InstrumentSwitchesToMeanwhile(m().Program);
    hiddenMeanwhile = gone && !gone->isVisible() && Window(WindowId::A_Cnt_Arp) == nullptr;
  };
  const std::size_t before = link.Sent.size();
  PatternEditMenu("Edit", "&Paste");
  prompts.WhileUp = nullptr;
  // The patterns of this image never came from the instrument: choosing one
  // asks before its answer replaces it (answered Load); the paste asks once.
  std::vector<std::string> pasteQuestions;
  for (const std::string& q : prompts.Questions)
    if (q.rfind("User Pattern ", 0) == 0) pasteQuestions.push_back(q);
  ASSERT_EQ(pasteQuestions.size(), 1u);
  EXPECT_EQ(Mode(), m().Program);
  EXPECT_TRUE(hiddenMeanwhile);
  EXPECT_EQ(app.Patterns().UserPattern(1), copied);
  int dumps = 0;
  for (std::size_t i = before; i < link.Sent.size(); ++i)
    if (link.Sent[i].size() > 5 && rec::Get(link.Sent[i], 5) == 0x69) ++dumps;
  EXPECT_EQ(dumps, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(gone);
}

// The same with Pattern Edit's File > Load Pattern Bank: the mode change comes
// while the file chooser is up, or while "Send Loaded bank to ...?" is. The
// chosen bank loads, the question is asked and answered, and the window goes
// afterwards.
TEST_F(ModeWindowsTest, AModeChangeUnderLoadPatternBankKeepsTheArpeggiatorUntilItReturns) {
  const ModelProfile& p = app.Profile();
  TritonImage other = app.Image();
  ASSERT_EQ(other.PutPattern(p.FirstUserPattern + 7, test::WithName(test::FormedPattern(4), "Loaded Seven")), "");
  const auto file = dir.path() / "bank.ptb";
  ASSERT_TRUE(WriteWholeFile(file, PatternBankData(p, other)));
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  for (bool inTheChooser : {true, false}) {
    SCOPED_TRACE(inTheChooser);
    ProgramEditWithItsWindows();
    ASSERT_EQ(app.Patterns().PutUserPattern(7, MakeInitialPattern()), "");
    QPointer<QWidget> gone = Window(WindowId::A_Cnt_Arp);
    auto meanwhile = [&] { InstrumentSwitchesToMeanwhile(m().Program); };
    chooser.Answers = {file.string()};
    chooser.WhileOpen = inTheChooser ? std::function<void()>(meanwhile) : nullptr;
    prompts.Questions.clear();
    prompts.Answers = {true};
    prompts.WhileUp = inTheChooser ? std::function<void()>() : std::function<void()>(meanwhile);
    PatternEditMenu("File", "&Load Pattern Bank");
    chooser.WhileOpen = nullptr;
    prompts.WhileUp = nullptr;
    EXPECT_EQ(Mode(), m().Program);
    EXPECT_EQ(rec::Mid(app.Patterns().UserPattern(7), 1, 12), "Loaded Seven");
    ASSERT_EQ(prompts.Questions.size(), 1u);
    EXPECT_EQ(prompts.Questions[0], "Send Loaded bank to " + p.ModelName + "?");
    EXPECT_EQ(Window(WindowId::A_Cnt_Arp), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
  }
  app.FileDialogs().SetChooser(nullptr);
}

}  // namespace
}  // namespace pel
