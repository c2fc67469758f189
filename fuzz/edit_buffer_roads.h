// The roads into the edit buffers that the fuzz targets drive, in any order
// and with any bytes: whole records loaded or received, effect files and
// their effects sent from the effect library's source list, single effects
// applied to a slot, timbre, track, common and name pastes, section pastes,
// parameter changes, categories chosen.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/bytes.h"

namespace pel {
class Application;
}

namespace pel::fuzz {

inline constexpr int kEditBufferRoads = 12;

// A record of `size` bytes built from the bytes, repeated to fill it (so
// that short inputs reach the whole loads too).
Bytes Filled(std::string_view bytes, std::size_t size);

// Runs one road (0 to kEditBufferRoads - 1) with its choice byte and bytes.
// The choice's low bit puts the program in the program or combination edit
// mode first.
void RunEditBufferRoad(Application& app, int road, int choice, std::string_view bytes);

}  // namespace pel::fuzz
