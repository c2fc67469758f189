// Every slider of every window, dragged by the mouse as a hand drags it, on
// line to the instrument stand-in: pressed on its thumb, moved a few pixels
// at a time, let go. While the button is still down the value has moved, a
// value shown in the window follows it and the change has gone to the
// instrument; a change of the program or combination being edited marks the
// Program or Combination window's caption "(changed)". The windows are taken
// from the program's own window list, as the program puts them together,
// in the modes they serve: a window added to the list is dragged too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/ui/qt_timer.h"
#include "app/ui/value_controls.h"
#include "app/window_registry.h"
#include "banks/ui/bank_window.h"
#include "shell/main_commands.h"
#include "shell/ui/program_windows.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/slider_thumb.h"

namespace pel {
namespace {

using test::Thumb;

// Where a knob's value `v` lies on its ring (7 o'clock the minimum, 5
// o'clock the maximum, as QDial draws them).
QPoint OnRing(const QDial* d, double v) {
  const double span = std::max(1, d->maximum() - d->minimum());
  const double degrees = 240.0 - 300.0 * (v - d->minimum()) / span;
  const double r = std::min(d->width(), d->height()) / 2.0 - 4;
  const QPointF c(d->width() / 2.0, d->height() / 2.0);
  const double a = degrees * M_PI / 180.0;
  return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a)).toPoint();
}

// What the window shows in its labels and boxes.
std::map<QWidget*, QString> Shown(QWidget* window) {
  std::map<QWidget*, QString> shown;
  for (QLabel* l : window->findChildren<QLabel*>()) shown[l] = l->text();
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) shown[e] = e->text();
  return shown;
}

bool ShownChanged(QWidget* window, const std::map<QWidget*, QString>& before) {
  for (const auto& [w, text] : Shown(window)) {
    const auto it = before.find(w);
    if (it != before.end() && it->second != text && w->isVisible()) return true;
  }
  return false;
}

std::string NameOf(const ValueSlider* s) {
  std::string name = s->objectName().toStdString();
  if (!s->ToolTip().empty()) name += " \"" + s->ToolTip() + "\"";
  if (!s->toolTip().isEmpty()) name += " \"" + s->toolTip().toStdString() + "\"";
  return name + " (index " + std::to_string(s->Index()) + ")";
}

class HandMovesTest : public ::testing::Test {
 protected:
  HandMovesTest() {
    // The editor holds what the instrument holds.
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    // As in the program, the windows have one owner (the main window
    // there) and go with it.
    links = InstallProgramWindows(s.app, commands, &owner);
  }
  ~HandMovesTest() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    s.app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QWidget* Window(WindowId id) { return dynamic_cast<QWidget*>(s.app.Windows().Get(id)); }
  std::string Caption(WindowId id) {
    QWidget* w = Window(id);
    return w ? w->windowTitle().toStdString() : std::string();
  }

  // The mouse pressed on the thumb and moved `moves` times a few pixels
  // (more where a move leaves the value where it was), the button still
  // down; the stand-in's answers handed over after each move.
  void Press(ValueSlider* s, int moves) {
    QAbstractSlider* q = s->Inner();
    const bool up = q->value() - q->minimum() < q->maximum() - q->value();
    QPoint at;
    if (auto* slider = qobject_cast<QSlider*>(q)) {
      at = Thumb(slider);
      const int px = up ? 4 : -4;
      const QPoint step = slider->orientation() == Qt::Horizontal ? QPoint(px, 0) : QPoint(0, -px);
      QTest::mousePress(q, Qt::LeftButton, {}, at);
      for (int k = 0; k < moves; ++k) {
        const int value = q->value();
        for (int n = 0; n < 6 && q->value() == value; ++n) {
          at += step;
          QTest::mouseMove(q, at);
        }
        this->s.Pump();
      }
    } else if (auto* dial = qobject_cast<QDial*>(q)) {
      double v = dial->value();
      const double by = (dial->maximum() - dial->minimum()) / 24.0 * (up ? 1 : -1);
      at = OnRing(dial, v);
      QTest::mousePress(q, Qt::LeftButton, {}, at);
      for (int k = 0; k < moves; ++k) {
        v += by;
        at = OnRing(dial, v);
        QTest::mouseMove(q, at);
        this->s.Pump();
      }
    }
    pressedAt = at;
  }
  void Release(ValueSlider* s) {
    QTest::mouseRelease(s->Inner(), Qt::LeftButton, {}, pressedAt);
    this->s.Pump();
    QTest::qWait(1);
  }

  // What a move of the slider reached: the instrument, a value shown.
  struct Reached {
    bool sent = false, shown = false;
  };

  // Drags every slider the window shows now (each once over the test), then
  // moves it by a key: what the key's move reaches, the drag reaches too,
  // while the button is still down.
  void DragEverySlider(WindowId id, QWidget* window) {
    std::vector<QPointer<ValueSlider>> sliders;
    for (ValueSlider* slider : window->findChildren<ValueSlider*>())
      if (slider->isVisible() && slider->isEnabled() && dragged.insert(slider).second) sliders.emplace_back(slider);
    for (const QPointer<ValueSlider>& slider : sliders) {
      if (!slider || !slider->isVisible()) continue;
      SCOPED_TRACE("window " + std::to_string(static_cast<int>(id)) + " \"" +
                   window->windowTitle().toStdString() + "\", slider " + NameOf(slider));
      ++count;
      const int before = slider->Value();
      auto shown = Shown(window);
      std::size_t sent = s.link.Sent.size();
      Press(slider, 6);
      EXPECT_TRUE(slider->Inner()->isSliderDown());
      EXPECT_NE(slider->Value(), before) << "the thumb did not move";
      const Reached drag{s.link.Sent.size() > sent, ShownChanged(window, shown)};
      const std::vector<Bytes> changes(s.link.Sent.begin() + static_cast<std::ptrdiff_t>(sent), s.link.Sent.end());
      Release(slider);
      if (!slider) continue;
      // A change of the item being edited marks its window's caption.
      const ModeNumbers& m = s.app.Profile().Modes;
      bool program = false, combi = false;
      for (const Bytes& c : changes) {
        if (c.size() < 7 || static_cast<unsigned char>(c[4]) != 0x41) continue;
        program = program || static_cast<unsigned char>(c[5]) == m.ProgramEdit;
        combi = combi || static_cast<unsigned char>(c[5]) == m.CombiEdit;
      }
      if (program) {
        EXPECT_EQ(Caption(WindowId::BANKS_Prg), "Program (changed)");
      }
      if (combi) {
        EXPECT_EQ(Caption(WindowId::BANKS_Cmb), "Combi Banks (changed)");
      }
      // The same slider moved by a key.
      shown = Shown(window);
      sent = s.link.Sent.size();
      slider->Inner()->setFocus();
      QTest::keyClick(slider->Inner(), slider->Value() < slider->Max() ? Qt::Key_Up : Qt::Key_Down);
      s.Pump();
      QCoreApplication::processEvents();
      const Reached key{s.link.Sent.size() > sent, ShownChanged(window, shown)};
      if (key.sent) {
        EXPECT_TRUE(drag.sent) << "a key's move went to the instrument, the drag's did not";
        ++sending;
      }
      if (key.shown) {
        EXPECT_TRUE(drag.shown) << "a key's move is shown, the drag's is not";
      }
    }
  }

  // Every window of the list the program can show, each shown as the
  // program shows it (a window that runs its own event loop is dragged
  // while it is up), its sliders dragged, then hidden; `stay` stays shown.
  void DragEveryWindow(WindowId stay) {
    for (int i = 0; i < kWindowCount; ++i) {
      const auto id = static_cast<WindowId>(i);
      if (id == WindowId::Qmain || !s.app.Windows().Available(id)) continue;
      ManagedWindow* managed = s.app.Windows().Get(id);
      auto* window = dynamic_cast<QWidget*>(managed);
      if (!window) continue;
      bool done = false;
      QPointer<QWidget> guard(window);
      QTimer::singleShot(0, window, [&] {
        if (guard && guard->isVisible()) DragEverySlider(id, guard);
        done = true;
        if (guard && id != stay) guard->hide();
      });
      if (id == stay || window->isVisible()) {
        QCoreApplication::processEvents();
      } else {
        managed->ShowWindow();
      }
      for (int k = 0; k < 100 && !done; ++k) QCoreApplication::processEvents();
      EXPECT_TRUE(done) << "window " << i;
    }
  }

  // The program's own timers: the caption follows the edit once the
  // changes of a turn of the event loop are in.
  test::StandInSession s{kModelTriton, false, QtTimerFactory()};
  MainCommands commands{s.app};
  QWidget owner;
  ProgramWindowLinks links;
  std::set<const ValueSlider*> dragged;
  QPoint pressedAt;
  int count = 0, sending = 0;
};

// The Program window in program edit (the oscillator page, the program's
// effect, arpeggiator and EQ windows), then the Combination window in
// combination edit (its edit layout and windows), then every other window:
// each slider dragged with the mouse is heard.
TEST_F(HandMovesTest, EverySliderDraggedReachesTheEditorAndTheInstrumentAsItMoves) {
  s.app.Modes().SelectMode(0);
  s.Pump();
  auto* programs = dynamic_cast<BankWindow*>(Window(WindowId::BANKS_Prg));
  ASSERT_NE(programs, nullptr);
  // A001 chosen, then Edit.
  s.standIn.CurrentProgram = s.standIn.Image.Program(0, 1);
  test::ClickCell(programs->PrGrid(0), 1);
  s.Pump();
  QTest::mouseClick(programs->SEdit(), Qt::LeftButton);
  s.Pump();
  ASSERT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.ProgramEdit);
  DragEveryWindow(WindowId::BANKS_Prg);

  s.app.Modes().SelectMode(1);
  s.Pump();
  auto* combis = dynamic_cast<BankWindow*>(Window(WindowId::BANKS_Cmb));
  ASSERT_NE(combis, nullptr);
  s.standIn.CurrentCombi = s.standIn.Image.Combi(0, 1);
  test::ClickCell(combis->PrGrid(0), 1);
  s.Pump();
  QTest::mouseClick(combis->SEdit(), Qt::LeftButton);
  s.Pump();
  ASSERT_EQ(s.app.State().Edit.CurrentMode, s.app.Profile().Modes.CombiEdit);
  DragEveryWindow(WindowId::BANKS_Cmb);

  s.app.Modes().SelectMode(2);
  s.Pump();
  DragEveryWindow(WindowId::BANKS_Seq);
  EXPECT_GT(count, 300) << "sliders dragged";
  EXPECT_GT(sending, 200) << "sliders that send";
}

}  // namespace
}  // namespace pel
