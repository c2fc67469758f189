// Cubase drum maps (.drm): the file image, the three maps made from a drum
// kit, and the map state the drum map editor shows and edits.
//
// The image is the file byte for byte: a 10-byte header ("D101" for the 64-
// note map, "D102" for the others, 0, n, 0, 0, 0, 24), n records of 24 bytes,
// the order block ("D200", 0, 1, 0, 0, 0, n, then n record indices) and the
// trailer ("S000" and six zeros): 30 + 25n bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

inline constexpr int kDrumMapRecordLength = 24;
inline constexpr int kDrumMapNameLength = 11;

// Byte positions (1-based) of a drum map record.
enum DrumMapByte : int {
  kDrumMapOutput = 1,
  kDrumMapChannel = 2,
  kDrumMapOutputNote = 3,
  kDrumMapLength = 4,
  kDrumMapQuantize = 5,
  kDrumMapLevel4 = 6,
  kDrumMapLevel1 = 7,
  kDrumMapLevel2 = 8,
  kDrumMapLevel3 = 9,
  kDrumMapInputNote = 10,
  kDrumMapInst = 11,
  kDrumMapName = 13,  // to 23
};

// The builders, in the order of the "Create" menu.
enum class DrumMapKind : int { Gm64 = 0, Gm88 = 1, Expanded = 2 };

// The note value text of a length or quantize index ("Off", "128T" .. "1.").
std::string DrumMapQuantizeText(int index);
// Note names as the map shows them: C-2 for 0, C3 for 60, "off" for 127.
std::string DrumMapNoteName(int note);

// The sound name of each note 0-127 taken from the kit's high-layer sample
// texts (memory prefix, three-digit number, a blank, the name): the text from
// its 10th character on, cut or padded to 11; a text of 10 characters or
// fewer repeats the name before it (11 zero bytes for note 0).
std::array<std::string, 128> DrumMapNamesFromKit(const std::vector<std::string>& highLayerTexts);
// "Sound : nnn" for every note, the names before any kit was read.
std::array<std::string, 128> InitialDrumMapNames();

// One record as the builders make it.
Bytes MakeDrumMapRecord(int note, int inst, const std::string& name);

struct DrumMapState {
  Bytes DrumMapImage;
  Bytes DrumMapHeader;
  int DrumMapCount = 0;
  std::vector<Bytes> DrumMapRecords;
  std::vector<int> DrumMapOrder;
  Bytes DrumMapOrderBlock;
  std::array<std::string, 128> DrumMapNames = InitialDrumMapNames();
  std::string DrumMapFileName;
};

// The builders: each returns a whole image made from s.DrumMapNames and sets
// the header, count and order block of s to match it.
Bytes BuildDrumMapGm64(DrumMapState& s);
Bytes BuildDrumMapGm88(DrumMapState& s);
Bytes BuildDrumMapExpanded(DrumMapState& s);
Bytes BuildDrumMap(DrumMapState& s, DrumMapKind kind);

// The order block for a count and an order.
Bytes MakeDrumMapOrderBlock(const std::vector<int>& order);
// Header, records in record order, order block and a new trailer.
Bytes AssembleDrumMapImage(const DrumMapState& s);

// Reads an image into the state: a header "D101" or "D102", the count in
// byte 6, "D200" right after the records and the whole length 30 + 25n, and
// order entries that name records. False (state unchanged) for anything else.
bool ParseDrumMapImage(const Bytes& image, DrumMapState& s);

// Writes the image byte for byte, whole or not at all. Nothing for empty data
// or a path shorter than 3 characters; a write that fails says why in `error`
// (when given).
bool WriteDrumMapFile(const std::string& path, const Bytes& data, std::string* error = nullptr);

}  // namespace pel
