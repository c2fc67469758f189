// Program-wide arpeggiator, pattern and window state shared by the pattern
// windows, the arpeggiator, EQ and valve windows and the editor pages.
#pragma once

#include <array>

#include "app/bytes.h"

namespace pel {

struct ArpeggiatorState {
  // 0 arpeggiator A, 1 B: set by the combination and song editors before they
  // open the arpeggiator window; carried in every pattern parameter change.
  int CurrentArpeggiator = 0;
  // Run switches of the combination or song set-up: [1] run A, [2] run B.
  std::array<int, 3> CombiArpSwitches{};
  // Switch lamps 6-9 of the arpeggiator window by column: [p][1] A, [p][2] B
  // (the program column lives with the program's own switch states).
  std::array<std::array<int, 3>, 14> ArpSwitchStates{};

  bool ArpWindowVisible = false;
  bool EqWindowVisible = false;
  bool PatternEditWindowOpen = false;
  bool PatternEditWindowVisible = false;
  bool PatternToneMapVisible = false;
  bool GlobalSettingsWindowOpen = false;

  // Copy buffers of the pattern commands and the valve window.
  Bytes PatternCopyBuffer;
  Bytes PatternCopyName;
  bool PatternCopyBufferFilled = false;
  std::array<int, 11> ValveCopyBuffer{};
};

}  // namespace pel
