#include "drums_arp_global/drum_kit_records.h"

#include "app/formatters.h"
#include "app/model_profile.h"
#include "app/name_tables.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {

Bytes DrumKeyRecordOf(std::string_view kit, int key) {
  if (key < 0 || key >= kDrumKeyCount) return {};
  return rec::Mid(kit, DrumKeyStart(key), form::kDrumKey);
}

int DrumSignedValue(int byte) { return byte > 99 ? byte - 256 : byte; }

bool DrumSampleHasName(const ModelProfile& profile, int memory, int n) {
  if (memory < 0 || memory >= static_cast<int>(profile.DrumSampleCounts.size()) || n < 0) return false;
  const int entry = profile.DrumSampleCounts[static_cast<std::size_t>(memory)];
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
  record.resize(form::kDrumKey, '\0');
  Bytes text(label.substr(0, kDrumLabelSize));
  text.resize(kDrumLabelSize, ' ');
  return record + text;
}

bool StoreDrumKeyParameter(Bytes& kit, int key, int parameter, int high, int low) {
  if (kit.size() != static_cast<std::size_t>(form::kDrumKit)) return false;
  if (key < 0 || key >= kDrumKeyCount || parameter < 0 || parameter > kLastDrumParameter) return false;
  high &= 0x7F;
  low &= 0x7F;
  const int base = DrumKeyStart(key) - 1;  // key byte j is kit byte base + j
  const int v = 128 * high + low;
  const int signedByte = high == 0 ? low : low + 128;
  switch (parameter) {
    case 0: rec::Set(kit, base + 1, low); break;
    case 1:
      rec::Set(kit, base + 3, v / 256);
      rec::Set(kit, base + 4, v % 256);
      break;
    case 2: rec::SetBit(kit, base + 2, 0, low & 1); break;
    case 3: rec::SetBit(kit, base + 2, 1, low & 1); break;
    case 11: rec::Set(kit, base + 13, low); break;
    case 12:
      rec::Set(kit, base + 15, v / 256);
      rec::Set(kit, base + 16, v % 256);
      break;
    case 13: rec::SetBit(kit, base + 14, 0, low & 1); break;
    case 14: rec::SetBit(kit, base + 14, 1, low & 1); break;
    case 31: rec::Set(kit, base + 31, low); break;
    default:
      if (parameter >= 4 && parameter <= 10) rec::Set(kit, base + parameter + 1, signedByte);
      else if (parameter >= 15 && parameter <= 21) rec::Set(kit, base + parameter + 2, signedByte);
      else if (parameter >= 22 && parameter <= 26) rec::Set(kit, base + parameter + 3, low);
      else if (parameter >= 27 && parameter <= 30) rec::SetBit(kit, base + 30, parameter - 27, low & 1);
      break;
  }
  return true;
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

std::string DrumParameterChangeFault(const TritonImage& image, std::string_view body) {
  if (body.size() < 6) return "the change is " + std::to_string(body.size()) + " bytes long, not 6";
  const int kit = rec::Get(body, 1), key = rec::Get(body, 2), parameter = rec::Get(body, 4);
  const ModelProfile& p = image.Profile();
  const std::string name = "drum kit " + Digits3(kit);
  if (kit > p.LastUserDrumKit)
    return name + " is no user kit of the " + p.ModelName + " (they run to " + Digits3(p.LastUserDrumKit) + ")";
  if (key >= kDrumKeyCount) return "key " + std::to_string(key) + " is no key (keys run to 127)";
  if (parameter > kLastDrumParameter)
    return "parameter " + std::to_string(parameter) + " is no drum parameter (they run to " +
           std::to_string(kLastDrumParameter) + ")";
  Bytes changed = image.DrumKit(kit);
  if (changed.size() != static_cast<std::size_t>(form::kDrumKit)) return name + " is not held";
  StoreDrumKeyParameter(changed, key, parameter, rec::Get(body, 5), rec::Get(body, 6));
  if (std::string fault = DrumKitRecordFault(changed); !fault.empty()) return "in " + name + ", " + fault;
  return {};
}

}  // namespace pel
