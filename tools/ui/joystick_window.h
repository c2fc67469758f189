// The joystick window: a pad, a PC joystick and four sliders that send two
// assignable controllers, after touch and pitch bend on the play channel,
// and a meter of the external keyboard's last value.
#pragma once

#include <functional>
#include <memory>

#include "tools/joystick.h"
#include "tools/ui/tool_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace pel {

class Application;

class ValueSlider;
class ValueLabel;

// The pad: 0-127 across and down whatever its size, with its cross-hair.
class JoystickPad : public QWidget {
  Q_OBJECT
 public:
  explicit JoystickPad(JoystickControls& c, QWidget* parent);
  QPointF ToUnits(QPointF pixel) const;
  QPointF ToPixels(QPointF units) const;

 signals:
  void Changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Buttons(Qt::MouseButtons b) const;
  JoystickControls& c_;
};

class jsk : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  using DeviceFactory = std::function<std::unique_ptr<JoystickDevice>()>;
  jsk(Application& app, QWidget* owner, DeviceFactory devices = {});
  ~jsk() override;

  JoystickControls& Controls() { return c_; }
  JoystickDevice& Device() { return *device_; }
  void Refresh();
  void ShowLevel(int value);

  JoystickPad* Picture1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLabel* conh = nullptr;
  QLabel* conv = nullptr;
  QComboBox* con = nullptr;
  QComboBox* chan = nullptr;
  QPushButton* coma = nullptr;
  QPushButton* cex = nullptr;
  ValueSlider* vsbb = nullptr;
  ValueSlider* vsaa = nullptr;
  ValueSlider* vsaf = nullptr;
  ValueSlider* vsph = nullptr;
  ValueLabel* svb = nullptr;
  ValueLabel* sva = nullptr;
  QProgressBar* um = nullptr;
  QLabel* StatA = nullptr;
  QLabel* StatB = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowController(QLabel* panel);
  void Send(int status, int data1, int data2);
  void SetSliderQuietly(ValueSlider* s, int v);
  JoystickControls c_;
  std::unique_ptr<JoystickDevice> device_;
  bool suppressAssign_ = false;
  bool syncing_ = false;
  QLabel* listFor_ = nullptr;
};

}  // namespace pel
