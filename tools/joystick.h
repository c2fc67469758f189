// The joystick window's logic: the pad, a PC joystick behind a small device
// interface, the four sliders and the controller name list "joycnt.ini".
// Every message goes out on the play channel through `Send` (which sends
// nothing while the program is off-line).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pel {

struct AppState;
class Timer;

// The joystick device's travel, in its own units.
struct JoystickRange {
  int XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

// A PC joystick: switched on and off, with its range and three
// notifications (button numbers from 1).
class JoystickDevice {
 public:
  virtual ~JoystickDevice() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual JoystickRange Range() const = 0;
  std::function<void(int button)> ButtonPressed;
  std::function<void(int button)> ButtonReleased;
  std::function<void(int x, int y)> Moved;
};

// A device that is not there: never reports, range 0.
class NoJoystick : public JoystickDevice {
 public:
  void SetEnabled(bool on) override { on_ = on; }
  bool Enabled() const override { return on_; }
  JoystickRange Range() const override { return {}; }

 private:
  bool on_ = false;
};

// The first Linux joystick (/dev/input/js0), read without blocking on every
// tick of a timer while enabled. Axis 0 and 1 are x and y, shifted to
// 0..65534; button n reports as n + 1.
std::unique_ptr<JoystickDevice> MakeLinuxJoystick(std::unique_ptr<Timer> timer,
                                                  std::string device = "/dev/input/js0");

inline constexpr const char* kJoystickListFile = "joycnt.ini";

// The built-in controller entries 0-99 ("0:Bank Change" .. "99: CC").
const std::vector<std::string>& BuiltInJoystickControllers();
// The list of controllers 0-127: the built-in entries, "n: CC" from 100 on,
// and the names of folder/"joycnt.ini": a line "n:name" with n 0-127 renames
// controller n. A missing or empty file is written with the built-in entries;
// one that cannot be read (far too large, not a regular file) is left alone.
std::vector<std::string> LoadJoystickControllerList(const std::filesystem::path& folder);

// Pad mouse buttons.
enum JoystickPadButtons : int { kPadLeft = 1, kPadRight = 2 };

class JoystickControls {
 public:
  using SendFn = std::function<void(int status, int data1, int data2)>;
  JoystickControls(AppState& state, SendFn send) : state_(state), send_(std::move(send)) {}

  // Load of the window: the controller list, the steps of the device, the
  // assignments 7 and 10.
  void Load(const std::filesystem::path& folder, const JoystickRange& range);
  void MeasureSteps(const JoystickRange& range);

  std::vector<std::string> Controllers;  // 128 entries
  int HorizontalValue = 0, VerticalValue = 0;
  int JoystickButtonHeld = 0;
  int JoystickXStep = 1, JoystickYStep = 1;
  bool AutoResetOn = true;  // the button reads "JS Auto Reset"
  std::string StatA, StatB;
  // Cross-hair ends in pad units; nullopt = at rest.
  std::optional<std::pair<double, double>> HorizontalEnd, VerticalEnd;
  // Slider positions the window shows.
  int AfterTouch = 0, PitchBend = 64;

  std::string XCaption() const;  // " RM: " and the entry of the X controller
  std::string YCaption() const;  // " LM: " ..
  std::string AutoResetCaption() const { return AutoResetOn ? "JS Auto Reset" : "JS Auto R Off"; }
  void AssignX(int controller);
  void AssignY(int controller);
  void ToggleAutoReset();

  // The pad, in its own units (0-127 across, 0-127 down).
  void PadMove(double x, double y, int buttons);
  void PadRelease(int buttons);

  // The device.
  void DeviceButtonPressed(int button);
  void DeviceMoved(int x, int y, const JoystickRange& range);
  void DeviceButtonReleased();

  // The sliders and value labels.
  void SliderXChanged(int v);
  void SliderYChanged(int v);
  void ClearX();  // the value label under the X slider
  void ClearY();
  void AfterTouchChanged(int v);
  void AfterTouchReleased();
  void PitchBendChanged(int v);
  void PitchBendReleased();

 private:
  void SendX(int v);
  void SendY(int v);
  void ShowValues();
  int Channel() const;
  AppState& state_;
  SendFn send_;
};

}  // namespace pel
