/*
 * Turns Qt key codes into Windows virtual-key codes through range tests and two switches, and
 * packs Qt modifiers into the program's shift bits. The event overload only unpacks the key and
 * its keypad flag for the two-argument one, so both give the same answer. No state is kept. A
 * result of 0 is the one sign that a key has no code, and the key event filter then passes nothing
 * on to the key router.
 */
#include "app/ui/key_translate.h"

#include <QKeyEvent>

#include "app/key_codes.h"

namespace pel {

// The keypad is tested first because the same Qt key means something else off it: Key_Asterisk
// gives kMultiply with keypad set, but k0 + 8 (a shifted 8) without.
int WindowsKeyCode(int k, bool keypad) {
  if (keypad) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::kNumpad0 + (k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Asterisk: return vk::kMultiply;
      case Qt::Key_Plus: return vk::kAdd;
      case Qt::Key_Minus: return vk::kSubtract;
      case Qt::Key_Period:
      case Qt::Key_Comma: return vk::kDecimal;  // the decimal key of some layouts gives a comma
      case Qt::Key_Slash: return vk::kDivide;
      case Qt::Key_Enter: return vk::kReturn;
      default: break;  // keypad navigation keys (Num Lock off) as the plain keys
    }
  }
  // Qt reports a letter by the same code whether or not Shift is held, so no lower-case range is
  // needed; Key_C gives kA + 2.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return vk::kA + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return vk::k0 + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::kF1 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return vk::kBackspace;
    // Qt reports Shift+Tab as Key_Backtab; both are the same physical key, and the Shift itself is
    // told by ShiftStateOf.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::kReturn;
    case Qt::Key_Shift: return vk::kShift;
    case Qt::Key_Control: return vk::kControl;
    case Qt::Key_Alt: return vk::kAlt;
    case Qt::Key_Pause: return vk::kPause;
    case Qt::Key_CapsLock: return vk::kCapsLock;
    case Qt::Key_Escape: return vk::kEscape;
    case Qt::Key_Space: return vk::kSpace;
    case Qt::Key_PageUp: return vk::kPageUp;
    case Qt::Key_PageDown: return vk::kPageDown;
    case Qt::Key_End: return vk::kEnd;
    case Qt::Key_Home: return vk::kHome;
    case Qt::Key_Left: return vk::kLeft;
    case Qt::Key_Up: return vk::kUp;
    case Qt::Key_Right: return vk::kRight;
    case Qt::Key_Down: return vk::kDown;
    case Qt::Key_Insert: return vk::kInsert;
    case Qt::Key_Delete: return vk::kDelete;
    case Qt::Key_NumLock: return vk::kNumLock;
    case Qt::Key_ScrollLock: return vk::kScrollLock;
    // Punctuation by its place on a US keyboard, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vk::kSemicolon;
    case Qt::Key_Equal:
    // Only the main keyboard's plus gets here, as the keypad's has already returned kAdd.
    case Qt::Key_Plus: return vk::kEquals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return vk::kComma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return vk::kMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return vk::kPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question: return vk::kSlash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Dead_Grave: return vk::kBackquote;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vk::kOpenBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vk::kBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vk::kCloseBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vk::kQuote;
    // Shifted digits of a US keyboard.
    case Qt::Key_Exclam: return vk::k0 + 1;
    case Qt::Key_At: return vk::k0 + 2;
    case Qt::Key_NumberSign: return vk::k0 + 3;
    case Qt::Key_Dollar: return vk::k0 + 4;
    case Qt::Key_Percent: return vk::k0 + 5;
    case Qt::Key_AsciiCircum: return vk::k0 + 6;
    case Qt::Key_Ampersand: return vk::k0 + 7;
    case Qt::Key_Asterisk: return vk::k0 + 8;
    case Qt::Key_ParenLeft: return vk::k0 + 9;
    // The 0 key stands after 9 on the keyboard but first in the codes, hence k0 and not k0 + 10.
    case Qt::Key_ParenRight: return vk::k0;
    default: return 0;
  }
}

int WindowsKeyCode(const QKeyEvent& event) {
  return WindowsKeyCode(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

// The bits add up, so Ctrl+Shift gives 1 | 2 = 3; other modifiers, such as Meta or the keypad
// flag, are dropped.
int ShiftStateOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m.testFlag(Qt::ShiftModifier)) s |= kShiftBit;
  if (m.testFlag(Qt::ControlModifier)) s |= kCtrlBit;
  if (m.testFlag(Qt::AltModifier)) s |= kAltBit;
  return s;
}

}  // namespace pel
