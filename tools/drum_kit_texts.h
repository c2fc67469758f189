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

// True when the editor's image holds kit `kit` (a user kit, or a ROM kit
// after them) whole.
bool DrumKitHeld(const AppState& state, int kit);
// What a command that needs kit `kit` says when the editor does not hold
// it: "Drum kit 005 is not held by the editor", or for a ROM kit the ROM kit
// file that was not read, the working folder and why ("it is missing").
std::string DrumKitNotHeldText(const AppState& state, int kit);

// The 128 texts of one layer of kit `kit`; none for a kit not held.
std::vector<std::string> DrumKitLayerTexts(const AppState& state, int kit, DrumLayer layer);

// The display name of the current drum kit (the Drum Kits window's caption).
std::string CurrentDrumKitCaption(const AppState& state);

}  // namespace pel
