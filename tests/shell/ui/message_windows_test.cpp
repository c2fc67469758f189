#include <gtest/gtest.h>

#include <QScrollBar>

#include <QScrollArea>

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QMenu>
#include <QPointer>

#include <cmath>
#include <filesystem>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/help_topics.h"
#include "app/initial_records.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "midi/edit_buffer_documents.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "shell/ui/window_hooks.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "app/ui/help_window.h"
#include "shell/ui/message_windows.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Runs `answer` on the modal window once it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(0, [answer] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    answer(w);
  });
}

// A message or question is owned by the window that asks for it (the
// active one), not by the main window, and gives it the focus back when it
// closes, even when the window manager has passed it to the main window.
TEST(MessageWindows, TheAskingWindowOwnsItAndGetsTheFocusBack) {
  QWidget main;
  main.setWindowTitle("main");
  QWidget tool(&main, Qt::Tool);
  tool.setWindowTitle("tool");
  QtPrompts prompts(&main);
  main.show();
  tool.show();
  auto activeIs = [](QWidget* w) { return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }); };
  for (const char* kind : {"message", "question"}) {
    SCOPED_TRACE(kind);
    tool.activateWindow();
    ASSERT_TRUE(activeIs(&tool));
    QWidget* owner = nullptr;
    WhenModal([&](QWidget* w) {
      owner = w->parentWidget();
      // The main window takes the focus as the window manager gives it.
      main.activateWindow();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    if (std::string(kind) == "message")
      prompts.ShowMessage("Done.");
    else
      prompts.ShowQuestion("Replace?", QuestionOptions{});
    EXPECT_EQ(owner, &tool);
    EXPECT_TRUE(activeIs(&tool));
  }
}

TEST(MessageWindows, TheQuestionWindowAnswers) {
  struct Case {
    bool showCancel, offerBox, tick;
    const char* action;  // "ok", "cancel", "esc", "enter"
    int answer;
    bool doNotShow;
  } cases[] = {
      {true, false, false, "ok", -1, false},   {true, false, false, "cancel", 0, false},
      {false, false, false, "esc", 0, false},  {true, true, false, "enter", -1, false},
      {true, true, true, "ok", -1, true},      {true, true, true, "cancel", 0, true},
  };
  for (const Case& c : cases) {
    QuestionOptions o;
    o.showCancel = c.showCancel;
    o.offerDoNotShowAgain = c.offerBox;
    MsOK w("Replace?", o);
    EXPECT_EQ(w.windowTitle(), "Pelmoranth");
    EXPECT_EQ(w.label->text(), "Replace?");
    w.show();
    EXPECT_EQ(w.cmdOK[0]->isVisible(), c.showCancel);
    EXPECT_TRUE(w.cmdOK[1]->isVisible());
    EXPECT_EQ(w.DoNotSh->isVisible(), c.offerBox);
    EXPECT_FALSE(w.DoNotSh->isChecked());
    if (c.tick) w.DoNotSh->setChecked(true);
    const std::string a = c.action;
    if (a == "ok") w.cmdOK[1]->click();
    if (a == "cancel") w.cmdOK[0]->click();
    if (a == "esc") QTest::keyClick(&w, Qt::Key_Escape);
    if (a == "enter") QTest::keyClick(w.cmdOK[1], Qt::Key_Return);
    EXPECT_EQ(w.ConfirmAnswer(), c.answer) << a;
    EXPECT_EQ(w.DoNotShowAgain(), c.doNotShow) << a;
  }
}

TEST(MessageWindows, PromptsShowTheWindowsModally) {
  QtPrompts prompts;
  std::string shown;
  WhenModal([&](QWidget* w) {
    auto* m = qobject_cast<Mesx*>(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Pelmoranth");
    shown = m->Label->text().toStdString();
    m->cmdOK->click();
  });
  prompts.ShowMessage("Please restart Pelmoranth!");
  EXPECT_EQ(shown, "Please restart Pelmoranth!");

  WhenModal([](QWidget* w) {
    auto* q = qobject_cast<MsOK*>(w);
    ASSERT_NE(q, nullptr);
    q->DoNotSh->setChecked(true);
    q->cmdOK[1]->click();
  });
  bool dontAsk = false;
  EXPECT_TRUE(prompts.ShowConfirm("Go on?", true, &dontAsk));
  EXPECT_TRUE(dontAsk);

  // Every question starts with the box unchecked.
  WhenModal([](QWidget* w) {
    auto* q = qobject_cast<MsOK*>(w);
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->DoNotSh->isChecked());
    QTest::keyClick(q, Qt::Key_Escape);
  });
  EXPECT_FALSE(prompts.ShowConfirm("Go on?", true, &dontAsk));
  EXPECT_FALSE(dontAsk);
}

TEST(MessageWindows, AModelessQuestionReturnsAtOnce) {
  QtPrompts prompts;
  QuestionOptions o;
  o.modal = false;
  EXPECT_FALSE(prompts.ShowQuestion("Later", o));
  MsOK* open = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* q = qobject_cast<MsOK*>(w); q && q->isVisible()) open = q;
  ASSERT_NE(open, nullptr);
  open->cmdOK[1]->click();
}

TEST(HelpWindow, OpensAtTheContentsOrAtATopic) {
  HelpWindow* w = ShowHelpTopic(0);
  EXPECT_EQ(w->CurrentContext(), 0);
  EXPECT_TRUE(w->Browser()->toPlainText().contains("Topics"));
  for (int context : {5, 16, 20, 22, 29, 37, 38, 40, 46}) {
    EXPECT_EQ(FindHelpTopic(context).context, context);
    EXPECT_EQ(ShowHelpTopic(context), w);  // one help window
    EXPECT_EQ(w->CurrentContext(), context);
    EXPECT_FALSE(w->Browser()->toPlainText().isEmpty());
  }
  EXPECT_EQ(ShowHelpTopic(99)->CurrentContext(), 0);
  ShowHelpTopic(16);
  w->Browser()->anchorClicked(QUrl("topic:0"));
  EXPECT_EQ(w->CurrentContext(), 0);
  w->close();
}

// A long message (say, the list of store files that could not be written)
// scrolls inside a window that fits the screen instead of being clipped.
TEST(Mesx, ALongMessageScrolls) {
  std::string text = "These files could not be written:";
  for (int i = 0; i < 80; ++i) text += "\n/home/user/.local/share/Pelmoranth/tkbprg" + std::to_string(i) + ".dat";
  Mesx m(text);
  m.show();
  QApplication::processEvents();
  EXPECT_LE(m.height(), kMessageMaxHeight + 200);
  ASSERT_NE(m.Scroll, nullptr);
  EXPECT_TRUE(m.Scroll->verticalScrollBar()->isVisible());
  EXPECT_GT(m.Scroll->verticalScrollBar()->maximum(), 0);
  m.Scroll->verticalScrollBar()->setValue(m.Scroll->verticalScrollBar()->maximum());
  EXPECT_EQ(m.Label->text().right(10), QString("tkbprg79.dat").right(10));
}

// WCAG contrast ratio of two colours (1 to 21; body text wants 4.5 or more).
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of every message and question is readable on its window, whose
// owner may be a dark tool window with light labels: Pattern Edit's File >
// Load Pattern Bank says a file of no bytes is empty, then asks "Send
// Loaded bank to ...?". Each window's labels stand out from its background.
TEST(MessageWindows, TheTextOfAMessageOrQuestionOwnedByADarkToolWindowIsReadable) {
  test::TempDir dir;
  QtPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  const ModelProfile& p = app.Profile();
  for (int n = 0; n <= p.LastUserPattern; ++n) ASSERT_EQ(app.Patterns().PutUserPattern(n, MakeInitialPattern()), "");
  InstallArpGlobalWindows(app, nullptr);
  HookPatternWindows(app);
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  const fs::path empty = dir.path() / "broken-off.ptb", bank = dir.path() / "bank.ptb";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_TRUE(WriteWholeFile(bank, PatternBankData(p, app.Image())));
  chooser.Answers = {empty.string(), bank.string()};

  app.Windows().Show(WindowId::BANKS_Arp);
  auto* edit = dynamic_cast<BANKS_Arp*>(app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  edit->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::activeWindow() == edit; }));
  CommandPanel* file = nullptr;
  for (CommandPanel* panel : edit->findChildren<CommandPanel*>())
    if (panel->text() == "File") file = panel;
  ASSERT_NE(file, nullptr);

  // Each window as it comes up: its labels against its background, then
  // OK, or Cancel (nothing sent).
  std::vector<std::string> seen;
  QTimer poll;
  QPointer<QWidget> last;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == last.data()) return;
    last = w;
    const QColor back = w->palette().color(w->backgroundRole());
    for (QLabel* l : w->findChildren<QLabel*>()) {
      if (l->text().isEmpty()) continue;  // the icon
      seen.push_back(l->text().toStdString());
      EXPECT_GE(Contrast(l->palette().color(l->foregroundRole()), back), 4.5)
          << l->text().toStdString() << ": " << l->palette().color(l->foregroundRole()).name().toStdString() << " on "
          << back.name().toStdString();
    }
    if (auto* m = qobject_cast<Mesx*>(w)) m->cmdOK->click();
    if (auto* q = qobject_cast<MsOK*>(w)) q->cmdOK[0]->click();
  });
  poll.start(10);
  QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(3, 3));
  auto* arp = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
  ASSERT_NE(arp, nullptr);
  QMenu* menu = nullptr;
  for (QMenu* m : arp->findChildren<QMenu*>())
    if (m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction* load = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "&Load Pattern Bank ") load = a;
  ASSERT_NE(load, nullptr);
  menu->hide();
  load->trigger();
  poll.stop();
  EXPECT_EQ(seen, (std::vector<std::string>{empty.string() + "\nThis File is Empty!\nNot loaded.",
                                            "Send Loaded bank to " + p.ModelName + "?"}));
  app.Windows().CloseAllWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The Yes/No/Cancel question answers its Alt letters: Alt+Y Yes, Alt+N No,
// Alt+C Cancel.
TEST(MessageWindows, TheSaveQuestionAnswersItsAltLetters) {
  QWidget main;
  main.show();
  QtPrompts prompts(&main);
  const struct {
    Qt::Key key;
    SaveAnswer answer;
  } cases[] = {{Qt::Key_Y, SaveAnswer::Save}, {Qt::Key_N, SaveAnswer::Discard}, {Qt::Key_C, SaveAnswer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    bool typed = false, escaped = false;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
      QTest::keyClick(w, c.key, Qt::AltModifier);
      typed = true;
      // A letter the window does not answer leaves it up: Esc then ends the
      // test's question, and the case fails.
      QTimer::singleShot(200, [&escaped, w = QPointer<QWidget>(w)] {
        if (!w || !w->isVisible()) return;
        escaped = true;
        QTest::keyClick(w, Qt::Key_Escape);
      });
    });
    const SaveAnswer answer = prompts.AskToSave("Save Program Library? \n/home/user/mine.tlp");
    EXPECT_TRUE(typed);
    EXPECT_FALSE(escaped) << "the letter left the question up";
    EXPECT_EQ(answer, c.answer);
  }
}

// The OK/Cancel question ("... Quit anyway?") answers Alt+C as Cancel, as the
// Yes/No/Cancel one does; Enter answers OK.
TEST(MessageWindows, TheOkCancelQuestionAnswersAltCAsCancel) {
  QWidget main;
  main.show();
  QtPrompts prompts(&main);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool answer;
  } cases[] = {{Qt::Key_C, Qt::AltModifier, false}, {Qt::Key_Return, Qt::NoModifier, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
    bool typed = false, escaped = false;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus && focus->window() == w ? focus : w, c.key, c.modifiers);
      typed = true;
      // A key the window does not answer leaves it up: Esc then ends the
      // test's question, and the case fails.
      QTimer::singleShot(200, [&escaped, w = QPointer<QWidget>(w)] {
        if (!w || !w->isVisible()) return;
        escaped = true;
        QTest::keyClick(w, Qt::Key_Escape);
      });
    });
    const bool answer = prompts.ShowConfirm("The settings could not be written.\nQuit anyway?", false, nullptr);
    EXPECT_TRUE(typed);
    EXPECT_FALSE(escaped) << "the key left the question up";
    EXPECT_EQ(answer, c.answer);
  }
}

// The question before a road replaces the slot of an edit not written, for
// every road's verb: its two buttons have Alt letters of their own, Alt and
// the verb's letter answers the verb (Copy answers Alt+O), and Alt+C and
// Esc answer Cancel.
TEST(MessageWindows, TheEditLossQuestionOfEveryRoadAnswersItsOwnAltLetters) {
  QWidget main;
  main.show();
  QtPrompts prompts(&main);
  enum class Key { Verb, AltC, Esc };
  for (const SlotRoad road : kSlotRoads) {
    const SlotRoadWords words = WordsOf(road);
    for (const Key key : {Key::Verb, Key::AltC, Key::Esc}) {
      SCOPED_TRACE(std::string(words.Verb) + (key == Key::Verb ? ", its letter" : key == Key::AltC ? ", Alt+C" : ", Esc"));
      bool typed = false, escaped = false;
      QTimer::singleShot(0, [&] {
        auto* q = qobject_cast<MsOK*>(QApplication::activeModalWidget());
        ASSERT_NE(q, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([q] { return QApplication::activeWindow() == q; }));
        EXPECT_EQ(q->cmdOK[1]->text().remove('&').toStdString(), words.Verb);
        const QKeySequence verb = QKeySequence::mnemonic(q->cmdOK[1]->text());
        const QKeySequence cancel = QKeySequence::mnemonic(q->cmdOK[0]->text());
        EXPECT_FALSE(verb.isEmpty());
        EXPECT_EQ(cancel, QKeySequence(Qt::ALT | Qt::Key_C));
        EXPECT_NE(verb, cancel);
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == q ? focus : q;
        if (key == Key::Verb && !verb.isEmpty()) QTest::keyClick(target, verb[0].key(), Qt::AltModifier);
        if (key == Key::AltC) QTest::keyClick(target, Qt::Key_C, Qt::AltModifier);
        if (key == Key::Esc) QTest::keyClick(target, Qt::Key_Escape);
        typed = true;
        // A key the window does not answer leaves it up: Esc then ends the
        // test's question, and the case fails.
        QTimer::singleShot(200, [&escaped, w = QPointer<QWidget>(q)] {
          if (!w || !w->isVisible()) return;
          escaped = true;
          QTest::keyClick(w, Qt::Key_Escape);
        });
      });
      QuestionOptions options;
      options.goOn = words.Button;
      const bool answer = prompts.ShowQuestion(std::string("A000 Noisy Stabber is edited and not written, and this ") +
                                                   words.Noun + " replaces A000.\n" + words.Verb +
                                                   " anyway and lose the edit?",
                                               options);
      EXPECT_TRUE(typed);
      EXPECT_FALSE(escaped) << "the key left the question up";
      EXPECT_EQ(answer, key == Key::Verb);
    }
  }
}

}  // namespace
}  // namespace pel
