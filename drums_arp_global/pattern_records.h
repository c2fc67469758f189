// A user arpeggio pattern record: its layout, the one writer of a pattern
// parameter into it, and the rule a pattern parameter change keeps to. Plain
// record code, for the pattern model and the sender alike.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"
#include "app/record_forms.h"

namespace pel {

inline constexpr int kPatternSteps = 48;
inline constexpr int kPatternTones = 12;

// Record positions (1-based).
inline constexpr int kPatternCommonByte = 17;  // octave motion, type, fixed note, mode
inline constexpr int kPatternLengthByte = 18;
inline constexpr int PatternToneNoteByte(int tone) { return 21 + tone; }
// Byte k (1-6) of step s: 1 pitch, 2 gate, 3 velocity, 4 flam, 5 tones 8-11, 6 tones 0-7.
inline constexpr int PatternStepByte(int step, int k) { return 32 + 6 * step + k; }

// Pattern parameter numbers.
enum PatternParameter : int {
  kPatType = 0, kPatOctaveMotion = 1, kPatLength = 2, kPatFixedNote = 3, kPatMode = 4, kPatToneNote = 5,
  kPatPitch = 6, kPatGate = 7, kPatVelocity = 8, kPatFlam = 9, kPatFirstTone = 10, kPatLastTone = 21,
};

class TritonImage;

// Writes one pattern parameter into a whole pattern record: the common
// parameters (kPatType to kPatToneNote: `lo`; kPatToneNote of tone `tone`),
// the step values of step `step` (pitch and flam signed, from hi and lo) and
// step `step`'s switch of tone `tone` (kPatFirstTone to kPatLastTone). The
// other bits of a byte stay. False, and nothing written, for a record that
// is not a whole pattern, a step or tone outside the pattern, or another
// parameter.
bool WritePatternParameter(Bytes& record, int parameter, int step, int tone, int hi, int lo);
// A pattern parameter change (6Dh body: arpeggiator, pattern hi, lo, step,
// tone, 0, parameter, hi, lo) as the pattern model takes it, whether the
// user makes it or the instrument sends it: "" when it names a user pattern
// of the image's model that the image holds, a step, a tone and a
// parameter, and the pattern with the value written keeps to the pattern
// rule; else why not ("user pattern 010 is not held", "in user pattern 010,
// the length is 60 steps (at most 48)").
std::string PatternParameterChangeFault(const TritonImage& image, std::string_view body);

}  // namespace pel
