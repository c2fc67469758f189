// Distinct test records: every byte value occurs, the high bit included, so a
// codec or offset fault shows.
#pragma once

#include <string>

#include "app/bytes.h"

namespace pel::test {

// A record of `size` bytes that differs for every seed.
Bytes PatternedRecord(int size, int seed);

// The same bytes brought into the form every drum kit or pattern the
// instrument writes has (the rule the part loads and the libraries apply):
// a drum kit (4112 bytes) whose keys name memory codes to 127 and sample
// numbers to 16383; a pattern (320 bytes) of at most 48 steps with no gate
// above 101. Every other byte keeps its patterned value.
Bytes FormedDrumKit(int seed);
Bytes FormedPattern(int seed);
// A program (540 bytes, 444 of the Triton LE, 604 MOSS) or combination (448,
// 352) brought into the form every one the instrument writes has: effect
// types to 102.
Bytes FormedProgram(int size, int seed);
// Any program or combination record brought into that form the same way.
Bytes WithFormedEffectTypes(Bytes record);
Bytes FormedCombi(int size, int seed);
// A song set-up (672 bytes, 576 of the Triton LE) whose effect slots, where
// a combination's lie, are brought into that form.
Bytes FormedSongSetup(int size, int seed);
// The record named: its first 16 bytes the name, blank-padded.
Bytes WithName(Bytes record, const std::string& name);

}  // namespace pel::test
