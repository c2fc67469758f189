// Program-wide arpeggiator, pattern and window state shared by the pattern
// windows, the arpeggiator, EQ and valve windows and the editor pages.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

namespace pel {

class Application;

// The Global Settings window's two category menus lent to other windows: a
// window sets the menu's tag ("l" libraries, "p" phantom banks, "m" and "moss"
// the MOSS library and phantom banks) and pops it up; the chosen category goes
// to the handler registered for that tag. With no tag (the program and
// combination windows' category panels) it is written into the edit buffer.
class CategoryMenus {
 public:
  std::map<std::string, std::function<void(int)>> ProgramTargets;  // PrgCat
  std::map<std::string, std::function<void(int)>> CombiTargets;    // CmbCat
  // The program and combination windows' category panels.
  std::function<void(int)> ShowProgramCategory;
  std::function<void(int)> ShowCombiCategory;
  std::string ProgramTag, CombiTag;

  // A category chosen from PrgCat (combi false) or CmbCat; clears the tag.
  void Choose(Application& app, bool combi, int n);
};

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
