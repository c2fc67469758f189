// Display names of drum kits and arpeggio patterns, as the program page, the
// property panels and the lists show them.
#pragma once

#include <string>

namespace pel {

struct ModelProfile;
class TritonImage;

// Patterns 0-4 are the presets "P00 UP" .. "P04 RANDOM"; a user pattern n
// shows n - 5 in three digits, a blank and the first 16 characters of its
// record. A number outside the image's patterns gives "".
std::string GetPatternName(const TritonImage& image, int n);

// A user kit shows its number in three digits, a blank and its 16-character
// name; the nine GM kits after the last user kit show their number and their
// GM name (" (GM) STANDARD" ..); any other number gives "".
std::string GetDrumKitName(const TritonImage& image, const ModelProfile& profile, int k);

}  // namespace pel
