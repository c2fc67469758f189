// The one writer of a drum parameter into a kit and of a pattern parameter
// into a user pattern, and the rule a parameter change keeps to, whether the
// user makes it or the instrument sends it: plain record code for the drum
// kits, the pattern model and the sender alike.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"
#include "app/record_layouts.h"

namespace pel {

class TritonImage;

// Key k's record (empty for a key outside 0-127; short when the kit is).
Bytes DrumKeyRecordOf(std::string_view kit, int key);

// Writes one drum parameter (0-31) into key `key` of a whole kit: the value
// keeps to its field (bits, bytes) and the other bits of the byte stay. A key
// outside 0-127, a parameter outside 0-31 or a kit that is not 4112 bytes
// changes nothing (false).
bool StoreDrumKeyParameter(Bytes& kit, int key, int parameter, int high, int low);

// A drum parameter change (53h body: kit, key, 0, parameter, high, low) as
// the drum kits take it, whether the user makes it or the instrument sends
// it: "" when the kit is a user kit of the image's model that the image
// holds, the key is 0-127, the parameter 0-31, and the kit with the value
// written (StoreDrumKeyParameter) keeps to the kit rule; else why not ("drum
// kit 070 is no user kit of the Triton KBD (they run to 063)", "drum kit 003
// is not held", "in drum kit 003, key 36: the high sample's memory code is
// 200 (memory codes run to 127)").
std::string DrumParameterChangeFault(const TritonImage& image, std::string_view body);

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

// How a refusal names a drum kit or pattern parameter change (the whole
// message, F0 to F7): after the caption of the page's control and the kit
// or pattern it changes, "the change of High Level (drum kit 003, key
// C2)", "the change of Pitch (user pattern 010)"; "" for another message.
std::string KitOrPatternChangeName(std::string_view message);

}  // namespace pel
