/*
 * Turns the raw bytes of a drum key into what the drum windows show, and packs a key for the
 * library. Naming runs in a chain: each of a key's two layers goes through the sample text, which
 * asks whether the memory names that number before it looks one up. The parameter tables decide
 * which control stands for a parameter and how far it travels.
 */
#include "drums_arp_global/drum_kit_records.h"

#include "app/formatters.h"
#include "app/model_profile.h"
#include "app/name_tables.h"
#include "app/text_helpers.h"

namespace pel {

// 99 stays 99 while 157 becomes -99, which covers the widest slider range, -99 to 99.
int DrumSignedValue(int byte) { return byte > 99 ? byte - 256 : byte; }

bool DrumSampleHasName(const ModelProfile& profile, int memory, int n) {
  if (memory < 0 || memory >= static_cast<int>(profile.DrumSampleCounts.size()) || n < 0) return false;
  const int entry = profile.DrumSampleCounts[static_cast<std::size_t>(memory)];
  // With an entry of 10, memory 0 or 1 names 0 to 10 and a higher memory 0 to 9.
  return memory <= 1 ? n <= entry : n < entry;
}

std::string DrumSampleText(const NameTables& names, const ModelProfile& profile, int memory, int n) {
  std::string text = FormatMemoryPrefix(memory);
  if (DrumSampleHasName(profile, memory, n)) {
    const std::string& name = names.DrumSampleNames.Name(n, memory);
    if (!name.empty()) return text + name;
  }
  return text + std::to_string(n);
}

std::string GetKeySampleNames(const NameTables& names, const ModelProfile& profile, std::string_view key) {
  return DrumSampleText(names, profile, rec::Get(key, 1), rec::GetWordBE(key, 3)) + " | " +
         DrumSampleText(names, profile, rec::Get(key, 13), rec::GetWordBE(key, 15));
}

Bytes MakeDrumLibraryRecord(std::string_view key, std::string_view label) {
  Bytes record(key.substr(0, form::kDrumKey));
  // A short key is filled with zeros so that the label still starts right after byte 32.
  record.resize(form::kDrumKey, '\0');
  Bytes text(label.substr(0, kDrumLabelSize));
  text.resize(kDrumLabelSize, ' ');
  return record + text;
}

DrumControl DrumControlOf(int parameter) {
  switch (parameter) {
    case 0:
    case 11: return DrumControl::Memory;
    case 1:
    case 12: return DrumControl::Sample;
    case 2:
    case 3:
    case 13:
    case 14:
    case 27:
    case 28:
    case 29:
    case 30: return DrumControl::Switch;
    default:
      if (parameter >= 4 && parameter <= kLastDrumParameter) return DrumControl::Slider;
      return DrumControl::None;
  }
}

DrumSliderRange DrumSliderRangeOf(int p) {
  switch (p) {
    case 4:
    case 15: return {-99, 99, true};
    case 6:
    case 17: return {-99, 99, false};
    case 5:
    case 16: return {-64, 63, false};
    case 22:
    case 26: return {0, 127, false};
    case 24:
    case 25: return {0, 127, true};
    case 23: return {0, 12, false};
    case 31: return {1, 127, true};
    default: return {-64, 63, true};  // attack, decay, cutoff, resonance of both layers
  }
}

}  // namespace pel
