// The drum kit record and its 32-byte key records as the drum windows show
// them: how a key's samples are named, the key page's controls, and the
// library form of a key (the key record followed by an 80-character label).
// The kit's layout and the one writer of a drum parameter are
// app/record_layouts.h and app/parameter_changes.h.
#pragma once

#include <string>

#include "app/bytes.h"
#include "app/parameter_changes.h"
#include "app/record_forms.h"

namespace pel {

struct ModelProfile;
struct NameTables;

inline constexpr int kDrumLabelSize = 80;
static_assert(form::kDrumLibraryRecord == form::kDrumKey + kDrumLabelSize);

// A signed key byte as the displays read it: above 99 it is byte - 256.
int DrumSignedValue(int byte);

// Whether drum sample n of memory m has a name. The ROM and RAM entries of
// DrumSampleCounts are the last named numbers, the boards' entries their
// numbers of names; a memory the profile does not know has none.
bool DrumSampleHasName(const ModelProfile& profile, int memory, int n);
// The memory prefix (" ROM:", " RAM:", " EXB:") and the sample's name, or
// its number in plain decimal when it has none.
std::string DrumSampleText(const NameTables& names, const ModelProfile& profile, int memory, int n);
// High layer text, " | ", low layer text.
std::string GetKeySampleNames(const NameTables& names, const ModelProfile& profile, std::string_view key);
// A key record followed by the label, blank-padded or cut to 80 characters.
Bytes MakeDrumLibraryRecord(std::string_view key, std::string_view label);

// The key page's controls by drum parameter number.
enum class DrumControl { None, Sample, Memory, Switch, Slider };
DrumControl DrumControlOf(int parameter);
// Range and direction of the slider of parameter n (n must be a slider).
struct DrumSliderRange {
  int Min = 0;
  int Max = 0;
  bool Vertical = false;
};
DrumSliderRange DrumSliderRangeOf(int parameter);

}  // namespace pel
