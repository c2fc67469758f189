// The places of the editor's image edited since they last came from the
// instrument (TritonImage::ProgramEdited and its kin), named as the
// questions before a dump or a receive replaces them name them.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace pel {

struct ModelProfile;
class TritonImage;

// "program A011 Soft Pad", "MOSS program F002 Init", "combination B005
// Strings", "drum kit 002 Kick Kit", "user pattern 003 Arp".
std::string EditedProgramPlace(const TritonImage& image, int bank, int slot);
std::string EditedCombiPlace(const TritonImage& image, int bank, int slot);
std::string EditedDrumKitPlace(const TritonImage& image, int kit);
std::string EditedPatternPlace(const TritonImage& image, int pattern);  // absolute number
inline constexpr const char* kEditedGlobalPlace = "the global data";

// The edited places among a receive's: the slots of the image banks given,
// the user kits, the user patterns and the global data where asked, named,
// in that order.
struct ReceivedPlaces {
  std::set<int> ProgramBanks, CombiBanks;  // image banks
  bool Kits = false, Patterns = false, Global = false;
};
std::vector<std::string> EditedAmong(const TritonImage& image, const ReceivedPlaces& places);

// "a", "a and b", "a, b and c"; past eight, the first eight and "and N
// more".
std::string PlacesInWords(const std::vector<std::string>& places);

}  // namespace pel
