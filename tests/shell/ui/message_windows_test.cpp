#include <gtest/gtest.h>

#include <QScrollBar>

#include <QScrollArea>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/help_topics.h"
#include "app/ui/help_window.h"
#include "shell/ui/message_windows.h"

namespace pel {
namespace {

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

}  // namespace
}  // namespace pel
