// What the windows say of the instrument's answers: a refused change is
// named after the control the user moved and its page, once per drag however
// late the refusals come; the status line's words of a late or missing
// answer go once the answers of their kind come on time again; a list send's
// window says what OK will send; the sequence wait's window what it waits
// for.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/initial_records.h"
#include "app/timer.h"
#include "app/ui/qt_timer.h"
#include "app/ui/value_controls.h"
#include "files/part_files.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/x_progedit.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/slider_thumb.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::Thumb;
using Words = std::vector<std::string>;

class SaidWordsTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  // timers: the program's own (see StandInSession); none: ticked by hand.
  explicit SaidWordsTest(TimerFactory timers = {}) : StandInWindows(kModelTriton, false, std::move(timers)) {
    TakeInstrumentsMemory();
    const ModelProfile& p = s.app.Profile();
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(s.app.Patterns().PutUserPattern(n, MakeInitialPattern()), "");
    Install(kPlaceWindows | kBankWindows);
  }
  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  const Words& Said() const { return s.prompts.Messages; }
  ManualTimer& Gather() { return static_cast<ManualTimer&>(s.app.Receive().RefusalTimer()); }
  // The quiet time the refusals are gathered over passes.
  void Quiet() {
    if (Gather().IsActive()) Gather().Tick();
  }

  // The program window in program edit, by its Edit button.
  BANKS_Prg* ProgramEdit() {
    if (!test::ShownBankWindow(s.app, false)) return nullptr;
    auto* window = dynamic_cast<BANKS_Prg*>(s.app.Windows().Loaded(WindowId::BANKS_Prg));
    if (!window) return nullptr;
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    EXPECT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.ProgramEdit);
    s.Pump();
    return window;
  }
  // The slider's thumb dragged by the mouse, `moves` steps of `dx` pixels.
  static void Drag(ValueSlider* slider, int moves, int dx) {
    auto* q = qobject_cast<QSlider*>(slider->Inner());
    ASSERT_NE(q, nullptr);
    QPoint at = Thumb(q);
    const auto send = [q](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(pos), q->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
      QApplication::sendEvent(q, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (int k = 0; k < moves; ++k) {
      at += QPoint(dx, 0);
      send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // The stand-in's refusals, held, then given late in three parts with the
  // gathering's quiet time between them.
  void RefusalsComeLate() {
    const std::vector<Bytes> errs = s.HoldAnswers();
    ASSERT_GE(errs.size(), 3u);
    test::Elapse(s.app, 1500);
    const std::size_t third = errs.size() / 3;
    s.Give({errs.begin(), errs.begin() + static_cast<std::ptrdiff_t>(third)});
    Quiet();
    s.Give({errs.begin() + static_cast<std::ptrdiff_t>(third), errs.begin() + static_cast<std::ptrdiff_t>(2 * third)});
    Quiet();
    EXPECT_TRUE(Said().empty()) << Said().front();
    s.Give({errs.begin() + static_cast<std::ptrdiff_t>(2 * third), errs.end()});
    Quiet();
  }

  // The instrument's refusals given as it answers: each `late` ms after its
  // change left, the gathering's timer fired once no refusal came for its
  // time.
  struct Refusals {
    std::int64_t late = 0;
    std::deque<std::pair<std::int64_t, Bytes>> due;
    std::int64_t quietSince = 0;
  };
  Refusals RefusalsAfter(std::int64_t late) { return {late, {}, s.app.Time().NowMs()}; }
  // A while of 10 ms steps, the refusals given when they are due.
  void Pass(Refusals& r, std::int64_t ms) {
    constexpr std::int64_t kStep = 10;
    for (std::int64_t t = 0; t < ms; t += kStep) {
      test::Elapse(s.app, kStep);
      const std::int64_t now = s.app.Time().NowMs();
      for (Bytes& m : s.HoldAnswers()) r.due.emplace_back(now + r.late, std::move(m));
      while (!r.due.empty() && r.due.front().first <= now) {
        s.Give({r.due.front().second});
        r.due.pop_front();
        r.quietSince = now;
      }
      if (Gather().IsActive() && now - r.quietSince >= ReceiveDispatcher::kRefusalGatherMs) {
        Gather().Tick();
        r.quietSince = now;
      }
    }
  }
  // Until every refusal came and was said.
  void PassUntilSaid(Refusals& r) {
    for (int t = 0; t < 1000 && (!r.due.empty() || Gather().IsActive()); ++t) Pass(r, 10);
  }

};

// The oscillator page's TRANSPOSE dragged with every change refused, the
// refusals 1.5 s late and in parts: one message, naming the slider and its
// page, counting every change the drag sent; no other parameter is named.
TEST_F(SaidWordsTest, ADragRefusedLateIsSaidOnceNamingTheSliderAndItsPage) {
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* transpose = window->Pane()->XPE()->ParSH(41);
  ASSERT_NE(transpose, nullptr);
  ASSERT_TRUE(transpose->isVisible());
  transpose->SetValueQuietly(0);
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  const std::size_t before = s.SentWith(sysex::kParameterChange).size();
  Drag(transpose, 12, 3);
  const std::size_t sent = s.SentWith(sysex::kParameterChange).size() - before;
  ASSERT_GE(sent, 5u);
  RefusalsComeLate();
  EXPECT_EQ(Said(), Words{"The Triton KBD refused " + std::to_string(sent) +
                          " changes of PITCH TRANSPOSE (oscillator 1 page)."});
  EXPECT_FALSE(Gather().IsActive());
}

// The oscillator page's AMP LEVEL moved through 10, 12, 15 and 100
// changes at a hand's pace (a move every 16 or 150 ms), every change refused, the ERRs at once or each
// 1.5 s after its change (inside its deadline): one message, naming the
// control as the page does, counting every change the drag sent; never a
// refusal "that cannot be told".
TEST_F(SaidWordsTest, ADragIsOneMessageWhateverTheInstrumentsPace) {
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isVisible());
  constexpr std::int64_t kLate = 1500;
  struct Pace {
    std::int64_t hand;  // ms between two moves of the mouse
    int moves;
    bool late;          // each ERR 1.5 s after its change, else at once
  };
  std::vector<Pace> paces;
  for (const std::int64_t hand : {16, 150})
    for (const int moves : {10, 12, 15, 100})
      for (const bool late : {false, true}) paces.push_back({hand, moves, late});
  for (const Pace& pace : paces) {
    const std::int64_t hand = pace.hand;
    const int moves = pace.moves;
    const bool late = pace.late;
    SCOPED_TRACE(std::to_string(moves) + (late ? " changes, the ERRs 1.5 s late" : " changes, the ERRs at once") +
                 ", a move every " + std::to_string(hand) + " ms");
    test::PastDeadlinesAndLate(s.app);
    s.Pump();
    Quiet();
    level->SetValueQuietly(0);
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    Refusals refusals = RefusalsAfter(late ? kLate : 0);
    const std::size_t before = s.SentWith(sysex::kParameterChange).size();
    // The slider moved by its keys, one step at a hand's pace (the same
    // stream of changes a drag of its thumb sends).
    level->Inner()->setFocus();
    for (int k = 0; k < moves; ++k) {
      QTest::keyClick(level->Inner(), Qt::Key_Up);
      Pass(refusals, hand);
    }
    const std::size_t sent = s.SentWith(sysex::kParameterChange).size() - before;
    ASSERT_EQ(sent, static_cast<std::size_t>(moves));
    PassUntilSaid(refusals);
    EXPECT_EQ(Said(), Words{"The Triton KBD refused " + std::to_string(sent) +
                            " changes of AMP LEVEL (oscillator 1 page)."});
    EXPECT_FALSE(Gather().IsActive());
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  }
}

// A drag whose control is held still for a second between its moves, the
// instrument refusing every change at once: its refusals wait for the
// control to be let go, and are one message.
TEST_F(SaidWordsTest, ADragHeldStillIsOneMessageWhenItsControlIsLetGo) {
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isVisible());
  test::PastDeadlinesAndLate(s.app);
  s.Pump();
  Quiet();
  level->SetValueQuietly(0);
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  Refusals refusals = RefusalsAfter(0);
  const auto pass = [&](std::int64_t ms) { Pass(refusals, ms); };
  const std::size_t before = s.SentWith(sysex::kParameterChange).size();
  level->Inner()->setFocus();
  const QPoint thumb = level->Inner()->rect().center();
  QTest::mousePress(level->Inner(), Qt::LeftButton, {}, thumb);
  ASSERT_NE(QGuiApplication::mouseButtons(), Qt::NoButton);
  for (int k = 0; k < 5; ++k) {
    QTest::keyClick(level->Inner(), Qt::Key_Up);
    pass(16);
  }
  pass(1000);  // held still
  EXPECT_EQ(Said(), Words{}) << "said while the control was still held";
  for (int k = 0; k < 5; ++k) {
    QTest::keyClick(level->Inner(), Qt::Key_Up);
    pass(16);
  }
  QTest::mouseRelease(level->Inner(), Qt::LeftButton, {}, thumb);
  pass(1000);
  const std::size_t sent = s.SentWith(sysex::kParameterChange).size() - before;
  ASSERT_GE(sent, 10u);
  EXPECT_EQ(Said(), Words{"The Triton KBD refused " + std::to_string(sent) +
                          " changes of AMP LEVEL (oscillator 1 page)."});
  EXPECT_FALSE(Gather().IsActive());
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
}

// AMP LEVEL on the oscillator page dragged as a hand drags it, by real mouse
// events on its thumb: pressed, moved a step at a time (a move every 150 ms),
// held still for a second after the seventh change, moved on to fifteen
// changes and let go, the instrument refusing every change at once, 1.5 s
// after it left, or 3 s after (past its deadline, while its entry is still
// in the record). Each change goes out as it is made, never held behind the
// answers to the ones before; the refusals are one message, said once the
// thumb is let go and the last refusal came, naming every change.
TEST_F(SaidWordsTest, ARealDragIsOneMessageAndEachChangeGoesAsItIsMade) {
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isVisible());
  auto* q = qobject_cast<QSlider*>(level->Inner());
  ASSERT_NE(q, nullptr);
  constexpr int kChanges = 15, kStill = 7;
  constexpr std::int64_t kHand = 150;
  for (const std::int64_t late : {std::int64_t{1500}, std::int64_t{3000}, std::int64_t{0}}) {
    SCOPED_TRACE("each ERR " + std::to_string(late) + " ms after its change left");
    test::PastDeadlinesAndLate(s.app);
    s.Pump();
    Quiet();
    level->SetValueQuietly(0);
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    Refusals refusals = RefusalsAfter(late);
    QPoint at = Thumb(q);
    const std::size_t before = s.SentWith(sysex::kParameterChange).size();
    QTest::mousePress(q, Qt::LeftButton, {}, at);
    ASSERT_TRUE(q->isSliderDown());
    for (int k = 0; k < kChanges; ++k) {
      const int value = level->Value();
      const std::size_t sent = s.SentWith(sysex::kParameterChange).size();
      // Up the vertical slider, until the value moves.
      for (int px = 0; px < 8 && level->Value() == value; ++px) {
        at += QPoint(0, -1);
        QTest::mouseMove(q, at);
      }
      ASSERT_NE(level->Value(), value) << "move " << k + 1;
      EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), sent + 1)
          << "change " << k + 1 << " goes out as it is made";
      Pass(refusals, k + 1 == kStill ? 1000 : kHand);
      if (k + 1 == kStill) {
        EXPECT_EQ(Said(), Words{}) << "said while the thumb was still held";
      }
    }
    QTest::mouseRelease(q, Qt::LeftButton, {}, at);
    EXPECT_EQ(s.SentWith(sysex::kParameterChange).size() - before, static_cast<std::size_t>(kChanges));
    PassUntilSaid(refusals);
    EXPECT_EQ(Said(), Words{"The Triton KBD refused " + std::to_string(kChanges) +
                            " changes of AMP LEVEL (oscillator 1 page)."});
    EXPECT_FALSE(Gather().IsActive());
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  }
}

// The program with its own timers, running between the mouse events as the
// running program's do.
class RealTimeWordsTest : public SaidWordsTest {
 protected:
  RealTimeWordsTest() : SaidWordsTest(QtTimerFactory()) {}
  ~RealTimeWordsTest() override { s.app.Talk().TakeArrived = nullptr; }
  // The stand-in answers `ms` after what it answers came. As the MIDI input
  // does, the answers wait in an inbox, each with the time it came, until
  // the program's thread takes them: through its event loop, or before its
  // deadlines are judged.
  void AnswersAfter(int ms) {
    s.link.Receive = [this, ms](const Bytes& reply) {
      inbox.emplace_back(s.app.Time().NowMs() + ms, reply);
      QTimer::singleShot(ms, &answers, [this] { TakeArrived(); });
    };
    s.app.Talk().TakeArrived = [this] { TakeArrived(); };
  }
  void TakeArrived() {
    while (!inbox.empty() && inbox.front().first <= s.app.Time().NowMs()) {
      const auto [at, answer] = inbox.front();
      inbox.pop_front();
      s.app.Receive().ReceiveSysEx(answer, ReceiveDispatcher::Source::Instrument, at);
    }
  }
  std::deque<std::pair<std::int64_t, Bytes>> inbox;
  QObject answers;
};

// AMP LEVEL on the oscillator page dragged by the mouse at a hand's pace,
// the program's timers running between the events: pressed on its thumb, 15
// moves of 4 pixels 80 ms apart, held still for a second after the seventh,
// let go; the instrument refusing each change 1.5 s after it came. So too
// with the program kept busy for 3 s after the ninth move (a loaded
// machine: what came meanwhile is handled in one go, after the deadlines of
// the first changes). Each change goes out as its move makes it, and the
// refusals are one message, counting every change.
TEST_F(RealTimeWordsTest, ADragAtTheHandsPaceIsOneMessage) {
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isVisible());
  auto* q = qobject_cast<QSlider*>(level->Inner());
  ASSERT_NE(q, nullptr);
  constexpr int kMoves = 15, kStill = 7;
  for (const int busy : {0, 3000}) {
    SCOPED_TRACE(busy ? "the program busy for 3 s after the ninth move" : "the program never busy");
    level->SetValueQuietly(0);
    s.Pump();
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    AnswersAfter(1500);
    QPoint at = Thumb(q);
    const std::size_t before = s.SentWith(sysex::kParameterChange).size();
    QTest::mousePress(q, Qt::LeftButton, {}, at);
    ASSERT_TRUE(q->isSliderDown());
    for (int k = 0; k < kMoves; ++k) {
      const std::size_t sent = s.SentWith(sysex::kParameterChange).size();
      const int value = level->Value();
      at += QPoint(0, -4);
      QTest::mouseMove(q, at);
      ASSERT_NE(level->Value(), value) << "move " << k + 1;
      EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), sent + 1) << "change " << k + 1 << " goes out as it is made";
      if (busy > 0 && k + 1 == 9) std::this_thread::sleep_for(std::chrono::milliseconds(busy));
      QTest::qWait(k + 1 == kStill ? 1000 : 80);
      EXPECT_EQ(Said(), Words{}) << "said while the thumb was held";
    }
    QTest::mouseRelease(q, Qt::LeftButton, {}, at);
    EXPECT_EQ(s.SentWith(sysex::kParameterChange).size() - before, static_cast<std::size_t>(kMoves));
    // The last refusal comes 1.5 s after the last change; the words follow.
    QTRY_VERIFY_WITH_TIMEOUT(!Said().empty(), 6000);
    QTest::qWait(1000);
    EXPECT_EQ(Said(), Words{"The Triton KBD refused " + std::to_string(kMoves) +
                            " changes of AMP LEVEL (oscillator 1 page)."});
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
    s.link.Receive = [this](const Bytes& reply) { s.replies.push_back(reply); };
  }
}

// The combination page's slider of a timbre, moved over values the
// instrument refuses, is named by the row's parameter and the timbre, as
// the page shows them, not by the combination list's TRACK rows.
TEST_F(SaidWordsTest, ACombinationPageSliderIsNamedByItsTimbre) {
  s.standIn.CurrentCombi = s.standIn.Image.Combi(0, 3);
  s.app.Modes().SelectMode(1);
  auto* window = dynamic_cast<BANKS_Cmb*>(s.app.Windows().Loaded(WindowId::BANKS_Cmb));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  s.Pump();
  QTest::mouseClick(window->SEdit(), Qt::LeftButton);
  ASSERT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.CombiEdit);
  s.Pump();
  CombiPage* page = window->Page();
  ASSERT_NE(page, nullptr);
  QTableWidget* rows = page->MXGrid();
  ASSERT_NE(rows, nullptr);
  // The Level row chosen in the parameter list.
  const QModelIndex levelRow = rows->model()->index(1, 0);
  rows->scrollTo(levelRow);
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(levelRow).center());
  ValueSlider* timbre3 = page->Slid(2);
  ASSERT_NE(timbre3, nullptr);
  ASSERT_TRUE(timbre3->isVisible());
  timbre3->SetValueQuietly(0);
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  timbre3->Inner()->setFocus();
  for (int k = 0; k < 4; ++k) QTest::keyClick(timbre3->Inner(), Qt::Key_Up);
  s.Pump();
  Quiet();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  EXPECT_EQ(Said(), Words{"The Triton KBD refused 4 changes of Level (timbre 3)."});
}

// A drum kit's slider and a user pattern's, moved over values the
// instrument refuses: said once each, in plain words naming the parameter
// and the kit or pattern it belongs to.
TEST_F(SaidWordsTest, KitAndPatternRefusalsNameTheParameter) {
  struct Case {
    const char* what;
    std::function<ValueSlider*()> open;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"drum kit PAN",
       [&]() -> ValueSlider* {
         s.app.Windows().Show(WindowId::BANKS_Drm);
         auto* w = Window<BANKS_Drm>(WindowId::BANKS_Drm);
         if (!w || !w->Page) return nullptr;
         QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
         QListWidgetItem* item = w->BNList->item(3);
         if (!item) return nullptr;
         w->BNList->scrollToItem(item);
         QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(item).center());
         EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, 3);
         return w->Page->findChild<ValueSlider*>("DrmH22");
       },
       "The Triton KBD refused 4 changes of PAN (drum kit 003, key "},
      {"pattern Type",
       [&]() -> ValueSlider* {
         s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
         ShowArpeggiatorWindow(s.app);
         auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
         if (!arp) return nullptr;
         s.app.State().Edit.CurrentPattern = 8;
         QTest::keyClick(arp, Qt::Key_E);
         auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
         return edit && edit->isVisible() ? edit->ComTV[0] : nullptr;
       },
       "The Triton KBD refused 3 changes of Type (user pattern 003)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ValueSlider* slider = c.open();
    ASSERT_NE(slider, nullptr);
    s.Pump();
    s.prompts.Messages.clear();
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
    slider->SetValueQuietly(slider->Min());
    slider->Inner()->setFocus();
    const int steps = std::min(4, slider->Max() - slider->Min());
    for (int k = 0; k < steps; ++k) QTest::keyClick(slider->Inner(), Qt::Key_Right);
    s.Pump();
    Quiet();
    ASSERT_EQ(Said().size(), 1u);
    EXPECT_EQ(Said()[0].rfind(c.said, 0), 0u) << Said()[0];
    EXPECT_EQ(Said()[0].find("parameter change"), std::string::npos) << Said()[0];
    s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  }
}

// The combination window's Midi > Transmit items in Combination Edit: the
// window that opens says what OK will send, not what the last send sent;
// running, what it sends.
TEST_F(SaidWordsTest, TheListSendWindowSaysWhatOkWillSend) {
  BankWindow* w = test::ShownBankWindow(s.app, true);
  ASSERT_NE(w, nullptr);
  w->SEditClicked();
  ASSERT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.CombiEdit);
  s.Pump();
  ASSERT_GE(w->mnuTransmit.size(), 10u);
  struct Case {
    std::size_t item;
    QString title;
  };
  const std::vector<Case> cases = {{3, "Transmit TRACK 3"},
                                   {0, "Transmit TRACK 1 and the groups after it"},
                                   {9, "Transmit " + w->mnuTransmit[9]->text()},
                                   {3, "Transmit TRACK 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    w->mnuTransmit[c.item]->trigger();
    auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
    ASSERT_TRUE(small && small->isVisible());
    EXPECT_EQ(small->windowTitle(), c.title);
    EXPECT_FALSE(c.title.contains("Transmiting"));
    QTest::mouseClick(small->OK, Qt::LeftButton);
    if (small->isVisible()) {
      EXPECT_TRUE(small->windowTitle().startsWith("Transmitting ")) << small->windowTitle().toStdString();
    }
    for (int tick = 0; tick < 1000 && small->isVisible(); ++tick)
      static_cast<ManualTimer&>(s.app.Transfer().ListTransmitWindow().Timer1()).Tick();
    ASSERT_FALSE(small->isVisible());
    s.Pump();
  }
  EXPECT_TRUE(Said().empty()) << Said().front();
}

// A paced list send cancelled while its rows wait behind an overdue answer:
// its words count the rows the send itself sends (a bank and its program
// are one change), not the list's lines.
TEST_F(SaidWordsTest, AListSendCancelledWithRowsHeldCountsItsOwnRows) {
  BankWindow* w = test::ShownBankWindow(s.app, true);
  ASSERT_NE(w, nullptr);
  w->SEditClicked();
  ASSERT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.CombiEdit);
  s.Pump();
  ASSERT_GE(w->mnuTransmit.size(), 4u);
  // A whole send of TRACK 3 counts the changes it makes.
  w->mnuTransmit[3]->trigger();
  auto* small = Window<TRN_SMALL>(WindowId::TRN_SMALL);
  ASSERT_TRUE(small && small->isVisible());
  small->SyncBox->setChecked(false);
  std::size_t before = s.SentWith(sysex::kParameterChange).size();
  QTest::mouseClick(small->OK, Qt::LeftButton);
  for (int tick = 0; tick < 1000 && small->isVisible(); ++tick) {
    static_cast<ManualTimer&>(s.app.Transfer().ListTransmitWindow().Timer1()).Tick();
    s.Pump();
  }
  ASSERT_FALSE(small->isVisible());
  const std::size_t rows = s.SentWith(sysex::kParameterChange).size() - before;
  ASSERT_GT(rows, 10u);
  // A change whose ACK was lost and is overdue: the rows wait behind it.
  s.app.Midi().SendCombiParameter(s.app.Profile().Modes.CombiEdit, 1, 1, 64);
  s.HoldAnswers();
  test::PastDeadlines(s.app);
  s.prompts.Messages.clear();
  w->mnuTransmit[3]->trigger();
  ASSERT_TRUE(small->isVisible());
  small->SyncBox->setChecked(false);
  before = s.SentWith(sysex::kParameterChange).size();
  QTest::mouseClick(small->OK, Qt::LeftButton);
  ASSERT_GT(s.app.Talk().HeldCount(), 0u);
  QTest::mouseClick(small->Cancel, Qt::LeftButton);
  EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
  EXPECT_EQ(s.SentWith(sysex::kParameterChange).size(), before);
  EXPECT_EQ(Said(), Words{"The parameter list transmission stopped: it was cancelled.\nNot sent: the " +
                          std::to_string(rows) + " rows of TRACK 3."});
  test::PastDeadlinesAndLate(s.app);
}

// The sequence data's wait: its window's title says what it waits for.
TEST_F(SaidWordsTest, TheSequenceWaitsWindowSaysWhatItWaitsFor) {
  s.app.Modes().SelectMode(2);
  auto* seq = Window<BANKS_Seq>(WindowId::BANKS_Seq);
  ASSERT_TRUE(seq && seq->isVisible());
  s.Pump();
  QAction* receive = nullptr;
  for (QAction* menu : seq->menuBar()->actions())
    if (menu->menu() && menu->text() == "&Midi") receive = test::MenuItem(menu->menu(), "&Receive Sequence Data");
  ASSERT_NE(receive, nullptr);
  receive->trigger();
  auto* receiving = Window<REC_SM>(WindowId::REC_SM);
  ASSERT_TRUE(receiving && receiving->isVisible());
  EXPECT_EQ(receiving->windowTitle(), "Waiting for the Triton KBD's sequencer data");
  s.HoldAnswers();
  QTest::keyClick(receiving, Qt::Key_Escape);
  EXPECT_FALSE(receiving->isVisible());
}

// The status line's words of a late answer and of a selection the
// instrument did not answer name their slot first (the field is narrow: the
// rest may be cut, the slot is not), and go at the next answer taken on
// time, of whatever kind.
TEST_F(SaidWordsTest, StatusWordsNameTheSlotFirstAndGoAtTheNextAnswerOnTime) {
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  s.Pump();
  const std::string& status = s.app.State().Status.StatC;
  // A010 clicked, its answer lost.
  test::ClickCell(w->PrGrid(0), 10, 1);
  const std::vector<Bytes> lost = s.HoldAnswers();
  ASSERT_EQ(lost.size(), 1u);
  test::PastDeadlines(s.app);
  EXPECT_EQ(status, " Program A010 not received when selected");
  // Its answer after all, late: dropped, said.
  s.Give(lost);
  EXPECT_EQ(status, " Program A010: late answer dropped");
  // A slider moved and acknowledged on time (an answer of another kind):
  // the word no longer holds.
  test::PastLate(s.app);
  BANKS_Prg* window = ProgramEdit();
  ASSERT_NE(window, nullptr);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  level->Inner()->setFocus();
  QTest::keyClick(level->Inner(), Qt::Key_Up);
  s.Pump();
  EXPECT_EQ(status.find("late answer"), std::string::npos) << status;
  EXPECT_EQ(status.find("not received"), std::string::npos) << status;
}

// A request for the current item, made from a bank window, is named by the
// slot selected: the status word of its missing answer, and of its late
// one, name that slot, whether the slot was clicked or the program edit
// pages were opened over it; the missing answer's word says which of the
// two asked for it (the edit pages' request is no selection).
TEST_F(SaidWordsTest, ABankWindowsRequestIsNamedByTheSlotSelected) {
  const struct {
    const char* name;
    bool combi;
    bool editPages;
    const char* missing;
    const char* late;
  } cases[] = {
      {"a program slot clicked", false, false, " Program A010 not received when selected",
       " Program A010: late answer dropped"},
      {"the program edit pages opened", false, true, " Program A010 not received when the edit pages were opened",
       " Program A010: late answer dropped"},
      {"a combination slot clicked", true, false, " Combination A010 not received when selected",
       " Combination A010: late answer dropped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BankWindow* w = test::ShownBankWindow(s.app, c.combi);
    ASSERT_NE(w, nullptr);
    s.Pump();
    test::ClickCell(w->PrGrid(0), 10, 1);
    if (c.editPages) {
      s.Pump();  // A010's own answer
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
    }
    const std::vector<Bytes> lost = s.HoldAnswers();
    ASSERT_EQ(lost.size(), 1u);
    test::PastDeadlines(s.app);
    EXPECT_EQ(s.app.State().Status.StatC, c.missing);
    s.Give(lost);
    EXPECT_EQ(s.app.State().Status.StatC, c.late);
    test::PastLate(s.app);
    if (c.editPages) QTest::mouseClick(w->SEdit(), Qt::LeftButton);  // back to the banks
  }
}

// Choosing a user pattern in the Pattern Edit window's list (its "Select
// Pattern" panel, then a row), the instrument refusing everything it is
// sent: the words name what the user did, the choice of the pattern, and
// never a change of Fixed Note that the user did not make.
TEST_F(SaidWordsTest, ChoosingAUserPatternIsNamedAsTheChoice) {
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_NE(arp, nullptr);
  s.app.State().Edit.CurrentPattern = 8;
  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  s.Pump();
  test::PastDeadlinesAndLate(s.app);
  Quiet();
  s.prompts.Messages.clear();
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  CommandPanel* select = nullptr;
  for (CommandPanel* p : edit->findChildren<CommandPanel*>())
    if (p->text() == "Select Pattern") select = p;
  ASSERT_NE(select, nullptr);
  QTest::mouseClick(select, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_TRUE(edit->PatList->isVisible());
  QListWidgetItem* item = edit->PatList->item(11);
  ASSERT_NE(item, nullptr);
  edit->PatList->scrollToItem(item);
  QTest::mouseClick(edit->PatList->viewport(), Qt::LeftButton, {}, edit->PatList->visualItemRect(item).center());
  EXPECT_EQ(s.app.State().Edit.CurrentPattern, s.app.Profile().FirstUserPattern + 11);
  s.Pump();
  Quiet();
  test::PastDeadlinesAndLate(s.app);
  Quiet();
  std::string all;
  for (const std::string& m : Said()) all += m + "\n";
  EXPECT_NE(all.find("the choice of user pattern 011"), std::string::npos) << all;
  EXPECT_EQ(all.find("Fixed Note"), std::string::npos) << all;
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
}

}  // namespace
}  // namespace pel
