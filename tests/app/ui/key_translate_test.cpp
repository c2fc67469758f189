/*
 * Checks the way from a Qt key press to the numeric key codes that the program compares. A Qt key
 * and its modifiers go in as a made-up key event and one code comes out, 0 for an unknown key. The
 * shift state bits and the shortcut characters are checked apart from that, straight from
 * modifiers and key codes.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/key_codes.h"
#include "app/ui/key_translate.h"

namespace pel {
namespace {

// The event carries no text and no native key code, so the result can rest only on the Qt key and
// the modifiers.
int Code(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, qtKey, m);
  return WindowsKeyCode(e);
}

TEST(KeyTranslate, KeysTheProgramCompares) {
  // The keypad modifier changes the code: Key_Minus is 109 with it and 189 without. Key_Greater
  // with Shift gives the same 190 as Key_Period.
  struct {
    int qt;
    Qt::KeyboardModifiers mods;
    int code;
  } cases[] = {
      {Qt::Key_X, Qt::NoModifier, 88},         {Qt::Key_Z, Qt::NoModifier, 90},
      {Qt::Key_A, Qt::ControlModifier, 65},    {Qt::Key_Space, Qt::NoModifier, 32},
      {Qt::Key_Escape, Qt::NoModifier, 27},    {Qt::Key_F1, Qt::NoModifier, 112},
      {Qt::Key_F6, Qt::ShiftModifier, 117},    {Qt::Key_F10, Qt::NoModifier, 121},
      {Qt::Key_Comma, Qt::NoModifier, 188},    {Qt::Key_Period, Qt::NoModifier, 190},
      {Qt::Key_Semicolon, Qt::NoModifier, 186}, {Qt::Key_Slash, Qt::NoModifier, 191},
      {Qt::Key_Apostrophe, Qt::NoModifier, 222}, {Qt::Key_QuoteLeft, Qt::NoModifier, 192},
      {Qt::Key_Greater, Qt::ShiftModifier, 190}, {Qt::Key_5, Qt::NoModifier, 53},
      {Qt::Key_0, Qt::KeypadModifier, 96},     {Qt::Key_9, Qt::KeypadModifier, 105},
      {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
      {Qt::Key_Slash, Qt::KeypadModifier, 111}, {Qt::Key_Minus, Qt::NoModifier, 189},
      {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Code(c.qt, c.mods), c.code) << "Qt key " << c.qt;
}

TEST(KeyTranslate, ShiftStateBits) {
  EXPECT_EQ(ShiftStateOf(Qt::NoModifier), 0);
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier), 1);
  EXPECT_EQ(ShiftStateOf(Qt::ControlModifier), 2);
  EXPECT_EQ(ShiftStateOf(Qt::AltModifier), 4);
  // Shift 1 and Ctrl 2 add up to 3; the keypad modifier adds no bit.
  EXPECT_EQ(ShiftStateOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier), 3);
}

TEST(KeyTranslate, OnlyLettersAreCtrlShortcutCharacters) {
  EXPECT_EQ(ShortcutCharacter(vk::kA), 'a');
  EXPECT_EQ(ShortcutCharacter(71), 'g');
  EXPECT_EQ(ShortcutCharacter(vk::kZ), 'z');
  // F2 (113) is "q" and F4 (115) is "s" as characters: no shortcut.
  EXPECT_EQ(ShortcutCharacter(vk::kF2), 0);
  EXPECT_EQ(ShortcutCharacter(vk::kF4), 0);
  EXPECT_EQ(ShortcutCharacter(vk::kNumpad0 + 7), 0);  // 103, "g"
  // Code 49 is the character "1", yet a digit gives 0 as well.
  EXPECT_EQ(ShortcutCharacter(vk::k0 + 1), 0);
  // Delete (46) is "." as a character: the libraries' Delete shortcut.
  EXPECT_EQ(ShortcutCharacter(vk::kDelete), '.');
}

}  // namespace
}  // namespace pel
