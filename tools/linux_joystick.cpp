/*
 * Reads a Linux joystick device through the kernel's js_event interface and passes its buttons and
 * axes on as JoystickDevice notifications. Enabling opens the device and starts the timer, whose
 * ticks run Poll; disabling or destroying the object stops the timer and closes the descriptor.
 */
#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include "app/timer.h"
#include "tools/joystick.h"

namespace pel {
namespace {

class LinuxJoystick : public JoystickDevice {
 public:
  LinuxJoystick(std::unique_ptr<Timer> timer, std::string device) : timer_(std::move(timer)), device_(std::move(device)) {
    if (timer_) timer_->OnTick = [this] { Poll(); };
  }
  ~LinuxJoystick() override { Close(); }

  void SetEnabled(bool on) override {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) {
      // Non-blocking mode lets Poll's read fail at once when no event waits, instead of stalling
      // the tick. If the open fails, fd_ is negative and Poll does nothing; another try needs a
      // switch off and on.
      fd_ = ::open(device_.c_str(), O_RDONLY | O_NONBLOCK);
      if (timer_) timer_->Start(10);
    } else {
      Close();
    }
  }
  bool Enabled() const override { return enabled_; }
  JoystickRange Range() const override { return {0, 65534, 0, 65534}; }

 private:
  void Close() {
    if (timer_) timer_->Stop();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void Poll() {
    if (fd_ < 0) return;
    js_event e{};
    while (::read(fd_, &e, sizeof e) == static_cast<ssize_t>(sizeof e)) {
      // The driver reports the initial state of buttons and axes as events with this flag;
      // skipping them keeps switching on from looking like user input.
      if (e.type & JS_EVENT_INIT) continue;
      if (e.type & JS_EVENT_BUTTON) {
        if (e.value && ButtonPressed) ButtonPressed(e.number + 1);
        if (!e.value && ButtonReleased) ButtonReleased(e.number + 1);
      } else if (e.type & JS_EVENT_AXIS) {
        if (e.number == 0) x_ = e.value + 32767;
        else if (e.number == 1) y_ = e.value + 32767;
        else continue;
        // An event carries one axis, so the last value of the other is kept in x_ or y_, both
        // starting at the centre, 32767.
        if (Moved) Moved(x_, y_);
      }
    }
  }

  std::unique_ptr<Timer> timer_;
  std::string device_;
  bool enabled_ = false;
  int fd_ = -1;
  int x_ = 32767, y_ = 32767;
};

}  // namespace

std::unique_ptr<JoystickDevice> MakeLinuxJoystick(std::unique_ptr<Timer> timer, std::string device) {
  return std::make_unique<LinuxJoystick>(std::move(timer), std::move(device));
}

}  // namespace pel
