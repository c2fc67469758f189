// Where the fields of a drum kit, a user arpeggio pattern and the global data
// lie (1-based positions, as rec:: reads them), stated once for every part of
// the program that reads or writes them: the record rules, the parameter
// writers, the sender's checks, the windows and the file roads.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "app/bytes.h"
#include "app/record_forms.h"

namespace pel {

// A drum kit: a 16-byte name, then the 32-byte records of keys 0-127.
inline constexpr int kDrumKeyCount = 128;
inline constexpr int kLastDrumParameter = 31;
// 1-based position in the kit of byte 1 of key k's record.
constexpr int DrumKeyStart(int key) { return 17 + form::kDrumKey * key; }
static_assert(DrumKeyStart(kDrumKeyCount) == form::kDrumKit + 1);

// A user arpeggio pattern.
inline constexpr int kPatternSteps = 48;
inline constexpr int kPatternTones = 12;
inline constexpr int kPatternCommonByte = 17;  // octave motion, type, fixed note, mode
inline constexpr int kPatternLengthByte = 18;
inline constexpr int PatternToneNoteByte(int tone) { return 21 + tone; }
// Byte k (1-6) of step s: 1 pitch, 2 gate, 3 velocity, 4 flam, 5 tones 8-11, 6 tones 0-7.
inline constexpr int PatternStepByte(int step, int k) { return 32 + 6 * step + k; }
static_assert(PatternStepByte(kPatternSteps - 1, 6) == form::kPattern);

// Pattern parameter numbers.
enum PatternParameter : int {
  kPatType = 0, kPatOctaveMotion = 1, kPatLength = 2, kPatFixedNote = 3, kPatMode = 4, kPatToneNote = 5,
  kPatPitch = 6, kPatGate = 7, kPatVelocity = 8, kPatFlam = 9, kPatFirstTone = 10, kPatLastTone = 21,
};

// The global data.
inline constexpr int kGlobalMasterTune = 1;
inline constexpr int kGlobalTranspose = 2;
inline constexpr int kGlobalVelocityCurve = 3;
inline constexpr int kGlobalAfterTouchCurve = 4;
inline constexpr int kGlobalSwitches = 5;  // bits 0 foot switch, 1 damper, 2 convert, 3 / 4 auto arpeggiator
inline constexpr int kGlobalFootSwitchAssign = 6;
inline constexpr int kGlobalPedalAssign = 7;
inline constexpr int kGlobalProgramCategories = 329;
inline constexpr int kGlobalCombiCategories = 585;
inline constexpr int kGlobalAudioInputs = 841;
inline constexpr int kCategoryNameLength = 16;
// Byte 1 of the 16-character name of category `row` (0-15) of the programs
// or, `combis`, of the combinations.
inline constexpr int GlobalCategoryNameByte(bool combis, int row) {
  return (combis ? kGlobalCombiCategories : kGlobalProgramCategories) + kCategoryNameLength * row;
}
// User octave scale n (0-15), note k (0-11); all-note scale note m (0-127).
inline constexpr int OctaveScaleByte(int n, int k) { return 9 + 12 * n + k; }
inline constexpr int AllNoteScaleByte(int m) { return 201 + m; }
// Byte k (0 level, 1 pan, 2 send 1, 3 send 2, 4 bus) of audio input j (0-5).
inline constexpr int AudioInputByte(int j, int k) { return kGlobalAudioInputs + 5 * j + k; }
static_assert(AudioInputByte(1, 4) == form::kGlobal && AudioInputByte(5, 4) == form::kStudioGlobal);

// A 16-character category name: cut, or filled with blanks.
inline std::string CategoryNameText(std::string_view text) {
  std::string s(text.substr(0, std::min<std::size_t>(kCategoryNameLength, text.size())));
  s.resize(kCategoryNameLength, ' ');
  return s;
}
// Category `row`'s name (GlobalCategoryNameByte) as a global record holds it;
// shorter, or empty, past the record's end.
inline std::string GlobalCategoryName(std::string_view global, bool combis, int row) {
  return rec::Mid(global, GlobalCategoryNameByte(combis, row), kCategoryNameLength);
}

}  // namespace pel
