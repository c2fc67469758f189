/*
 * Turns pad moves, joystick device events and slider changes into MIDI channel messages, and
 * builds the list of controller names behind the captions. Pad and device input follow one path:
 * they set HorizontalValue and VerticalValue, the cross-hair ends and StatA, then send through
 * SendX and SendY, which look up the assigned controller and the play channel at the moment of
 * sending. Load comes first, since it measures the steps that DeviceMoved divides by and fills the
 * names that the captions index.
 */
#include "tools/joystick.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include "app/app_state.h"
#include "app/file_io.h"
#include "app/timer.h"

namespace pel {
namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }
int Clamp127(int v) { return std::clamp(v, 0, 127); }

// "n:name" with n 0-127, or -1.
int ControllerOfLine(const std::string& line) {
  std::size_t i = 0;
  int n = 0;
  while (i < line.size() && i < 3 && std::isdigit(static_cast<unsigned char>(line[i]))) n = 10 * n + (line[i++] - '0');
  // The digit loop stops after three, so n cannot pass 999 before this test. "7:Volume" gives 7;
  // ":x" and "128:x" give -1, and so does "1234:x", whose fourth character is not the colon.
  if (i == 0 || i >= line.size() || line[i] != ':' || n > 127) return -1;
  return n;
}

}  // namespace

const std::vector<std::string>& BuiltInJoystickControllers() {
  static const std::vector<std::string> list = {
#include "tools/data/joystick_controllers.inc"
  };
  return list;
}

std::vector<std::string> LoadJoystickControllerList(const std::filesystem::path& folder) {
  std::vector<std::string> list = BuiltInJoystickControllers();
  // Filling up to 128 entries gives each number ControllerOfLine accepts a slot, so the assignment
  // by index below stays in range.
  for (int n = static_cast<int>(list.size()); n < 128; ++n) list.push_back(std::to_string(n) + ": CC");
  const auto path = folder / kJoystickListFile;
  Bytes data;
  // A file far larger than any list, or one that is there but cannot be read
  // (not a regular file: a FIFO is not waited on), is not the user's list to
  // replace: the built-in names serve and the file stays.
  const CappedRead read = ReadFileUpTo(path, data, kTextFileCap);
  if (read == CappedRead::TooLarge) return list;
  std::error_code ec;
  if (read == CappedRead::Failed && std::filesystem::exists(std::filesystem::status(path, ec))) return list;
  // No data at this point means a missing file or an empty one; both are filled with the built-in
  // entries.
  if (data.empty()) {
    std::string text;
    for (const std::string& e : BuiltInJoystickControllers()) text += e + "\r\n";
    WriteWholeFile(path, text);
    return list;
  }
  // Only the first 2000 bytes count. A line cut by this limit has lost its '\r', so the loop below
  // passes over it and the default name stays.
  data.resize(std::min<std::size_t>(data.size(), 2000));
  std::size_t start = 0;
  // A line counts once a '\r' ends it, and a '\n' right after is skipped. When two lines name the
  // same controller, the later one wins.
  for (std::size_t cr = data.find('\r'); cr != std::string::npos; cr = data.find('\r', start)) {
    const std::string line = data.substr(start, cr - start);
    start = cr + 1;
    if (start < data.size() && data[start] == '\n') ++start;
    const int n = ControllerOfLine(line);
    if (n >= 0) list[static_cast<std::size_t>(n)] = line;
  }
  return list;
}

int JoystickControls::Channel() const { return state_.Config.PlayChannel; }

void JoystickControls::Load(const std::filesystem::path& folder, const JoystickRange& range) {
  MeasureSteps(range);
  Controllers = LoadJoystickControllerList(folder);
  AutoResetOn = true;
  HorizontalEnd.reset();
  VerticalEnd.reset();
  AssignX(7);
  AssignY(10);
}

void JoystickControls::MeasureSteps(const JoystickRange& r) {
  // A travel of 0 to 65534 gives 65534 / 127 = 516 units per step. The lower limit of 1 keeps
  // DeviceMoved from dividing by zero when the range is 0, as with NoJoystick.
  JoystickXStep = std::max(1, (r.XMax - r.XMin) / 127);
  JoystickYStep = std::max(1, (r.YMax - r.YMin) / 127);
}

std::string JoystickControls::XCaption() const {
  const int n = state_.Config.JoystickXController;
  // The bounds test also covers Controllers while it is still empty, before Load; the caption is
  // then the bare prefix.
  return " RM: " + (n >= 0 && n < static_cast<int>(Controllers.size()) ? Controllers[n] : std::string());
}

std::string JoystickControls::YCaption() const {
  const int n = state_.Config.JoystickYController;
  return " LM: " + (n >= 0 && n < static_cast<int>(Controllers.size()) ? Controllers[n] : std::string());
}

void JoystickControls::AssignX(int controller) {
  // A number outside 0-127 leaves the former assignment in place.
  if (controller >= 0 && controller <= 127) state_.Config.JoystickXController = controller;
}

void JoystickControls::AssignY(int controller) {
  if (controller >= 0 && controller <= 127) state_.Config.JoystickYController = controller;
}

void JoystickControls::ToggleAutoReset() {
  AutoResetOn = !AutoResetOn;
  // The setting is held twice, here inverted: PadRelease reads the Config value and
  // DeviceButtonReleased reads AutoResetOn, so both have to change together.
  state_.Config.JoystickAutoResetOff = AutoResetOn ? 0 : 1;
}

void JoystickControls::SendX(int v) {
  // 0xB0 is the control change status, with the channel 0-15 in its low four bits. Clamping keeps
  // the value a valid 7-bit data byte.
  if (send_) send_(0xB0 + Channel(), state_.Config.JoystickXController, Clamp127(v));
}

void JoystickControls::SendY(int v) {
  if (send_) send_(0xB0 + Channel(), state_.Config.JoystickYController, Clamp127(v));
}

void JoystickControls::ShowValues() { StatA = std::to_string(VerticalValue) + "/" + std::to_string(HorizontalValue); }

void JoystickControls::PadMove(double x, double y, int buttons) {
  // Positions on or beyond the edge are ignored, so a drag that leaves the pad keeps the last
  // values inside it.
  if (!(x > 0 && x < 127 && y > 0 && y < 127)) return;
  switch (buttons) {
    case kPadLeft | kPadRight:
      HorizontalEnd = {{x, y}};
      VerticalEnd = {{x, y}};
      // Pad y grows downwards while the value grows upwards: y = 27 gives 100.
      VerticalValue = Round(127 - y);
      HorizontalValue = Round(x);
      ShowValues();
      SendX(HorizontalValue);
      SendY(VerticalValue);
      break;
    case kPadLeft:
      VerticalEnd = {{x, y}};
      VerticalValue = Round(127 - y);
      ShowValues();
      SendY(VerticalValue);
      break;
    case kPadRight:
      HorizontalEnd = {{x, y}};
      HorizontalValue = Round(x);
      ShowValues();
      SendX(HorizontalValue);
      break;
    default: break;
  }
}

void JoystickControls::PadRelease(int buttons) {
  if (state_.Config.JoystickAutoResetOff == 1) return;
  StatA = "0/0";
  switch (buttons) {
    case kPadLeft | kPadRight:
      HorizontalEnd.reset();
      VerticalEnd.reset();
      SendX(0);
      SendY(0);
      break;
    case kPadLeft:
      VerticalValue = 0;
      VerticalEnd.reset();
      // Only the released axis drops to 0; the status line keeps the last value of the other one.
      StatA = "0/" + std::to_string(HorizontalValue);
      SendY(0);
      break;
    case kPadRight:
      HorizontalValue = 0;
      HorizontalEnd.reset();
      SendX(0);
      StatA = std::to_string(VerticalValue) + "/0";
      break;
    default: break;
  }
}

void JoystickControls::DeviceButtonPressed(int button) { JoystickButtonHeld = button; }

void JoystickControls::DeviceMoved(int x, int y, const JoystickRange& r) {
  if (JoystickButtonHeld == 1) {
    // Button 1 maps the whole travel to 0-127: with a step of 516, x = 65534 gives 127 and x =
    // 32767 gives 63.
    HorizontalValue = Clamp127(x / JoystickXStep);
    VerticalValue = Clamp127((r.YMax - y) / JoystickYStep);
  } else if (JoystickButtonHeld == 2) {
    const int halfX = r.XMax / 2, halfY = r.YMax / 2;
    // Button 2 spreads the upper right quarter over the full 0-127 for finer control; elsewhere
    // nothing is sent. With a range of 65534 the half step is 258, so x = 45667 gives (45667 -
    // 32767) / 258 = 50.
    if (!(x > halfX && y < halfY)) return;
    HorizontalValue = Clamp127((x - halfX) / std::max(1, JoystickXStep / 2));
    VerticalValue = Clamp127(((r.YMax - y) - halfY) / std::max(1, JoystickYStep / 2));
  } else {
    return;
  }
  // The cross-hair is in pad units, with y downwards, so the vertical value is turned back.
  HorizontalEnd = {{HorizontalValue, 127 - VerticalValue}};
  VerticalEnd = HorizontalEnd;
  ShowValues();
  SendX(HorizontalValue);
  SendY(VerticalValue);
}

void JoystickControls::DeviceButtonReleased() {
  JoystickButtonHeld = 0;
  if (!AutoResetOn) return;
  StatA = "0/0";
  HorizontalEnd.reset();
  VerticalEnd.reset();
  SendX(0);
  SendY(0);
}

void JoystickControls::SliderXChanged(int v) {
  SendX(v);
}

void JoystickControls::SliderYChanged(int v) {
  SendY(v);
}

void JoystickControls::ClearX() {
  SendX(0);
}

void JoystickControls::ClearY() {
  SendY(0);
}

void JoystickControls::AfterTouchChanged(int v) {
  AfterTouch = v;
  // Channel pressure carries a single data byte; the second argument is just a filler 0.
  if (send_) send_(0xD0 + Channel(), Clamp127(v), 0);
  StatA = std::to_string(v);
}

void JoystickControls::AfterTouchReleased() {
  StatB.clear();
  StatA.clear();
  if (send_) send_(0xD0 + Channel(), 0, 0);
  AfterTouch = 0;
}

void JoystickControls::PitchBendChanged(int v) {
  PitchBend = v;
  // The slider value is the high 7 bits of the 14-bit bend and the low 7 bits stay 0.
  if (send_) send_(0xE0 + Channel(), 0, Clamp127(v));
  StatA = std::to_string(v);
}

void JoystickControls::PitchBendReleased() {
  StatB.clear();
  // High byte 64 with low byte 0 is 64 * 128 = 8192, the centre of the bend range, so releasing
  // the slider returns the pitch to normal.
  if (send_) send_(0xE0 + Channel(), 0, 64);
  PitchBend = 64;
  StatA.clear();
}

}  // namespace pel
