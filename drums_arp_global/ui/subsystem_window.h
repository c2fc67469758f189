// The small tool windows of the drum kit, pattern and global subsystem: a
// top-level window owned by the main window, known to the window registry,
// closed by Esc, passing its other keys to the shared key handling.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/window_registry.h"

class QLabel;

namespace pel {

class Application;
class ValueLabel;
class ValueSlider;

class SubsystemWindow : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  SubsystemWindow(Application& app, WindowId id, QWidget* owner);
  ~SubsystemWindow() override;

  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override;

  Application& App() { return app_; }

 protected:
  // Esc closes; every other key goes to the shared key handling (notes, and
  // HandleGlobalShortcut with window number 0 for keys with a modifier).
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A key the window takes itself (true: handled).
  std::function<bool(int key, int shift)> OwnKey;

  Application& app_;
  WindowId id_;
};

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
