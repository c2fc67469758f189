// How every window passes its key events on: key down with Shift, Ctrl or Alt
// to HandleGlobalShortcut with the window's number, other key downs to the
// virtual keyboard, key up to the virtual keyboard.
#pragma once

#include <functional>

#include "app/window_registry.h"

namespace pel {

// Window numbers of HandleGlobalShortcut: the window whose MENUSHORT gets the
// Ctrl keys. Windows without one pass kNoShortcutWindow.
enum ShortcutWindow : int {
  kNoShortcutWindow = 0,
  kShortcutMain = 1,
  kShortcutBanksCmb = 2,
  kShortcutBanksPrg = 3,
  kShortcutBanksSeq = 4,
  kShortcutCubDrmMap = 10,
  kShortcutGene = 11,
  kShortcutLibCmb = 12,
  kShortcutLibPrg = 13,
  kShortcutLibMoss = 14,
  kShortcutPhanCmb = 15,
  kShortcutPhanMoss = 16,
  kShortcutPhanPrg = 17,
  kShortcutPhanArp = 18,
  kShortcutPhanDrm = 19,
  kShortcutPhanFx = 20,
  kShortcutSnap = 21,
  kShortcutEffect = 22,  // the effect window that received the key
  kShortcutTriLoad = 23,  // Bank Manager: Ctrl+O, Ctrl+S
  kShortcutCntPcg = 24,   // PCG Manager: Ctrl+O, Ctrl+S
};

// The window of a shortcut window number; false for a number without one.
bool WindowOfShortcutNumber(int number, WindowId* id);

class KeyRouter {
 public:
  explicit KeyRouter(WindowRegistry& windows) : windows_(windows) {}

  // The virtual keyboard's handlers (HandlePcKeyDown takes the key by
  // reference and sets it to 0 when it consumed it).
  std::function<void(int& key)> PcKeyDown;
  std::function<void(int key)> PcKeyUp;

  // A key pressed in a window with this shortcut number. `sender` is the
  // window itself (the effect windows' own shortcuts need it).
  void KeyDown(int window, int& key, int shift, ManagedWindow* sender = nullptr);
  void KeyUp(int key);

  void HandleGlobalShortcut(int window, int key, int shift, ManagedWindow* sender = nullptr);
  // F6 only: the joystick window, shown normally.
  void OpenJoystickKey(int key);
  // F6 only: the continuous controls window, kept on top.
  void OpenContinuousControlsKey(int key);

 private:
  WindowRegistry& windows_;
};

}  // namespace pel
