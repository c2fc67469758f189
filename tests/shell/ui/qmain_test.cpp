#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QDockWidget>
#include <QToolBar>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/application.h"
#include "app/help_topics.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/fake_windows.h"
#include "support/receive_fakes.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

QStringList Captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) out << a->text();
  return out;
}

class QmainTest : public ::testing::Test {
 protected:
  QmainTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(2); });  // Triton Studio
    LoadWorkingData(app);
    window = std::make_unique<Qmain>(app, commands);
  }
  void Key(QWidget* w, int qtKey, Qt::KeyboardModifiers m) {
    QKeyEvent press(QEvent::KeyPress, qtKey, m);
    QApplication::sendEvent(w, &press);
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  std::unique_ptr<Qmain> window;
};

TEST_F(QmainTest, MenusToolbarAndStatusLine) {
  EXPECT_EQ(window->windowTitle(), "Pelmoranth");
  QStringList menus;
  for (QAction* a : window->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Mode", "M&idi", "&Options", "&Tools", "Synth Mo&del", "&Help"}));
  EXPECT_EQ(Captions(window->mnuFile),
            (QStringList{"&Load All Triton Data\tCtrl+L", "&Save All Triton Data\tCtrl+S",
                         "&Triton Bank Manager\tCtrl+B", "&PCG Manager\tCtrl+W", "P&atch View", "E&xit\tCtrl+Q"}));
  EXPECT_EQ(Captions(window->mnuMode), (QStringList{"&PROGRAM\tF3", "&COMBINATION\tF4", "&SEQUENCER\tF5"}));
  EXPECT_EQ(Captions(window->mnuMidiMenu), (QStringList{"&Midi Setup\tF2", "&Global Settings\tCtrl+G",
                                                        "&Receive All Data", "&Transmit All Data"}));
  EXPECT_EQ(Captions(window->mnuTools),
            (QStringList{"&Mouse Piano\tF6", "&Triton CC\tCtrl+F6", "CC &Joystick\tShift+F6", "Controller &Mixer"}));
  EXPECT_EQ(Captions(window->mnuModelMenu), (QStringList{"Triton LE", "Triton KBD", "Triton Rack",
                                                         "Triton Studio", "Triton Extreme"}));
  // The running model is checked.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window->mnuModel[static_cast<std::size_t>(i)]->isChecked(), i == 3);
  EXPECT_EQ(window->ToolbarButton("PRGmode")->toolTip(), "Change to Program Mode");
  EXPECT_EQ(window->ToolbarButton("Write")->toolTip(), "Write Sound To Triton");
  EXPECT_EQ(window->ToolbarButton("joystick")->toolTip(), "Continuous Controllers & PC Joystick");
  EXPECT_EQ(window->ToolbarButton("piano")->toolTip(), "Mouse Piano");

  app.State().Status.StatA = "Play Chn: 1 Key: C3 Vel: 100";
  app.State().Status.StatB = " SYSEX SIZE: 625";
  app.State().Status.StatC = " ACK";
  app.State().Status.Velocity = 99;
  window->RefreshStatusLine();
  EXPECT_EQ(window->StatA->text(), "Play Chn: 1 Key: C3 Vel: 100");
  EXPECT_EQ(window->StatB->text(), " SYSEX SIZE: 625");
  EXPECT_EQ(window->StatC->text(), " ACK");
  EXPECT_EQ(window->pbar->value(), 99);
  // A message longer than its field is read whole in the field's tip.
  const std::string longWords = " The edit put back into D015 is on the Triton KBD: it plays what the editor shows";
  app.State().Status.StatA = longWords;
  window->RefreshStatusLine();
  EXPECT_EQ(window->StatA->toolTip().toStdString(), longWords.substr(1));
  EXPECT_EQ(window->StatB->toolTip(), "SYSEX SIZE: 625");

  // Help tips: twice toggled, hidden again.
  window->show();
  window->mnuFly->trigger();
  EXPECT_TRUE(window->FLY->isVisible());
  window->mnuFly->trigger();
  EXPECT_FALSE(window->FLY->isVisible());
  // The version entry takes its text when the menu opens.
  emit window->mnuHelp->aboutToShow();
  EXPECT_EQ(window->mnuver->text().toStdString(), VersionText());
  // Chosen, it says the program's name and version.
  window->mnuver->trigger();
  ASSERT_FALSE(prompts.Messages.empty());
  EXPECT_EQ(prompts.Messages.back(), "Pelmoranth\n" + VersionText());
}

HelpWindow* ShownHelp() {
  HelpWindow* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top); h && h->isVisible()) help = h;
  return help;
}

// The heading the help window's text cursor stands in, or "".
QString CursorHeading(HelpWindow* help) {
  const QTextBlock b = help->Browser()->textCursor().block();
  return b.blockFormat().headingLevel() > 0 ? b.text() : QString();
}

// Help - On-Line Tutorial shows the guide, built into the program, in the
// help window: its pictures are there, each of its links to a heading leads
// to that heading (a click on an entry of its contents, as the user clicks
// it), and the help's contents lead to it.
TEST_F(QmainTest, OnLineTutorialShowsTheGuide) {
  window->show();
  window->mnuOT->trigger();
  HelpWindow* help = ShownHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentContext(), HelpWindow::kGuideContext);
  QTextBrowser* browser = help->Browser();
  QTextDocument* doc = browser->document();
  EXPECT_EQ(doc->begin().text(), "Guide");

  int pictures = 0;
  QStringList anchors;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat()) {
        ++pictures;
        const QVariant picture = browser->loadResource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
        EXPECT_FALSE(picture.isNull()) << f.toImageFormat().name().toStdString();
      }
      if (f.isAnchor() && f.anchorHref().startsWith('#') && !anchors.contains(f.anchorHref())) anchors << f.anchorHref();
    }
  }
  EXPECT_GE(pictures, 10);
  EXPECT_GE(anchors.size(), 10);
  for (const QString& anchor : anchors) {
    SCOPED_TRACE(anchor.toStdString());
    emit browser->anchorClicked(QUrl(anchor));
    EXPECT_EQ(QString::fromStdString(HeadingAnchor(CursorHeading(help).toStdString())), anchor.mid(1));
  }

  // A click on "The PCG Manager" in the guide's contents.
  help->ShowGuide();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  const QTextCursor entry = doc->find("The PCG Manager");
  ASSERT_FALSE(entry.isNull());
  QTextCursor inside(doc);
  inside.setPosition(entry.selectionStart() + 2);
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, browser->cursorRect(inside).center());
  EXPECT_EQ(CursorHeading(help), "The PCG Manager");

  // From the help's contents.
  window->mnuHC->trigger();
  EXPECT_EQ(help->CurrentContext(), 0);
  emit browser->anchorClicked(QUrl("guide:"));
  EXPECT_EQ(help->CurrentContext(), HelpWindow::kGuideContext);
  EXPECT_EQ(doc->begin().text(), "Guide");
  help->close();
}

TEST_F(QmainTest, TheToolbarAndModeMenuFollowTheMode) {
  std::vector<int> sent;
  app.Modes().SendModeChange = [&](int mode) { sent.push_back(mode); };
  const ModeNumbers& m = app.Profile().Modes;
  app.Modes().SetMode(m.CombiEdit);
  EXPECT_TRUE(window->ToolbarButton("CMBmode")->isChecked());
  EXPECT_FALSE(window->ToolbarButton("PRGmode")->isChecked());
  EXPECT_EQ(window->ToolbarButton("Open")->toolTip(), "Load Combi Bank from Disk");
  EXPECT_EQ(window->ToolbarButton("SENDdump")->toolTip(), "Dump Current Combi to EDIT BUFFER");
  EXPECT_TRUE(window->mnuModes[1]->isChecked());
  window->mnuModes[2]->trigger();  // F5's entry
  EXPECT_EQ(app.State().Edit.CurrentMode, m.Sequencer);
  EXPECT_TRUE(window->ToolbarButton("SEQmode")->isChecked());
  EXPECT_TRUE(window->mnuModes[2]->isChecked());
  EXPECT_FALSE(window->mnuModes[1]->isChecked());
  EXPECT_EQ(window->ToolbarButton("GETdump")->toolTip(), "Receive Sequence Data");
  // WRITE, disabled here, says why, as the other tools do.
  EXPECT_FALSE(window->ToolbarButton("Write")->isEnabled());
  EXPECT_EQ(window->ToolbarButton("Write")->toolTip(),
            "Not in Sequencer mode: WRITE writes the program or combination being edited");
  window->ToolbarButton("PRGmode")->trigger();
  EXPECT_EQ(app.State().Edit.CurrentMode, m.Program);
  EXPECT_TRUE(window->ToolbarButton("PRGmode")->isChecked());
  EXPECT_EQ(window->ToolbarButton("Write")->toolTip(), "Write Sound To Triton");
  EXPECT_EQ(sent, (std::vector<int>{m.CombiEdit, m.Sequencer, m.Program}));
}

TEST_F(QmainTest, FirstActivationOpensTheMidiSetupOnce) {
  test::FakeWindowSet windows(app.Windows(), false);
  app.Windows().Register(WindowId::Qmain, window.get());
  app.Config().FirstRunDone = 0;
  window->Activate();
  window->Activate();
  EXPECT_EQ(windows.Log.Calls, std::vector<std::string>{"Show MIDI_IO"});
  EXPECT_EQ(app.Config().FirstRunDone, 1);
}

TEST_F(QmainTest, CtrlKeysOfTheMainWindowThroughTheKeyRouter) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  test::FakeWindowSet windows(app.Windows(), false);
  app.Windows().Register(WindowId::Qmain, window.get());
  Key(window.get(), Qt::Key_G, Qt::ControlModifier);
  Key(window.get(), Qt::Key_W, Qt::ControlModifier);
  Key(window.get(), Qt::Key_F4, Qt::ControlModifier);  // no letter: no Save All
  Key(window.get(), Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(windows.Log.Calls, (std::vector<std::string>{"Show A_Cnt_Glb", "Show Cnt_PCG", "Show jsk"}));
  Key(window.get(), Qt::Key_Q, Qt::ControlModifier);  // Exit
  EXPECT_TRUE(window->ExitSequenceRan());
  qApp->removeEventFilter(&router);
}

TEST_F(QmainTest, ChoosingAnotherModelAsksForARestartAndKeepsTheStartStore) {
  bool ended = false;
  window->EndProgram = [&] { ended = true; };
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Messages.back(), "Please restart Pelmoranth!");
  EXPECT_TRUE(window->ExitSequenceRan());
  EXPECT_TRUE(ended);
  EXPECT_TRUE(fs::exists(dir.path() / "tstprg0.dat"));
  EXPECT_TRUE(fs::exists(dir.path() / "tstcmb4.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "tleprg0.dat"));
  // The run served the Triton Studio to its end: the chosen model is the
  // next start's, and nothing held was judged by it.
  EXPECT_EQ(app.Profile().ModelCode, kModelTritonStudio);
  EXPECT_EQ(app.Image().Profile().ModelCode, kModelTritonStudio);
  EXPECT_EQ(app.Image().FormFault(), "");
  EXPECT_EQ(app.Config().ModelCode, kModelTritonLE);
  Settings back;
  ASSERT_TRUE(ReadSettings(dir.path(), back));
  EXPECT_EQ(back.ModelCode, kModelTritonLE);
  // The next start asks for the model again.
  Application next(dir.path());
  int asked = 0;
  RunEntryProcedure(next, [&] {
    ++asked;
    return ModelChoiceOfButton(3);
  });
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Entries, buttons and keys whose window has not landed are disabled, not
// silent; a window registered later enables its entry by itself.
TEST_F(QmainTest, EntriesOfWindowsNotThereAreDisabledUntilOneRegisters) {
  EXPECT_FALSE(window->mnuPCG->isEnabled());
  EXPECT_FALSE(window->mnuGS->isEnabled());
  EXPECT_FALSE(window->ToolbarButton("globalPL")->isEnabled());
  EXPECT_FALSE(window->mnuLoadA->isEnabled()) << "no Bank Manager service yet";
  app.Windows().SetFactory(WindowId::A_Cnt_Glb, [] { return nullptr; });
  EXPECT_TRUE(window->mnuGS->isEnabled());
  EXPECT_TRUE(window->ToolbarButton("globalPL")->isEnabled());
  app.Windows().SetFactory(WindowId::A_Cnt_Glb, nullptr);
  EXPECT_FALSE(window->mnuGS->isEnabled());
  commands.Services.BankManagerAutoShow = [](int) {};
  emit window->mnuFile->aboutToShow();
  EXPECT_TRUE(window->mnuLoadA->isEnabled());

  // Ctrl+G with no global settings window beeps.
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  const int beeps = prompts.Beeps;
  QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(prompts.Beeps, beeps + 1);
  qApp->removeEventFilter(&router);
}

// A window's own keys come before the main window's application-wide
// shortcuts: F1 in the MIDI set-up (and the song chooser and the song
// page) opens its topic, not the contents, and
// Esc closes the help window. Real key events, through the shortcut map.
TEST_F(QmainTest, F1InAWindowWithATopicOpensItsOwnTopicAndEscClosesHelp) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  InstallTransferWindows(app, window.get());
  HookTransferWindows(app, app.Windows());
  window->show();
  app.Windows().Show(WindowId::MIDI_IO);
  auto* midi = dynamic_cast<MIDI_IO*>(app.Windows().Loaded(WindowId::MIDI_IO));
  ASSERT_NE(midi, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(midi));
  midi->activateWindow();
  QApplication::setActiveWindow(midi);
  midi->welcl->setFocus();
  QTest::keyClick(midi->welcl, Qt::Key_F1);
  HelpWindow* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top); h && h->isVisible()) help = h;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentContext(), 5);

  // In the main window F1 still opens the contents.
  QApplication::setActiveWindow(window.get());
  window->activateWindow();
  window->setFocus();
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(help->CurrentContext(), 0);

  // So does the song chooser.
  {
    Song_Sel chooser(app, window.get());
    chooser.setWindowFlag(Qt::Window);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    QApplication::setActiveWindow(&chooser);
    chooser.activateWindow();
    QTest::keyClick(chooser.focusWidget() ? chooser.focusWidget() : &chooser, Qt::Key_F1);
    EXPECT_EQ(help->CurrentContext(), 38);
  }

  // In the sequencer window the song page has the topic; the rest of the
  // window (its menu bar, its name panel) leaves F1 to the main window.
  {
    BANKS_Seq seq(app, window.get());
    seq.setWindowFlag(Qt::Window);
    seq.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seq));
    QApplication::setActiveWindow(&seq);
    seq.activateWindow();
    QWidget* inPage = nullptr;
    for (QWidget* c : seq.Page()->findChildren<QWidget*>())
      if (c->focusPolicy() != Qt::NoFocus && c->isVisible()) inPage = c;
    ASSERT_NE(inPage, nullptr);
    inPage->setFocus();
    QTest::keyClick(inPage, Qt::Key_F1);
    EXPECT_EQ(help->CurrentContext(), 37);
    seq.menuBar()->setFocus();
    QTest::keyClick(seq.menuBar(), Qt::Key_F1);
    EXPECT_EQ(help->CurrentContext(), 0);
  }

  QPointer<HelpWindow> alive(help);
  QApplication::setActiveWindow(help);
  QTest::keyClick(help->Browser(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  qApp->removeEventFilter(&router);
  delete midi;
  for (WindowId id : {WindowId::M_REC, WindowId::M_TRN, WindowId::TRN_SMALL, WindowId::RPQ, WindowId::REC_SM,
                      WindowId::TRM_Z, WindowId::WRITE_Edit})
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(id));
}

// The status line shows OFF-LINE while the program is off-line; the menu
// entry refuses to clear it without the instrument's ports.
// The MIDI set-up window is built when it is first opened; what reached the
// set-up before (the global channel of the instrument's identity reply, the
// MOSS board box) shows in it, and the ports are not read again.
TEST_F(QmainTest, TheMidiSetupOpenedFromTheMenuShowsWhatCameBeforeIt) {
  app.Config().MossBoardPresent = 0;
  InstallTransferWindows(app, window.get());
  HookTransferWindows(app, app.Windows());
  const std::size_t messages = prompts.Messages.size();
  EXPECT_EQ(app.Windows().Loaded(WindowId::MIDI_IO), nullptr);
  EXPECT_TRUE(window->mnuMidi->isEnabled());

  // On line, a poll is answered.
  const bool offline = app.RunFlags().OfflineMode;
  app.RunFlags().OfflineMode = false;
  test::OutputLog output;
  MidiOutput* const before = app.Midi().Output();
  app.Midi().SetOutput(&output);
  app.Transfer().MidiSetup().PollClicked();
  ASSERT_EQ(output.Sent.size(), 1u);
  app.Receive().ReceiveSysEx(rec::Of({0xF0, 0x7E, 0x02, 0x06, 0x02, 0x42, 0x50, 0, 0x25, 0, 3, 0, 1, 0, 0xF7}));
  app.Midi().SetOutput(before);
  app.RunFlags().OfflineMode = offline;
  app.Transfer().MidiSetup().MossClicked(true);
  window->show();
  window->mnuMidi->trigger();
  auto* midi = dynamic_cast<MIDI_IO*>(app.Windows().Loaded(WindowId::MIDI_IO));
  ASSERT_NE(midi, nullptr);
  EXPECT_TRUE(midi->isVisible());
  EXPECT_EQ(midi->windowTitle(), "Midi Setup");  // opening polls the instrument again
  EXPECT_EQ(midi->GLOBAL_LABEL->text(), "3");
  EXPECT_TRUE(midi->Check3->isVisible());
  EXPECT_TRUE(midi->Check3->isChecked());
  EXPECT_EQ(midi->cbo->count(), 1);
  EXPECT_EQ(prompts.Messages.size(), messages);

  // Closed and opened again: the same window.
  midi->welcl->click();
  EXPECT_FALSE(midi->isVisible());
  window->mnuMidi->trigger();
  EXPECT_EQ(app.Windows().Loaded(WindowId::MIDI_IO), midi);
  EXPECT_TRUE(midi->isVisible());
  delete midi;
}

TEST_F(QmainTest, StatusLineShowsOffLine) {
  window->show();
  app.RunFlags().OfflineMode = true;
  window->RefreshStatusLine();
  EXPECT_TRUE(window->OfflineField->isVisible());
  EXPECT_EQ(window->OfflineField->text(), "OFF-LINE");
  window->mnuOL->trigger();
  EXPECT_TRUE(app.RunFlags().OfflineMode);
  EXPECT_EQ(prompts.Messages.back(), CannotGoOnlineMessage(app.Profile()));
  app.RunFlags().OfflineMode = false;
  window->RefreshStatusLine();
  EXPECT_FALSE(window->OfflineField->isVisible());
}

TEST(KeyEventRouter, WindowNumbersFollowTheWidgetTree) {
  QWidget main;
  SetShortcutWindowNumber(&main, kShortcutMain);
  auto* child = new QWidget(&main);
  auto* doc = new QWidget(&main);
  SetShortcutWindowNumber(doc, kShortcutLibPrg);
  auto* inDoc = new QWidget(doc);
  auto* rename = new QWidget(doc);
  SetOwnsKeys(rename);
  auto* dialog = new QWidget(&main, Qt::Dialog);
  auto* inDialog = new QWidget(dialog);
  QWidget alone;
  EXPECT_EQ(ShortcutWindowNumberOf(&main), kShortcutMain);
  EXPECT_EQ(ShortcutWindowNumberOf(child), kShortcutMain);
  EXPECT_EQ(ShortcutWindowNumberOf(inDoc), kShortcutLibPrg);
  EXPECT_EQ(ShortcutWindowNumberOf(rename), -1);
  EXPECT_EQ(ShortcutWindowNumberOf(inDialog), -1);  // a dialog of its own
  EXPECT_EQ(ShortcutWindowNumberOf(&alone), -1);
  SetShortcutWindowNumber(dialog, kNoShortcutWindow);
  EXPECT_EQ(ShortcutWindowNumberOf(inDialog), 0);
}

TEST(KeyEventRouter, KeysOfAWindowReachTheKeyboardOncePerPress) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  std::vector<int> down, up;
  app.Keys().PcKeyDown = [&](int& key) { down.push_back(key); };
  app.Keys().PcKeyUp = [&](int key) { up.push_back(key); };
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  QWidget w;
  SetShortcutWindowNumber(&w, kShortcutMain);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(&w, &press);
  QApplication::sendEvent(&w, &repeat);
  QApplication::sendEvent(&w, &repeat);
  QApplication::sendEvent(&w, &release);
  QKeyEvent star(QEvent::KeyPress, Qt::Key_Asterisk, Qt::KeypadModifier, "*");
  QApplication::sendEvent(&w, &star);
  EXPECT_EQ(down, (std::vector<int>{88, 106}));
  EXPECT_EQ(up, std::vector<int>{88});
  qApp->removeEventFilter(&router);
}

}  // namespace
}  // namespace pel
