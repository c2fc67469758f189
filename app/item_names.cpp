/*
 * Builds display names from a number: fixed names come from the two tables below, user names from
 * the records of the image passed in. A number that fits neither gives an empty string.
 */
#include "app/item_names.h"

#include <array>

#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {
namespace {

constexpr std::array<const char*, 5> kPresetPatterns = {"P00 UP", "P01 DOWN", "P02 ALT1", "P03 ALT2", "P04 RANDOM"};
constexpr std::array<const char*, 9> kGmKits = {" (GM) STANDARD",   " (GM) ROOM",   " (GM) POWER",
                                                " (GM) ELECTRONIC", " (GM) ANALOG", " (GM) JAZZ",
                                                " (GM) BRUSH",      " (GM) ORCHESTRA", " (GM) SFX"};

}  // namespace

std::string GetPatternName(const TritonImage& image, int n) {
  if (n >= 0 && n < static_cast<int>(kPresetPatterns.size())) return kPresetPatterns[static_cast<std::size_t>(n)];
  if (!TritonImage::ValidPattern(n)) return {};
  // The five presets come first, so pattern 17 shows as 012.
  return Digits3(n - 5) + " " + rec::Mid(image.Pattern(n), 1, 16);
}

std::string GetDrumKitName(const TritonImage& image, const ModelProfile& profile, int k) {
  if (k < 0) return {};
  if (k <= profile.LastUserDrumKit) {
    const Bytes name = rec::Mid(image.DrumKit(k), 1, 16);
    return Digits3(k) + " " + name;
  }
  // Counts from the first kit after the user kits: with a last user kit of 63, kit 64 gives 0 and
  // "64 (GM) STANDARD", and kit 73 gives 9, past the table.
  const int g = k - profile.LastUserDrumKit - 1;
  if (g < static_cast<int>(kGmKits.size())) return std::to_string(k) + kGmKits[static_cast<std::size_t>(g)];
  return {};
}

}  // namespace pel
