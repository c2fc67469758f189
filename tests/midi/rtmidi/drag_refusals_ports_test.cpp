// A slider dragged by the mouse on the program edit pages, the program's own
// timers running, over the program's real port layer to the instrument
// stand-in behind real ports on the private JACK server that test.sh starts
// (its long period hands MIDI on in bursts), the stand-in answering every
// change late.
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/conversation.h"
#include "app/ui/qt_timer.h"
#include "app/ui/value_controls.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "midi/receive_dispatcher.h"
#include "midi/rtmidi/rtmidi_system.h"
#include "midi/sysex_messages.h"
#include "midi/ui/qt_midi_pump.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/x_progedit.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/qmain.h"
#include "support/instrument_standin.h"
#include "support/rtmidi/standin_port.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/slider_thumb.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using Words = std::vector<std::string>;

using test::Thumb;

class DragRefusalsPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = test::PortsMissing(system); !why.empty()) GTEST_SKIP() << why;
    port = std::make_unique<test::StandInPort>(standIn, system.ApiName(), "Triton stand-in " + std::to_string(getpid()));
    // The program as it starts: the model chosen, the working data loaded,
    // the main window and every window installed.
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(0); });  // Triton
    LoadWorkingData(app);
    main = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, main.get());
    links = InstallProgramWindows(app, commands, main.get());
    main->show();
    app.Ports().Attach(&system);
    ASSERT_TRUE(test::ChooseStandInPorts(app, *port));
    ASSERT_TRUE(app.Ports().OpenMidiPorts()) << (prompts.Messages.empty() ? "" : prompts.Messages[0]);
    app.RunFlags().OfflineMode = false;
  }
  void TearDown() override {
    if (!port) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w)) w->hide();
    app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().Unregister(WindowId::Qmain, main.get());
    app.Ports().CloseMidiPorts();
  }
  // The parameter changes the stand-in took so far.
  std::size_t ChangesTaken() {
    return port->With([](InstrumentStandIn& s) {
      std::size_t n = 0;
      for (const Bytes& m : s.Received) n += m.size() > 5 && rec::Get(m, 5) == sysex::kParameterChange;
      return n;
    });
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), QtTimerFactory(), &prompts};
  RtMidiSystem system{"Pelmoranth test " + std::to_string(getpid())};
  QtMidiPump pump{system};
  InstrumentStandIn standIn;
  std::unique_ptr<test::StandInPort> port;
  MainCommands commands{app};
  std::unique_ptr<Qmain> main;
  ProgramWindowLinks links;
};

// AMP LEVEL on the oscillator page dragged as a hand drags it: pressed on its
// thumb, 15 moves of 4 pixels about 80 ms apart, held still for a second
// after the seventh, let go; the stand-in refusing each change 1.5 s after
// it came, inside the 2 s the program waits for each answer; four drags, one
// after another. So too with each refusal 1.9 s after its change came (with
// the JACK periods on the way there and back, it may come just past the
// wait: still within the time a late answer is taken), and with the program
// kept busy for 3 s after the ninth move (what came meanwhile is handled in
// one go, after the deadlines of the first changes). Each change reaches the
// instrument as its move makes it (none waits for the answers to the ones
// before), and each drag's refusals are one message naming all of them:
// none is a refusal "that cannot be told".
TEST_F(DragRefusalsPortsTest, ADragWithLateRefusalsIsOneMessageNamingEveryChange) {
  ASSERT_TRUE(test::ShownBankWindow(app, false));
  auto* window = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(window->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->isVisible());
  auto* q = qobject_cast<QSlider*>(level->Inner());
  ASSERT_NE(q, nullptr);
  // What the edit's start sent is answered, and the words it caused are
  // left behind.
  QTest::qWait(1500);
  prompts.Messages.clear();
  port->With([](InstrumentStandIn& s) {
    s.AnswerWith = InstrumentStandIn::Answer::Err;
    return 0;
  });
  constexpr int kMoves = 15, kStill = 7, kBusyAfter = 9;
  struct Drag {
    int late;  // ms from a change's arrival to its refusal
    int busy;  // ms the program is kept busy after the ninth move
  };
  const Drag drags[] = {{1500, 0}, {1500, 0}, {1500, 0}, {1500, 0}, {1900, 0}, {1500, 3000}};
  int n = 0;
  for (const Drag& drag : drags) {
    ++n;
    SCOPED_TRACE("drag " + std::to_string(n) + ": each refusal " + std::to_string(drag.late) +
                 " ms after its change came" + (drag.busy ? ", the program busy for 3 s after the ninth move" : ""));
    port->AnswerAfter(std::chrono::milliseconds(drag.late));
    level->SetValueQuietly(n % 2 ? 0 : 127);
    const int step = n % 2 ? -4 : 4;  // up the vertical slider, then down
    const std::size_t before = ChangesTaken();
    QPoint at = Thumb(q);
    QTest::mousePress(q, Qt::LeftButton, {}, at);
    ASSERT_TRUE(q->isSliderDown());
    std::size_t stillTaken = 0;
    for (int k = 1; k <= kMoves; ++k) {
      const int value = level->Value();
      at += QPoint(0, step);
      QTest::mouseMove(q, at);
      ASSERT_NE(level->Value(), value) << "move " << k;
      if (drag.busy > 0 && k == kBusyAfter) std::this_thread::sleep_for(std::chrono::milliseconds(drag.busy));
      QTest::qWait(k == kStill ? 1000 : 80);
      // (A busy machine holds the thumb still a little longer.)
      if (k == kStill)
        stillTaken = QTest::qWaitFor([&] { return ChangesTaken() - before >= static_cast<std::size_t>(kStill); }, 5000)
                         ? static_cast<std::size_t>(kStill)
                         : ChangesTaken() - before;
      EXPECT_EQ(prompts.Messages, Words{}) << "said while the thumb was held, at move " << k;
    }
    QTest::mouseRelease(q, Qt::LeftButton, {}, at);
    // Each change reached the instrument at the hand's pace, none waiting
    // for the answers before it (1.5 s apart, seven would take some 10 s):
    // while the thumb is still, the first seven; soon after the last move,
    // all of them.
    EXPECT_EQ(stillTaken, static_cast<std::size_t>(kStill));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ChangesTaken() - before == static_cast<std::size_t>(kMoves); }, 5000))
        << ChangesTaken() - before << " changes reached the instrument";
    // The last refusal comes 1.5 s after the last change; the words follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.Messages.empty(); }, 8000));
    QTest::qWait(2000);
    EXPECT_EQ(prompts.Messages, Words{"The Triton KBD refused " + std::to_string(kMoves) +
                                      " changes of AMP LEVEL (oscillator 1 page)."});
    prompts.Messages.clear();
  }
}

// The same drag begun once a change of another control (PITCH TRANSPOSE)
// that the instrument left unanswered is past its wait: the drag's changes
// could take its late answer, so they wait behind it until its late time is
// over (some 2 s more), then go out together, and the rest as the hand makes
// them; each is waited for from when it leaves, not from when its move made
// it. Each refused 1.5 s after it came: one message naming all 15, none a
// refusal "that cannot be told".
TEST_F(DragRefusalsPortsTest, ADragHeldBehindAnUnansweredChangeIsOneMessageNamingEveryChange) {
  ASSERT_TRUE(test::ShownBankWindow(app, false));
  auto* window = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(window, nullptr);
  QTest::mouseClick(window->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
  ValueSlider* level = window->Pane()->XPE()->ParSV(131);
  ValueSlider* transpose = window->Pane()->XPE()->ParSH(41);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(transpose, nullptr);
  ASSERT_TRUE(level->isVisible());
  ASSERT_TRUE(transpose->isVisible());
  auto* q = qobject_cast<QSlider*>(level->Inner());
  ASSERT_NE(q, nullptr);
  QTest::qWait(1500);
  prompts.Messages.clear();
  level->SetValueQuietly(0);
  transpose->SetValueQuietly(0);
  // The change of PITCH TRANSPOSE, left unanswered.
  port->With([](InstrumentStandIn& s) {
    s.AnswerWith = InstrumentStandIn::Answer::Silent;
    return 0;
  });
  const std::size_t before = ChangesTaken();
  transpose->Inner()->setFocus();
  QTest::keyClick(transpose->Inner(), Qt::Key_Up);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ChangesTaken() == before + 1; }, 5000));
  port->With([](InstrumentStandIn& s) {
    s.AnswerWith = InstrumentStandIn::Answer::Err;
    return 0;
  });
  port->AnswerAfter(std::chrono::milliseconds(1500));
  const auto overdue = [this] {
    for (const Conversation::Entry& e : app.Talk().Entries())
      if (e.Overdue()) return true;
    return false;
  };
  ASSERT_TRUE(QTest::qWaitFor(overdue, 4000));
  constexpr int kMoves = 15, kStill = 7;
  QPoint at = Thumb(q);
  QTest::mousePress(q, Qt::LeftButton, {}, at);
  ASSERT_TRUE(q->isSliderDown());
  for (int k = 1; k <= kMoves; ++k) {
    const int value = level->Value();
    at += QPoint(0, -4);
    QTest::mouseMove(q, at);
    ASSERT_NE(level->Value(), value) << "move " << k;
    if (k == 1) {
      EXPECT_EQ(app.Talk().HeldCount(), 1u) << "the first change waits";
    }
    QTest::qWait(k == kStill ? 1000 : 80);
    EXPECT_EQ(prompts.Messages, Words{}) << "said while the thumb was held, at move " << k;
  }
  QTest::mouseRelease(q, Qt::LeftButton, {}, at);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ChangesTaken() - before == static_cast<std::size_t>(kMoves + 1); }, 8000))
      << ChangesTaken() - before - 1 << " changes of the drag reached the instrument";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.Messages.empty(); }, 8000));
  QTest::qWait(2000);
  EXPECT_EQ(prompts.Messages, Words{"The Triton KBD refused " + std::to_string(kMoves) +
                                    " changes of AMP LEVEL (oscillator 1 page)."});
}

}  // namespace
}  // namespace pel
