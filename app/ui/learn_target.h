// The control a learned controller of the external keyboard moves: the
// slider or knob that last took the focus. Its tooltip names it on the
// status line; a "parameterNumber" property, when set, gives the number shown.
#pragma once

#include <QAbstractSlider>
#include <QPointer>

#include "app/virtual_keyboard.h"

namespace pel {

class Application;

// A Qt slider or dial as a ranged control; gone once the widget is.
class SliderControl : public RangedControl {
 public:
  explicit SliderControl(QAbstractSlider* slider) : slider_(slider) {}
  bool Alive() const override { return !slider_.isNull(); }
  int Min() const override { return slider_ ? slider_->minimum() : 0; }
  int Max() const override { return slider_ ? slider_->maximum() : 0; }
  int Value() const override { return slider_ ? slider_->value() : 0; }
  // Raises the change event even when the value does not change.
  void SetValue(int v) override;
  std::string ToolTip() const override;

 private:
  QPointer<QAbstractSlider> slider_;
};

// From now on, each slider or dial that takes the focus becomes the learn
// target. `context` ends the watching when it goes; a window ends it earlier,
// before its parts go, by disconnecting the connection returned.
QMetaObject::Connection FollowFocusForLearnTarget(Application& app, QObject* context);

}  // namespace pel
