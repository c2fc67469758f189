// Key codes as the program compares them: the Windows virtual-key codes of a
// US keyboard layout. Qt key events are turned into these codes in one place
// (app/ui/key_translate.h); everything else works with the numbers below.
#pragma once

namespace pel {

namespace vk {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kPause = 19;
inline constexpr int kCapsLock = 20;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int k0 = 48;  // digits 48-57
inline constexpr int kA = 65;  // letters 65-90
inline constexpr int kZ = 90;
inline constexpr int kNumpad0 = 96;  // numeric-pad digits 96-105
inline constexpr int kMultiply = 106;
inline constexpr int kAdd = 107;
inline constexpr int kSubtract = 109;
inline constexpr int kDecimal = 110;
inline constexpr int kDivide = 111;
inline constexpr int kF1 = 112;  // F1-F24: 112-135
inline constexpr int kF2 = 113;
inline constexpr int kF3 = 114;
inline constexpr int kF4 = 115;
inline constexpr int kF5 = 116;
inline constexpr int kF6 = 117;
inline constexpr int kF7 = 118;
inline constexpr int kF8 = 119;
inline constexpr int kF9 = 120;
inline constexpr int kF10 = 121;
inline constexpr int kNumLock = 144;
inline constexpr int kScrollLock = 145;
inline constexpr int kSemicolon = 186;  // ; :
inline constexpr int kEquals = 187;     // = +
inline constexpr int kComma = 188;      // , <
inline constexpr int kMinus = 189;      // - _
inline constexpr int kPeriod = 190;     // . >
inline constexpr int kSlash = 191;      // / ?
inline constexpr int kBackquote = 192;  // ` ~ (left of 1)
inline constexpr int kOpenBracket = 219;
inline constexpr int kBackslash = 220;
inline constexpr int kCloseBracket = 221;
inline constexpr int kQuote = 222;  // ' "
}  // namespace vk

// Shift state bits of a key event.
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

// The character a Ctrl shortcut compares, lower case: 'a'-'z' for the letter
// keys, '.' for Delete (the character of its key code, the libraries' Delete
// shortcut), 0 for every other key (a function or numeric-pad key held with
// Ctrl is no shortcut).
inline char ShortcutCharacter(int key) {
  if (key >= vk::kA && key <= vk::kZ) return static_cast<char>('a' + (key - vk::kA));
  if (key == vk::kDelete) return '.';
  return 0;
}

}  // namespace pel
