/*
 * Builds and styles the small widgets that tool windows are assembled from, and converts text
 * between byte strings and Qt strings. The factories return widgets owned by the parent passed in,
 * so callers keep plain pointers. A panel redraws itself by swapping its style sheet and runs its
 * stored callback on mouse release.
 */
#include "drums_arp_global/ui/subsystem_controls.h"

#include <QLabel>

#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"

namespace pel {

void CycleOnClick(ValueLabel* label, ValueSlider* slider) {
  // The slider is also the context object, so Qt drops the connection when it is destroyed and the
  // lambda cannot use a dangling pointer.
  QObject::connect(label, &ValueLabel::Clicked, slider, [slider] { CycleSliderValue(*slider); });
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet("color: #d8d8d8;");
  return l;
}

const char* const kToolWindowStyle = "QWidget#toolwindow { background: #23303d; } QLabel { color: #e0e0e0; }";

ValueSlider* MakeSlider(Qt::Orientation o, int min, int max, QWidget* parent, int index) {
  auto* s = new ValueSlider(o, parent);
  s->SetRange(min, max);
  s->SetIndex(index);
  if (o == Qt::Horizontal)
    s->setMinimumWidth(140);
  else
    s->setMinimumHeight(110);
  return s;
}

ValueLabel* MakeValue(QWidget* parent, int index, int width) {
  auto* l = new ValueLabel(parent);
  l->SetIndex(index);
  l->setMinimumWidth(width);
  l->setStyleSheet("QLabel { background: #101820; color: #7cf07c; border: 1px inset #556; padding: 1px 4px; }");
  return l;
}

// The on picture must have the next id: offId 40 loads 40 and 41, giving index 0 off and 1 on.
std::vector<QPixmap> LampPictures(int offId) { return {PictureById(offId), PictureById(offId + 1)}; }

QString QLatin(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

std::string Latin(const QString& s) {
  // The named array keeps the bytes alive while the string copies them.
  const QByteArray b = s.toLatin1();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

CommandPanel::CommandPanel(const QString& text, QWidget* parent, std::function<void()> click)
    : QLabel(QString(text).remove('&'), parent), click_(std::move(click)) {
  setAlignment(Qt::AlignCenter);
  setMinimumHeight(24);
  Look(false);
}

void CommandPanel::Look(bool pressed) {
  setStyleSheet(QString("QLabel { background: #3a4a5a; border: 2px %1 #6a7a8a; color: white; padding: 2px 8px; }")
                    .arg(pressed ? "inset" : "outset"));
}

void CommandPanel::mousePressEvent(QMouseEvent*) { Look(true); }

void CommandPanel::mouseReleaseEvent(QMouseEvent*) {
  Look(false);
  if (click_) click_();
}

}  // namespace pel
