// The sample texts of a drum kit's notes as the Drum Kits window's note grid
// shows them, read straight from the image: the memory prefix of the layer
// (" ROM:", " RAM:", " EXB:") and the sample's entry of the drum sample name
// table ("nnn name"), or the sample number alone outside the table.
#pragma once

#include <string>
#include <vector>

namespace pel {

struct AppState;

enum class DrumLayer { High, Low };

// The 128 texts of one layer of kit `kit`; an absent or wrongly sized kit
// reads as an empty kit.
std::vector<std::string> DrumKitLayerTexts(const AppState& state, int kit, DrumLayer layer);

// The display name of the current drum kit (the Drum Kits window's caption).
std::string CurrentDrumKitCaption(const AppState& state);

}  // namespace pel
