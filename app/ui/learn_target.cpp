/*
 * Makes the slider or dial that takes the focus the keyboard's learn target, wrapped in a
 * SliderControl that holds it weakly and so outlives the widget harmlessly.
 */
#include "app/ui/learn_target.h"

#include <QApplication>

#include "app/application.h"
#include "app/ui/text.h"

namespace pel {

void SliderControl::SetValue(int v) {
  if (!slider_) return;
  // setValue emits nothing for an unchanged value, so the signal is raised by hand.
  if (slider_->value() == v) {
    emit slider_->valueChanged(v);
    return;
  }
  slider_->setValue(v);
}

std::string SliderControl::ToolTip() const { return slider_ ? ui::BytesFromText(slider_->toolTip()) : std::string(); }

QMetaObject::Connection FollowFocusForLearnTarget(Application& app, QObject* context) {
  return QObject::connect(qApp, &QApplication::focusChanged, context, [&app](QWidget*, QWidget* now) {
    auto* slider = qobject_cast<QAbstractSlider*>(now);
    if (!slider) return;
    // Without a "parameterNumber" property the number passed is 0.
    app.Keyboard().Keyboard().SetLearnTarget(std::make_shared<SliderControl>(slider),
                                             slider->property("parameterNumber").toInt());
  });
}

}  // namespace pel
