// A combination of the open PCG file with the programs of its timbres, drawn
// from the same file.
#pragma once

#include "app/bytes.h"

namespace pel {

struct AppState;
struct PcgSlot;

// The file's bank index a timbre's bank byte draws from: bytes 0-5 the banks
// A-F of the file, 17 + n the file's EXB bank n (bank index 6 + n); -1 for
// the GM banks and anything else.
int PcgBankIndexOfTimbreBank(int bankByte);

// The combination record followed by the program block of every timbre, in
// the full form the file holds on every model (empty for a record of no
// combination's form); a
// timbre whose program the file does not hold as a 540-byte program (absent
// bank or slot, MOSS program, GM bank) carries none: it has no block.
Bytes BuildCombiWithProgramsFromPcg(AppState& state, const PcgSlot& slot, const Bytes& combination);

}  // namespace pel
