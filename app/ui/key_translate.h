// The one place where Qt key events become the program's key codes
// (app/key_codes.h) and shift state.
#pragma once

#include <Qt>

class QKeyEvent;

namespace pel {

// Windows virtual-key code of a Qt key (US layout); keypad keys are told apart
// by `keypad`. 0 for a key without a code.
int WindowsKeyCode(int qtKey, bool keypad);
int WindowsKeyCode(const QKeyEvent& event);

// Shift state bits (1 Shift, 2 Ctrl, 4 Alt) of Qt modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace pel
