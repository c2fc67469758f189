// Program-wide state of the performance tools, kept for the run.
#pragma once

#include <array>

namespace pel {

struct ToolState {
  // The controller mixer's values: [controller of the list][channel 0-15].
  std::array<std::array<int, 16>, 7> MixerValues{};
  // The joystick window is loaded (hidden or shown): the external keyboard's
  // level goes to its meter.
  bool JoystickWindowOpen = false;
};

}  // namespace pel
