// How a valve change lands: the eleven valve settings live in bytes 19 and 20
// of the insert-effect blocks; a change from the instrument is stored in its
// block and read back into the one shared set of valve values.
#pragma once

#include <array>

#include "app/bytes.h"
#include "program/program_state.h"

namespace pel {

// index: the setting in the valve window's order, 0 on/off, 1 placement,
// 2 input trim, 3 ultra boost, 4 gain, 5 output level, 6 ultra pan, 7 bus
// select, 8 send 1, 9 send 2, 10 MIDI channel. A block too short for the
// byte, or any other index, changes nothing.
void StoreValveChange(std::array<Bytes, 7>& effects, int index, int value, ValveSettings& v);

}  // namespace pel
