// The drum kit record and its 32-byte key records: where each drum
// parameter lands, how a key's samples are named, and the library form of a
// key (the key record followed by an 80-character label).
#pragma once

#include <string>

#include "app/bytes.h"
#include "app/record_forms.h"

namespace pel {

struct ModelProfile;
struct NameTables;
class TritonImage;

inline constexpr int kDrumKeyCount = 128;
inline constexpr int kDrumLabelSize = 80;
inline constexpr int kLastDrumParameter = 31;
static_assert(form::kDrumLibraryRecord == form::kDrumKey + kDrumLabelSize);

// 1-based position in the kit of byte 1 of key k's record.
constexpr int DrumKeyStart(int key) { return 17 + form::kDrumKey * key; }

// Key k's record (empty for a key outside 0-127; short when the kit is).
Bytes DrumKeyRecordOf(std::string_view kit, int key);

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

// Writes one drum parameter (0-31) into key `key` of a whole kit: the value
// keeps to its field (bits, bytes) and the other bits of the byte stay. A key
// outside 0-127, a parameter outside 0-31 or a kit that is not 4112 bytes
// changes nothing (false).
bool StoreDrumKeyParameter(Bytes& kit, int key, int parameter, int high, int low);

// A drum parameter change (53h body: kit, key, 0, parameter, high, low) as
// the drum kits take it, whether the user makes it or the instrument sends
// it: "" when the kit is a user kit of the image's model that the image
// holds, the key is 0-127, the parameter 0-31, and the kit with the value
// written (StoreDrumKeyParameter) keeps to the kit rule; else why not ("drum
// kit 070 is no user kit of the Triton KBD (they run to 063)", "drum kit 003
// is not held", "in drum kit 003, key 36: the high sample's memory code is
// 200 (memory codes run to 127)").
std::string DrumParameterChangeFault(const TritonImage& image, std::string_view body);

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
