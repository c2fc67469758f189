// The value controls every editor window is built from: sliders and knobs,
// lamp and sign switches, value labels and the envelope graph.
//
// They behave as the editor's windows expect, not as Qt's own widgets do:
//
//  * ValueSlider / ValueKnob: one signal, Changed, carries every value the
//    control takes, so a window that listens to it hears the hand whatever
//    the hand does: each new position of a drag of the thumb (as it is made,
//    while the button is still down; Qt says nothing more at the release), a
//    click on the track, a key, the wheel, a learned controller. Assigning a
//    value (SetValue) raises Changed too, ALWAYS, also when the value does
//    not change (a window's handler tells the two apart as it always does:
//    the program applying received data). A value outside the range is held
//    at the nearer end. Dragged() says whether the thumb is held by the
//    mouse, for a window that must tell a drag from a move at rest.
//    MouseDown fires for either button before the control reacts. A left
//    click on a straight slider's track beside the thumb moves the value
//    one page step toward the click, once however long the button is held.
//    Tag holds a text (by convention the value last sent; TagDiffers()
//    compares its number with the value).
//
//      auto* s = new ValueSlider(Qt::Horizontal, page);
//      s->SetRange(0, 127);
//      connect(s, &ValueSlider::Changed, page, [=](int v) {
//        if (app.ApplyingReceivedData) return;
//        Send(..., v);
//        s->SetTag(std::to_string(v));
//      });
//
//  * SwitchImage: a picture switch (lamp: off/on; sign: -1/0/1). It shows
//    the picture of its state; a state outside the set shows the off (lamp)
//    or the neutral (sign) picture. While a mouse button is down on it, it
//    draws a single fixed border (the pressed look). Clicked fires on the
//    release of the left button over it; the picture does NOT change by
//    itself (the owner sets the state when the change comes back).
//
//  * ValueLabel: a text label with Clicked (left release over it),
//    DoubleClicked and MouseUp events.
//
//  * GraphControl: a picture in its own units (x to the right, y
//    downwards: an envelope uses x = time, y = 99 - level), with a fixed
//    grid, a number of lines and a number of point handles that can be
//    dragged. Hovering a handle raises HandleEntered; dragging it raises
//    HandleDragged with the pointer position in units (not limited to the
//    view), and DragEnded when the button is released.
//
// Every control has an Index (its number in a control array, -1 when it is
// none) so one handler can serve a whole array.
#pragma once

#include <QLabel>
#include <QLineF>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <string>
#include <vector>

#include "app/virtual_keyboard.h"

class QAbstractSlider;

namespace pel {

// A colour given as a BBGGRR number.
QColor ColourFromBbggrr(int bbggrr);

enum class SliderKind { Horizontal, Vertical, Knob };

class ValueSlider : public QWidget, public RangedControl {
  Q_OBJECT

 public:
  ValueSlider(SliderKind kind, QWidget* parent = nullptr);
  ValueSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
  ~ValueSlider() override;

  SliderKind Kind() const { return kind_; }
  void SetIndex(int index) { index_ = index; }
  int Index() const { return index_; }

  // Range; the value is held inside it (no event when the range moves it).
  void SetRange(int min, int max);
  int Min() const override;
  int Max() const override;

  int Value() const override;
  // Assigns the value (rounded, held in range) and raises Changed always.
  void SetValue(int v) override;
  // Moves the thumb without any event (for windows that fill themselves
  // without sending; the editor's pages use SetValue).
  void SetValueQuietly(int v);

  // Number of scale marks drawn along the slider (0 none, 2 the ends, ...).
  void SetMarkCount(int count);
  int MarkCount() const { return marks_; }

  void SetTag(const std::string& tag) { tag_ = tag; }
  const std::string& Tag() const { return tag_; }
  // The number at the start of the tag (0 when there is none).
  int TagValue() const;
  // True when the tag's number differs from the value.
  bool TagDiffers() const { return TagValue() != Value(); }
  // The thumb is held down by the mouse (a drag goes on).
  bool Dragged() const;

  // The tooltip names the control on the status line when it is the learned
  // controller's target; `number` is the parameter number shown there.
  void SetToolTipText(const QString& tip, int number = 0);
  std::string ToolTip() const override;

  // The Qt widget inside (focus, learn target).
  QAbstractSlider* Inner() const { return inner_; }

 signals:
  // Every value the control takes: each user move (each step of a drag
  // too) and each SetValue.
  void Changed(int value);
  void MouseDown(Qt::MouseButton button, QPoint pos);
  void MouseUp(Qt::MouseButton button, QPoint pos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnInnerValueChanged(int v);
  void ApplyMarks();
  // A left click on the track beside the thumb of a straight slider: moves
  // the value one page step toward the click. False when the click is on
  // the thumb (or the control is a knob), so Qt handles it.
  bool StepTowardClick(QPoint pos);

  SliderKind kind_;
  int index_ = -1;
  int marks_ = 0;
  int assigning_ = 0;
  std::string tag_;
  QAbstractSlider* inner_ = nullptr;
};

// A knob: a ValueSlider drawn as a dial, with the same events.
class ValueKnob : public ValueSlider {
  Q_OBJECT
 public:
  explicit ValueKnob(QWidget* parent = nullptr) : ValueSlider(SliderKind::Knob, parent) {}
};

enum class SwitchKind {
  Lamp,  // pictures [0] off, [1] on (any two-state set)
  Sign,  // pictures [0] -1, [1] 0, [2] +1
};

class SwitchImage : public QWidget {
  Q_OBJECT

 public:
  SwitchImage(SwitchKind kind, QWidget* parent = nullptr);

  SwitchKind Kind() const { return kind_; }
  void SetIndex(int index) { index_ = index; }
  int Index() const { return index_; }

  // The pictures shown for the states (see SwitchKind); sizes the switch.
  void SetPictures(std::vector<QPixmap> pictures);
  void SetState(int state);
  int State() const { return state_; }
  // The index of the picture shown for the state (off or neutral when the
  // state lies outside the set); -1 with no pictures.
  int PictureIndex() const;
  bool Pressed() const { return pressed_; }

  QSize sizeHint() const override;

 signals:
  void Clicked();
  void MouseDown(Qt::MouseButton button, QPoint pos);
  void MouseUp(Qt::MouseButton button, QPoint pos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  SwitchKind kind_;
  int index_ = -1;
  int state_ = 0;
  bool pressed_ = false;
  std::vector<QPixmap> pictures_;
};

class ValueLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ValueLabel(QWidget* parent = nullptr);
  void SetIndex(int index) { index_ = index; }
  int Index() const { return index_; }
  // Text as the program's bytes (Latin-1). The label is only set when the
  // text differs from what it shows.
  void SetText(const std::string& text);
  std::string Text() const;

 signals:
  void Clicked();
  void DoubleClicked();
  void MouseDown(Qt::MouseButton button, QPoint pos);
  void MouseUp(Qt::MouseButton button, QPoint pos);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int index_ = -1;
  std::string setBytes_;  // the bytes of the last SetText and the text they gave
  QString setText_;
};

class GraphControl : public QWidget {
  Q_OBJECT

 public:
  explicit GraphControl(QWidget* parent = nullptr);

  // The rectangle of units the widget shows (stretched to its size).
  void SetView(const QRectF& units);
  QRectF View() const { return view_; }
  void SetBackground(int bbggrr);

  void ClearGrid();
  void AddGridLine(QPointF from, QPointF to, int bbggrr);
  int GridLineCount() const { return static_cast<int>(grid_.size()); }

  void SetLineCount(int n);
  int LineCount() const { return static_cast<int>(lines_.size()); }
  void SetLine(int i, QPointF from, QPointF to);
  QLineF Line(int i) const;
  void SetLineColour(int bbggrr);

  // Handles sit centred on their points; `size` is their side in pixels.
  void SetHandleCount(int n, int size = 9);
  int HandleCount() const { return static_cast<int>(handles_.size()); }
  void SetHandle(int i, QPointF point);
  QPointF Handle(int i) const;
  // The handle under a widget position, or -1.
  int HandleAt(QPoint pos) const;

  // Unit and widget coordinates.
  QPointF ToUnits(QPointF pixel) const;
  QPointF ToPixels(QPointF units) const;

 signals:
  void HandleEntered(int handle);
  void HandleDragged(int handle, QPointF units);
  void DragEnded(int handle);
  void MouseDown(Qt::MouseButton button, QPointF units);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct GridLine {
    QLineF line;
    QColor colour;
  };
  QRectF view_{0, 0, 100, 100};
  QColor background_{0, 0, 0};
  QColor lineColour_{255, 255, 0};
  std::vector<GridLine> grid_;
  std::vector<QLineF> lines_;
  std::vector<QPointF> handles_;
  int handleSize_ = 9;
  int hover_ = -1;
  int dragging_ = -1;
};

}  // namespace pel
