// Where a mouse takes a slider: the middle of its thumb.
#pragma once

#include <QPoint>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace pel::test {

// The middle of a slider's thumb, where its style draws it.
inline QPoint Thumb(const QSlider* q) {
  QStyleOptionSlider opt;
  opt.initFrom(q);
  opt.orientation = q->orientation();
  opt.minimum = q->minimum();
  opt.maximum = q->maximum();
  opt.sliderPosition = q->sliderPosition();
  opt.sliderValue = q->value();
  opt.singleStep = q->singleStep();
  opt.pageStep = q->pageStep();
  opt.upsideDown = q->orientation() == Qt::Horizontal ? q->invertedAppearance() : !q->invertedAppearance();
  opt.subControls = QStyle::SC_All;
  return q->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, q).center();
}

}  // namespace pel::test
