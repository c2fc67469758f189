// The controls the drum kit, pattern and global windows are built from:
// captions, sliders with their value labels, lamps, command panels, and the
// windows' background style.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace pel {

class ValueLabel;
class ValueSlider;

// A value label and its slider: a click on the label cycles the slider.
void CycleOnClick(ValueLabel* label, ValueSlider* slider);
// A caption label in the windows' style.
QLabel* Caption(const QString& text, QWidget* parent);
// A slider with its range and index, and a value label.
ValueSlider* MakeSlider(Qt::Orientation o, int min, int max, QWidget* parent, int index = -1);
ValueLabel* MakeValue(QWidget* parent, int index = -1, int width = 80);
// The off/on pictures of a lamp whose off picture has id `offId`.
std::vector<QPixmap> LampPictures(int offId);
// The program's bytes as a Qt text (Latin-1), and back.
QString QLatin(const std::string& s);
std::string Latin(const QString& s);
// The windows' background style (object name "toolwindow").
extern const char* const kToolWindowStyle;

// A raised panel that acts as a button: pressed look while the mouse is
// down, its action on release.
class CommandPanel : public QLabel {
 public:
  CommandPanel(const QString& text, QWidget* parent, std::function<void()> click);
  void SetClick(std::function<void()> click) { click_ = std::move(click); }

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  void Look(bool pressed);
  std::function<void()> click_;
};

}  // namespace pel
