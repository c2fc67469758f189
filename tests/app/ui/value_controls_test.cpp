#include "app/ui/value_controls.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/ui/pictures.h"

namespace pel {
namespace {

std::vector<int> Ints(const QSignalSpy& spy) {
  std::vector<int> v;
  for (const auto& args : spy) v.push_back(args.at(0).toInt());
  return v;
}

TEST(ValueSlider, EveryAssignmentRaisesChangeHeldInRange) {
  for (SliderKind kind : {SliderKind::Horizontal, SliderKind::Vertical, SliderKind::Knob}) {
    ValueSlider s(kind);
    s.SetRange(-99, 99);
    QSignalSpy changed(&s, &ValueSlider::Changed);
    s.SetValue(5);
    s.SetValue(5);      // same value: still an event
    s.SetValue(150);    // above: the maximum
    s.SetValue(-1000);  // below: the minimum
    EXPECT_EQ(Ints(changed), (std::vector<int>{5, 5, 99, -99})) << int(kind);
    EXPECT_EQ(s.Value(), -99);
  }
}

TEST(ValueSlider, QuietMovesAndRangeChangesRaiseNothing) {
  ValueSlider s(Qt::Horizontal);
  s.SetRange(0, 127);
  s.SetValue(100);
  QSignalSpy changed(&s, &ValueSlider::Changed);
  s.SetValueQuietly(20);
  s.SetRange(0, 10);  // moves the value inside the new range
  EXPECT_EQ(s.Value(), 10);
  EXPECT_EQ(changed.count(), 0);
}

// Every user move raises the one Changed: a key, each step of a drag of the
// thumb by the mouse (while the button is down, told by Dragged), a click on
// the track, the wheel, a learned controller.
TEST(ValueSlider, EveryUserMoveRaisesChangeAndADragEachOfItsSteps) {
  for (SliderKind kind : {SliderKind::Horizontal, SliderKind::Vertical, SliderKind::Knob}) {
    SCOPED_TRACE(int(kind));
    ValueSlider s(kind);
    s.SetRange(0, 10);
    s.resize(kind == SliderKind::Vertical ? QSize(24, 200) : kind == SliderKind::Knob ? QSize(60, 60) : QSize(200, 24));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QSignalSpy changed(&s, &ValueSlider::Changed);
    std::vector<bool> dragged;
    QObject::connect(&s, &ValueSlider::Changed, [&] { dragged.push_back(s.Dragged()); });
    s.Inner()->setFocus();
    QTest::keyClick(s.Inner(), Qt::Key_Up);
    EXPECT_EQ(Ints(changed), (std::vector<int>{1}));
    // The wheel.
    QWheelEvent wheel(QPointF(10, 10), s.Inner()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.Inner(), &wheel);
    ASSERT_EQ(changed.count(), 2);
    const int afterWheel = s.Value();
    EXPECT_NE(afterWheel, 1);
    // A drag of the thumb: every new position, as it is made.
    const int p1 = afterWheel + 2, p2 = afterWheel + 4;
    s.Inner()->setSliderDown(true);
    s.Inner()->setSliderPosition(p1);
    s.Inner()->setSliderPosition(p2);
    s.Inner()->setSliderDown(false);
    EXPECT_EQ(Ints(changed), (std::vector<int>{1, afterWheel, p1, p2}));
    EXPECT_EQ(dragged, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(s.Dragged());
    // A learned controller sets the inner slider's value; the same value still counts.
    emit s.Inner()->valueChanged(p2);
    EXPECT_EQ(Ints(changed), (std::vector<int>{1, afterWheel, p1, p2, p2}));
  }
}

TEST(ValueSlider, MouseDownForEitherButtonAndTagNumbers) {
  ValueSlider s(SliderKind::Vertical);
  s.resize(24, 120);
  s.show();
  QSignalSpy down(&s, &ValueSlider::MouseDown);
  QTest::mousePress(s.Inner(), Qt::RightButton, {}, QPoint(10, 60));
  QTest::mouseRelease(s.Inner(), Qt::RightButton, {}, QPoint(10, 60));
  QTest::mousePress(s.Inner(), Qt::LeftButton, {}, QPoint(10, 60));
  QTest::mouseRelease(s.Inner(), Qt::LeftButton, {}, QPoint(10, 60));
  ASSERT_EQ(down.count(), 2);
  EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);

  s.SetRange(0, 127);
  s.SetValue(5);
  struct Case {
    const char* tag;
    int number;
    bool differs;
  };
  for (const Case& c : {Case{"5", 5, false}, Case{" 5", 5, false}, Case{"", 0, true}, Case{"-12", -12, true},
                        Case{"7 bpm", 7, true}, Case{"x", 0, true}}) {
    s.SetTag(c.tag);
    EXPECT_EQ(s.TagValue(), c.number) << c.tag;
    EXPECT_EQ(s.TagDiffers(), c.differs) << c.tag;
  }
}

// A click on the track beside the thumb: one page step toward the click,
// also when the button is held past the auto-repeat delay, for signed ranges.
TEST(ValueSlider, TrackClickMovesOnePageStepTowardTheClick) {
  for (SliderKind kind : {SliderKind::Horizontal, SliderKind::Vertical}) {
    ValueSlider s(kind);
    const bool horizontal = kind == SliderKind::Horizontal;
    s.resize(horizontal ? QSize(240, 24) : QSize(24, 240));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.SetRange(-99, 99);
    s.SetValue(-32);
    QSignalSpy changed(&s, &ValueSlider::Changed);
    // The maximum end: right of a horizontal slider, top of a vertical one.
    const QPoint nearMax = horizontal ? QPoint(230, 12) : QPoint(12, 10);
    const QPoint nearMin = horizontal ? QPoint(10, 12) : QPoint(12, 230);
    QTest::mousePress(s.Inner(), Qt::LeftButton, {}, nearMax);
    QTest::qWait(800);  // longer than the repeat delay
    QTest::mouseRelease(s.Inner(), Qt::LeftButton, {}, nearMax);
    EXPECT_EQ(s.Value(), -22) << int(kind);
    QTest::mouseClick(s.Inner(), Qt::LeftButton, {}, nearMax);
    EXPECT_EQ(s.Value(), -12) << int(kind);
    QTest::mouseClick(s.Inner(), Qt::LeftButton, {}, nearMin);
    EXPECT_EQ(s.Value(), -22) << int(kind);
    EXPECT_EQ(Ints(changed), (std::vector<int>{-22, -12, -22})) << int(kind);
    // Near an end the step stops at the end.
    s.SetRange(0, 15);
    s.SetValue(3);
    QTest::mouseClick(s.Inner(), Qt::LeftButton, {}, nearMax);
    EXPECT_EQ(s.Value(), 13) << int(kind);
    QTest::mouseClick(s.Inner(), Qt::LeftButton, {}, nearMax);
    EXPECT_EQ(s.Value(), 15) << int(kind);
    s.SetValue(7);
    QTest::mouseClick(s.Inner(), Qt::LeftButton, {}, nearMin);
    EXPECT_EQ(s.Value(), 0) << int(kind);
  }
}

TEST(ValueSlider, MarkCountAndCycling) {
  ValueKnob k;
  k.SetRange(0, 127);
  k.SetMarkCount(5);
  EXPECT_EQ(k.MarkCount(), 5);
  QSignalSpy changed(&k, &ValueSlider::Changed);
  k.SetValue(0);
  CycleSliderValue(k);  // the double-click cycle goes through the change event
  EXPECT_EQ(Ints(changed), (std::vector<int>{0, 63}));
}

TEST(SwitchImage, StatesOutsideTheSetShowOffOrNeutral) {
  const InterfacePictures pics = LoadInterfacePictures();
  SwitchImage lamp(SwitchKind::Lamp);
  lamp.SetPictures({pics.GreenLed[0], pics.GreenLed[1]});
  SwitchImage sign(SwitchKind::Sign);
  sign.SetPictures({pics.TriState[0], pics.TriState[1], pics.TriState[2]});
  struct Case {
    int state, lamp, sign;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 2}, Case{-1, 0, 0}, Case{2, 0, 1}, Case{99, 0, 1}, Case{-2, 0, 1}}) {
    lamp.SetState(c.state);
    sign.SetState(c.state);
    EXPECT_EQ(lamp.PictureIndex(), c.lamp) << c.state;
    EXPECT_EQ(sign.PictureIndex(), c.sign) << c.state;
  }
  SwitchImage empty(SwitchKind::Lamp);
  EXPECT_EQ(empty.PictureIndex(), -1);
}

TEST(SwitchImage, PressedBorderWhileDownAndClickOnRelease) {
  const InterfacePictures pics = LoadInterfacePictures();
  SwitchImage s(SwitchKind::Lamp);
  s.SetPictures({pics.RedLed[0], pics.RedLed[1]});
  s.show();
  QSignalSpy clicked(&s, &SwitchImage::Clicked);
  const QPoint mid = s.rect().center();
  QTest::mousePress(&s, Qt::LeftButton, {}, mid);
  EXPECT_TRUE(s.Pressed());
  EXPECT_EQ(clicked.count(), 0);
  QTest::mouseRelease(&s, Qt::LeftButton, {}, mid);
  EXPECT_FALSE(s.Pressed());
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(s.State(), 0);  // the picture waits for the change to come back
  // A release away from the switch is no click.
  QTest::mousePress(&s, Qt::LeftButton, {}, mid);
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(500, 500));
  EXPECT_EQ(clicked.count(), 1);
}

TEST(ValueLabel, ClickDoubleClickAndMouseUp) {
  ValueLabel l;
  l.SetText(" 64");
  l.resize(60, 16);
  l.show();
  EXPECT_EQ(l.Text(), " 64");
  QSignalSpy clicked(&l, &ValueLabel::Clicked);
  QSignalSpy dbl(&l, &ValueLabel::DoubleClicked);
  QSignalSpy up(&l, &ValueLabel::MouseUp);
  QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(&l, Qt::RightButton, {}, QPoint(5, 5));  // mouse up, but no click
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(up.count(), 2);
  QTest::mouseDClick(&l, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dbl.count(), 1);
}

TEST(GraphControl, UnitsHandlesAndDrags) {
  GraphControl g;
  g.resize(200, 100);
  g.SetView(QRectF(0, 0, 400, 100));  // two units per pixel across, one down
  g.show();
  EXPECT_EQ(g.ToPixels(QPointF(200, 50)), QPointF(100, 50));
  EXPECT_EQ(g.ToUnits(QPointF(100, 50)), QPointF(200, 50));
  g.SetLineCount(2);
  g.SetLine(1, QPointF(0, 99), QPointF(10, 0));
  g.SetLine(5, QPointF(1, 1), QPointF(2, 2));  // no such line: ignored
  EXPECT_EQ(g.Line(1), QLineF(0, 99, 10, 0));
  EXPECT_EQ(g.Line(5), QLineF());
  g.SetHandleCount(5);
  g.SetHandle(2, QPointF(60, 40));  // at pixel (30, 40)
  EXPECT_EQ(g.HandleAt(QPoint(31, 41)), 2);
  EXPECT_EQ(g.HandleAt(QPoint(60, 41)), -1);

  QSignalSpy entered(&g, &GraphControl::HandleEntered);
  QSignalSpy dragged(&g, &GraphControl::HandleDragged);
  QSignalSpy ended(&g, &GraphControl::DragEnded);
  QTest::mouseMove(&g, QPoint(30, 40));
  QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(30, 40));
  QMouseEvent move(QEvent::MouseMove, QPointF(-10, 130), g.mapToGlobal(QPointF(-10, 130)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&g, &move);
  QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(-10, 130));
  ASSERT_GE(entered.count(), 1);
  EXPECT_EQ(entered.at(0).at(0).toInt(), 2);
  ASSERT_EQ(dragged.count(), 1);
  EXPECT_EQ(dragged.at(0).at(0).toInt(), 2);
  EXPECT_EQ(dragged.at(0).at(1).toPointF(), QPointF(-20, 130));  // outside the view, not limited
  EXPECT_EQ(ended.count(), 1);
}

TEST(Pictures, PageSetIsDrawn) {
  for (int id = 300; id <= 330; ++id) EXPECT_FALSE(PictureById(id).isNull()) << id;
  EXPECT_TRUE(PictureById(331).isNull());
  EXPECT_EQ(ColourFromBbggrr(0x808000), QColor(0, 0x80, 0x80));
}

}  // namespace
}  // namespace pel
