/*
 * Decides where a window's key events go. A key down with a modifier is treated as a shortcut and
 * may open a window or reach a window's MenuShort; one without goes to the virtual keyboard's
 * handler, if set.
 */
#include "app/key_routing.h"

#include "app/key_codes.h"

namespace pel {

bool WindowOfShortcutNumber(int number, WindowId* id) {
  WindowId w = WindowId::kCount;
  switch (number) {
    case kShortcutMain: w = WindowId::Qmain; break;
    case kShortcutBanksCmb: w = WindowId::BANKS_Cmb; break;
    case kShortcutBanksPrg: w = WindowId::BANKS_Prg; break;
    case kShortcutBanksSeq: w = WindowId::BANKS_Seq; break;
    case kShortcutCubDrmMap: w = WindowId::CubDrmMap; break;
    case kShortcutGene: w = WindowId::GENE; break;
    case kShortcutLibCmb: w = WindowId::Lib_CMB; break;
    case kShortcutLibPrg: w = WindowId::Lib_PRG; break;
    case kShortcutLibMoss: w = WindowId::Lib_MOSS; break;
    case kShortcutPhanCmb: w = WindowId::Phan_CMB; break;
    case kShortcutPhanMoss: w = WindowId::Phan_MOSS; break;
    case kShortcutPhanPrg: w = WindowId::Phan_PRG; break;
    case kShortcutPhanArp: w = WindowId::PhanArp; break;
    case kShortcutPhanDrm: w = WindowId::PhanDrm; break;
    case kShortcutPhanFx: w = WindowId::PhanFX; break;
    case kShortcutSnap: w = WindowId::SNAP; break;
    case kShortcutTriLoad: w = WindowId::Tri_Load; break;
    case kShortcutCntPcg: w = WindowId::Cnt_PCG; break;
    default: return false;
  }
  // `id` is written only on success, and a null pointer just asks whether the number has a window.
  if (id) *id = w;
  return true;
}

void KeyRouter::KeyDown(int window, int& key, int shift, ManagedWindow* sender) {
  if (shift & (kShiftBit | kCtrlBit | kAltBit)) {
    HandleGlobalShortcut(window, key, shift, sender);
  } else if (PcKeyDown) {
    PcKeyDown(key);
  }
}

void KeyRouter::KeyUp(int key) {
  // Shift state is not looked at here, so a note key still gets its release when a modifier went
  // down after it.
  if (PcKeyUp) PcKeyUp(key);
}

void KeyRouter::HandleGlobalShortcut(int window, int key, int shift, ManagedWindow* sender) {
  if (key >= vk::kF1 && key <= vk::kF10) {
    // Compared for equality, not by bit: Shift+Ctrl+F6 opens neither window.
    if (shift == kShiftBit) OpenJoystickKey(key);
    if (shift == kCtrlBit) OpenContinuousControlsKey(key);
  }
  if (shift != kCtrlBit) return;
  const char c = ShortcutCharacter(key);
  if (c == 0) return;
  // No return follows, so Ctrl+G also goes on to the window's own MenuShort.
  if (c == 'g') windows_.Show(WindowId::A_Cnt_Glb);
  // This number has no WindowId in WindowOfShortcutNumber, so the key goes straight to the sender;
  // without a sender it is dropped.
  if (window == kShortcutEffect) {
    if (sender) sender->MenuShort(key);
    return;
  }
  WindowId id;
  if (WindowOfShortcutNumber(window, &id)) windows_.MenuShort(id, key);
}

void KeyRouter::OpenJoystickKey(int key) {
  if (key == vk::kF6) windows_.Show(WindowId::jsk);
}

void KeyRouter::OpenContinuousControlsKey(int key) {
  if (key == vk::kF6) windows_.ShowOnTop(WindowId::CntCnt);
}

}  // namespace pel
