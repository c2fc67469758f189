// Program-wide arpeggiator, pattern and window state shared by the pattern
// windows, the arpeggiator, EQ and valve windows and the editor pages.
#pragma once

#include <array>

#include "app/bytes.h"
#include "drums_arp_global/arp_eq_valve.h"

namespace pel {

struct ArpeggiatorState {
  // 0 arpeggiator A, 1 B: set by the combination and song editors before they
  // open the arpeggiator window; carried in every pattern parameter change.
  int CurrentArpeggiator = 0;
  // (The run switches and the A/B switch lamps live with the combination's
  // display state, the program column with the program's.)

  bool ArpWindowVisible = false;
  bool EqWindowVisible = false;
  bool PatternEditWindowOpen = false;
  bool PatternEditWindowVisible = false;
  bool PatternToneMapVisible = false;
  bool GlobalSettingsWindowOpen = false;

  // The category menus of the Global Settings window, lent to other windows.
  CategoryMenus Categories;
  // The valve window's copy of the eleven valve values.
  std::array<int, 11> ValveCopyBuffer{};
};

}  // namespace pel
