// Switching the editor between the instrument's modes: hides the windows of
// the mode left, tells the instrument (4Eh) unless the change came from it,
// shows the new mode's window and sets the main window's toolbar and Mode menu.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/window_registry.h"

namespace pel {

// Toolbar and Mode menu of a mode.
struct ModeTools {
  std::string PressedButton;          // "PRGmode", "CMBmode" or "SEQmode"
  std::array<std::string, 5> Tips;    // tooltips of Open, Save, GETdump, SENDdump, Write
  int CheckedMenuEntry = 0;           // 0 "&PROGRAM", 1 "&COMBINATION", 2 "&SEQUENCER"
  bool operator==(const ModeTools&) const = default;
};

// The tools of a mode, or nothing for a mode outside the five editor modes.
std::optional<ModeTools> ToolsForMode(const ModeNumbers& modes, int mode);

// A window of a mode; `close` when it is closed rather than hidden.
struct ModeWindow {
  WindowId id;
  bool close = false;
};
// The windows that belong to a mode, in the order they are hidden.
std::vector<ModeWindow> WindowsOfMode(const ModeNumbers& modes, int mode);

class ModeSwitcher {
 public:
  ModeSwitcher(AppState& state, WindowRegistry& windows) : state_(state), windows_(windows) {}

  // Sends the mode change (4Eh) to the instrument; the MIDI senders plug in.
  std::function<void(int mode)> SendModeChange;
  // Sets the toolbar and the Mode menu; the main window plugs in.
  std::function<void(const ModeTools&)> ShowTools;
  // The editor leaves its mode for another (before anything else changes);
  // the act waiting for the instrument plugs in and ends.
  std::function<void()> ModeChanged;

  void SetMode(int mode);
  // Hides (or closes) the open windows of one mode; other values hide nothing.
  void HideModeWindows(int mode);
  // The Mode menu, the mode buttons and F3-F5: 0 program, 1 combination,
  // 2 sequencer. A choice of the mode already current only shows the mode's
  // window and brings it to the front.
  void SelectMode(int choice);

 private:
  const ModeNumbers& modes() const { return state_.Profile.Modes; }
  // Me_show of a bank window; without the window, the mode is set directly.
  void ShowBankWindow(WindowId id, int mode);
  void ShowCurrentModeWindow(WindowId id);

  AppState& state_;
  WindowRegistry& windows_;
};

}  // namespace pel
