#include "app/ui/frame_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/key_codes.h"
#include "app/key_routing.h"

namespace pel {
namespace {

class TestWindow : public QWidget, public FrameWindow {
 public:
  TestWindow(WindowRegistry& windows, const FrameOptions& options, KeyRouter* keys = nullptr)
      : QWidget(nullptr), FrameWindow(this, windows, options, keys) {}
};

// Deletes what deleteLater left behind.
void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FrameWindowTest : public ::testing::Test {
 protected:
  FrameWindowTest() : keys(windows) {
    keys.PcKeyDown = [this](int& key) { Log.push_back("down " + std::to_string(key)); };
    keys.PcKeyUp = [this](int key) { Log.push_back("up " + std::to_string(key)); };
  }
  WindowRegistry windows;
  KeyRouter keys;
  std::vector<std::string> Log;
};

TEST_F(FrameWindowTest, RegistersUnderItsIdAndShowsAfterItsShowingHook) {
  QPointer<TestWindow> w = new TestWindow(windows, {WindowId::GENE});
  int refreshed = 0;
  w->Showing = [&] {
    ++refreshed;
    EXPECT_FALSE(w->isVisible());  // before it appears
  };
  EXPECT_EQ(windows.Loaded(WindowId::GENE), w.data());
  windows.Show(WindowId::GENE);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(refreshed, 1);
  windows.Hide(WindowId::GENE);
  EXPECT_FALSE(w->isVisible());
  delete w;
  EXPECT_EQ(windows.Loaded(WindowId::GENE), nullptr);
}

// What the close button and unloading do under each policy, with the open
// flag set or not.
TEST_F(FrameWindowTest, ClosePolicies) {
  struct Case {
    ClosePolicy policy;
    bool open;
    bool closeKeeps;   // the window is still there after closing
    bool unloadKeeps;  // ... after unloading
  };
  const Case cases[] = {
      {ClosePolicy::DeleteOnClose, false, false, false}, {ClosePolicy::DeleteOnClose, true, false, false},
      {ClosePolicy::HideOnClose, false, true, false},    {ClosePolicy::HideOnClose, true, true, false},
      {ClosePolicy::HideWhileOpen, false, false, false}, {ClosePolicy::HideWhileOpen, true, true, true},
      {ClosePolicy::HideClearingOpen, false, true, false}, {ClosePolicy::HideClearingOpen, true, true, false},
      {ClosePolicy::HideOnly, false, true, true},        {ClosePolicy::HideOnly, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy) * 2 + c.open);
    for (bool unload : {false, true}) {
      int unloading = 0;
      QPointer<TestWindow> w = new TestWindow(windows, {WindowId::CmbArr, c.policy});
      w->Unloading = [&] { ++unloading; };
      windows.SetOpen(WindowId::CmbArr, c.open);
      w->ShowWindow();
      if (unload)
        w->UnloadWindow();
      else
        w->close();
      Settle();
      const bool keeps = unload ? c.unloadKeeps : c.closeKeeps;
      EXPECT_EQ(!w.isNull(), keeps);
      if (w) {
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(windows.Loaded(WindowId::CmbArr), w.data());
        EXPECT_EQ(unloading, 0);
        // Closing a window that clears its flag leaves it closed for the mode switch.
        if (c.policy == ClosePolicy::HideClearingOpen && !unload) {
          EXPECT_FALSE(windows.IsOpen(WindowId::CmbArr));
        }
      } else {
        EXPECT_EQ(windows.Loaded(WindowId::CmbArr), nullptr);
        EXPECT_EQ(unloading, 1);
      }
      delete w;
      windows.SetOpen(WindowId::CmbArr, false);
    }
  }
}

TEST_F(FrameWindowTest, TheClosingHookCanKeepTheWindow) {
  QPointer<TestWindow> w = new TestWindow(windows, {WindowId::SNAP, ClosePolicy::DeleteOnClose});
  bool keep = true;
  w->Closing = [&] { return !keep; };
  w->ShowWindow();
  EXPECT_FALSE(w->close());
  Settle();
  ASSERT_FALSE(w.isNull());
  EXPECT_TRUE(w->isVisible());
  w->UnloadWindow();  // unloading closes it: the hook still decides
  Settle();
  ASSERT_FALSE(w.isNull());
  keep = false;
  w->close();
  Settle();
  EXPECT_TRUE(w.isNull());
}

TEST_F(FrameWindowTest, EscAndReturnDoWhatTheWindowSays) {
  struct Case {
    EscAction esc;
    ClosePolicy policy;
    bool returnAsEsc;
    Qt::Key key;
    bool visible;
    bool keeps;
  };
  const Case cases[] = {
      {EscAction::Close, ClosePolicy::HideOnClose, false, Qt::Key_Escape, false, true},
      {EscAction::Close, ClosePolicy::DeleteOnClose, false, Qt::Key_Escape, false, false},
      {EscAction::Unload, ClosePolicy::HideOnClose, false, Qt::Key_Escape, false, false},
      {EscAction::Hide, ClosePolicy::DeleteOnClose, false, Qt::Key_Escape, false, true},
      {EscAction::None, ClosePolicy::DeleteOnClose, false, Qt::Key_Escape, true, true},
      {EscAction::Hide, ClosePolicy::HideOnClose, true, Qt::Key_Return, false, true},
      {EscAction::Hide, ClosePolicy::HideOnClose, true, Qt::Key_Enter, false, true},
      {EscAction::Hide, ClosePolicy::HideOnClose, false, Qt::Key_Return, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    FrameOptions options{WindowId::PROP_CMB, c.policy, c.esc};
    options.ReturnAsEsc = c.returnAsEsc;
    QPointer<TestWindow> w = new TestWindow(windows, options);
    w->ShowWindow();
    QTest::keyClick(w.data(), c.key);
    Settle();
    EXPECT_EQ(!w.isNull(), c.keeps);
    if (w) {
      EXPECT_EQ(w->isVisible(), c.visible);
    }
    delete w;
  }
}

TEST_F(FrameWindowTest, ForwardsKeysToTheRouterAfterItsOwnKeys) {
  auto* w = new TestWindow(windows, {WindowId::A_Cnt_Glb}, &keys);
  w->OwnKey = [this](int key, int shift) {
    if (key != 'Q') return false;
    Log.push_back("own " + std::to_string(shift));
    return true;
  };
  w->ShowWindow();
  QTest::keyPress(w, Qt::Key_A);
  QTest::keyRelease(w, Qt::Key_A);
  QTest::keyClick(w, Qt::Key_Q);
  EXPECT_EQ(Log, (std::vector<std::string>{"down 65", "up 65", "own 0", "up 81"}));
  // Esc still closes; the window only hides.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(windows.Loaded(WindowId::A_Cnt_Glb), w);
  delete w;
}

// An open rename box keeps Esc while it has the focus: Esc closes the box
// without its text (the window's cancel, or the box only hides), the focus
// leaving it then commits nothing, nor does the program's commit of open
// edits; the window stays open, and the next Esc closes it. Return and a
// click away commit as before. With and without a key router.
TEST_F(FrameWindowTest, EscInAnOpenRenameBoxCancelsItAndLeavesTheWindowOpen) {
  struct Case {
    bool router;
    bool cancelHook;
    Qt::Key end;  // Esc, Return, or none: a click on the button
  };
  const Case cases[] = {{false, false, Qt::Key_Escape}, {true, false, Qt::Key_Escape}, {false, true, Qt::Key_Escape},
                        {true, true, Qt::Key_Escape},   {false, false, Qt::Key_Return}, {true, false, Qt::Key_unknown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    QPointer<TestWindow> w = new TestWindow(windows, {WindowId::BANKS_Drm}, c.router ? &keys : nullptr);
    auto* other = new QPushButton("Other", w);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 0, 80, 24);
    auto* box = new QLineEdit(w);
    box->setGeometry(0, 40, 160, 24);
    box->hide();
    std::vector<std::string> taken;
    int cancelled = 0;
    auto commit = [&] {
      if (!box->isVisible()) return;
      box->hide();
      taken.push_back(box->text().toStdString());
    };
    if (c.cancelHook)
      w->EditBox(box, BoxEnds::EditingFinished, commit, [&] {
        ++cancelled;
        box->hide();
      });
    else
      w->EditBox(box, BoxEnds::EditingFinished, commit);
    w->resize(200, 100);
    w->ShowWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
    box->show();
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, "Cancelled Kit");
    Log.clear();

    if (c.end == Qt::Key_unknown) QTest::mouseClick(other, Qt::LeftButton);
    else QTest::keyClick(QApplication::focusWidget(), c.end);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(w->isVisible());
    if (c.end != Qt::Key_Escape) {
      EXPECT_EQ(taken, std::vector<std::string>{"Cancelled Kit"});
      delete w;
      continue;
    }
    EXPECT_EQ(cancelled, c.cancelHook ? 1 : 0);
    for (const std::string& l : Log) EXPECT_NE(l, "down 27") << "Esc reached the key router";
    // Nothing takes the text afterwards.
    windows.CommitOpenEdits();
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(taken.empty());
    // The next Esc is the window's.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.data(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(taken.empty());
    delete w;
  }
}

TEST_F(FrameWindowTest, ShowOnTopKeepsTheWindowAboveOnlyWhenItSaysSo) {
  for (bool onTop : {false, true}) {
    FrameOptions options{WindowId::jsk};
    options.OnTopWhenAsked = onTop;
    auto* w = new TestWindow(windows, options);
    windows.ShowOnTop(WindowId::jsk);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    delete w;
  }
}

// The open flag the frame keeps: a loaded window's from its load to its
// unload whether shown or not, a visible window's while it is shown
// (however it is hidden); a window that keeps its own is left alone.
TEST_F(FrameWindowTest, TheOpenFlagTheFrameKeeps) {
  struct Case {
    OpenFlag flag;
    bool loaded, shown, hidden, closed, minimized;  // the flag after each step
  };
  const Case cases[] = {
      {OpenFlag::Own, false, false, false, false, false},
      {OpenFlag::Loaded, true, true, true, true, true},
      {OpenFlag::Visible, false, true, false, false, true},
      {OpenFlag::Shown, false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flag));
    QPointer<TestWindow> w = new TestWindow(windows, {.Id = WindowId::A_Cnt_EQ, .Open = c.flag});
    EXPECT_EQ(windows.IsOpen(WindowId::A_Cnt_EQ), c.loaded);
    windows.Show(WindowId::A_Cnt_EQ);
    EXPECT_EQ(windows.IsOpen(WindowId::A_Cnt_EQ), c.shown);
    windows.Hide(WindowId::A_Cnt_EQ);
    EXPECT_EQ(windows.IsOpen(WindowId::A_Cnt_EQ), c.hidden);
    windows.Show(WindowId::A_Cnt_EQ);
    w->close();  // the title bar's close button: hidden
    ASSERT_TRUE(w);
    EXPECT_EQ(windows.IsOpen(WindowId::A_Cnt_EQ), c.closed);
    windows.Show(WindowId::A_Cnt_EQ);
    w->showMinimized();
    EXPECT_EQ(windows.IsOpen(WindowId::A_Cnt_EQ), c.minimized);
    windows.Unload(WindowId::A_Cnt_EQ);
    Settle();
    EXPECT_FALSE(w);
    EXPECT_FALSE(windows.IsOpen(WindowId::A_Cnt_EQ));
  }
  // Another window under the id keeps its flag when the one gone hides.
  auto* gone = new TestWindow(windows, {.Id = WindowId::A_Cnt_EQ, .Open = OpenFlag::Visible});
  gone->show();
  windows.Unregister(WindowId::A_Cnt_EQ, gone);
  auto* now = new TestWindow(windows, {.Id = WindowId::A_Cnt_EQ, .Open = OpenFlag::Visible});
  now->show();
  gone->hide();
  EXPECT_TRUE(windows.IsOpen(WindowId::A_Cnt_EQ));
  delete gone;
  delete now;
}

// Runs an event loop as a modal question's own, with `meanwhile` coming in
// through it (as a message from the instrument does); the loop goes on until
// what that left queued has run.
void InAQuestionsEventLoop(const std::function<void()>& meanwhile) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    meanwhile();
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
  });
  loop.exec();
}

// A window unloaded while modal questions run (a mode change arrives in a
// question's event loop) hides and leaves the registry at once, but is
// deleted only once the last question has returned, from the outer event
// loop; showing the id meanwhile builds a new window, which keeps its open
// flag when the old one goes.
TEST_F(FrameWindowTest, AWindowUnloadedUnderAModalQuestionIsDeletedOnlyAfterTheQuestions) {
  constexpr WindowId kId = WindowId::A_Cnt_Arp;
  int built = 0;
  windows.SetFactory(kId, [&]() -> ManagedWindow* {
    ++built;
    return new TestWindow(windows, {.Id = kId, .Open = OpenFlag::Loaded});
  });
  windows.Show(kId);
  QPointer<TestWindow> old = dynamic_cast<TestWindow*>(windows.Loaded(kId));
  ASSERT_TRUE(old && old->isVisible());
  {
    ModalScope question(windows);
    {
      ModalScope asked(windows);  // a second question, asked under the first
      InAQuestionsEventLoop([&] { windows.Unload(kId); });
      ASSERT_TRUE(old);
      EXPECT_FALSE(old->isVisible());
      EXPECT_EQ(windows.Loaded(kId), nullptr);
      EXPECT_FALSE(old->StillLoaded());
    }
    InAQuestionsEventLoop([] {});
    ASSERT_TRUE(old);  // the first question is still up
    windows.Show(kId);
    EXPECT_EQ(built, 2);
    EXPECT_NE(windows.Loaded(kId), old.data());
  }
  EXPECT_EQ(windows.ModalDepth(), 0);
  EXPECT_TRUE(old);  // goes when control is back in the outer event loop
  Settle();
  EXPECT_FALSE(old);
  auto* now = dynamic_cast<TestWindow*>(windows.Loaded(kId));
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->StillLoaded());
  EXPECT_TRUE(now->OwnsItsHooks());
  EXPECT_TRUE(windows.IsOpen(kId));
  // Without a question up the window goes as before, from the event loop.
  QPointer<TestWindow> last = now;
  windows.Unload(kId);
  EXPECT_TRUE(last);
  Settle();
  EXPECT_FALSE(last);
}


// A window with an edit box whose slots are its own members, as the
// program's windows have them: a slot reached on the window half destroyed
// is a call on an object no longer of its type, which the sanitizer build
// reports.
class BoxWindow : public QWidget, public FrameWindow {
 public:
  BoxWindow(WindowRegistry& windows, BoxEnds ends, std::vector<std::string>& log)
      : QWidget(nullptr), FrameWindow(this, windows, {WindowId::GENE, ClosePolicy::DeleteOnClose}), log_(log) {
    Box = new QLineEdit(this);
    Box->setGeometry(0, 40, 160, 24);
    Box->hide();
    QObject::connect(Box, &QLineEdit::textChanged, Slots(), [this] { Changed(); });
    EditBox(Box, ends, [this] { Commit(); }, [this] { Box->hide(); });
    resize(200, 100);
  }
  virtual void Commit() {
    if (!Box->isVisible()) return;
    Box->hide();
    log_.push_back("commit " + Box->text().toStdString());
  }
  virtual void Changed() { log_.push_back("changed"); }
  QLineEdit* Box;

 private:
  std::vector<std::string>& log_;
};

// No slot of a window runs once its destruction has begun: the box open and
// focused, with text typed, the window deleted by the event loop (closed, or
// unloaded) or at once (by its owner): the box finishing its edit as Qt
// tears it down reaches neither the window's commit nor its other slots.
TEST_F(FrameWindowTest, NoSlotRunsOnAWindowBeingDestroyed) {
  enum class Gone { Closed, Unloaded, Deleted, OwnerDeleted };
  for (const BoxEnds ends : {BoxEnds::EditingFinished, BoxEnds::ReturnOrFocusOut, BoxEnds::FocusOut}) {
    for (const Gone gone : {Gone::Closed, Gone::Unloaded, Gone::Deleted, Gone::OwnerDeleted}) {
      SCOPED_TRACE(static_cast<int>(ends) * 10 + static_cast<int>(gone));
      std::vector<std::string> log;
      auto* owner = new QWidget;
      QPointer<BoxWindow> w = new BoxWindow(windows, ends, log);
      if (gone == Gone::OwnerDeleted) w->setParent(owner, Qt::Window);
      w->ShowWindow();
      w->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(w.data()));
      w->Box->show();
      w->Box->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), w->Box);
      QTest::keyClicks(w->Box, "Typed");
      ASSERT_EQ(log, std::vector<std::string>(5, "changed"));
      log.clear();
      // Closed or unloaded, the window hides first, alive: what its box does
      // then is its own end. Then the event loop deletes it.
      if (gone == Gone::Closed) w->close();
      if (gone == Gone::Unloaded) windows.Unload(WindowId::GENE);
      if (gone == Gone::Closed || gone == Gone::Unloaded) {
        ASSERT_FALSE(w.isNull());
        EXPECT_FALSE(w->isVisible());
        log.clear();
        Settle();
      }
      if (gone == Gone::Deleted) delete w;
      if (gone == Gone::OwnerDeleted) {
        delete owner;
        owner = nullptr;
      }
      EXPECT_TRUE(w.isNull());
      EXPECT_TRUE(log.empty()) << log.front();
      delete owner;
    }
  }
}

}  // namespace
}  // namespace pel
