/*
 * Answers the arithmetic and lookup questions of the combination and song pages without holding
 * any state of its own. One table of parameter rows feeds the names, ranges and slider settings,
 * and the program grid takes its headers from the same table for columns 5 and up. The zone
 * functions turn pointer positions into velocities, keys and parameter numbers. Group drags need
 * BeginTrackGroupDrag first, since OffsetTrackValue works from the start values held in the
 * caller's TrackGroupDrag.
 */
#include "combi/combi_page_model.h"

#include <array>
#include <cmath>

#include "app/codec.h"
#include "app/model_profile.h"
#include "combi/combi_sections.h"

namespace pel {
namespace {

struct Row {
  const char* Long;
  const char* Short;
  int Min, Max, Marks, Style;
};

// The position in this table is the row number used elsewhere, and the grid column is that number
// plus 5, so rows can't be reordered alone. A missing row would leave null name pointers, from
// which no std::string may be built.
constexpr std::array<Row, kTimbreParamRows> kRows{{
    {"Midi Channel", "Chn", 0, 16, 17, 3},
    {"Level", "Level", 0, 127, 14, 3},
    {"Pan", "Pan", 0, 127, 15, 3},
    {"Delay Start", "DlyS", 0, 97, 15, 3},
    {"Status", "Status", 0, 3, 4, 3},
    {"EXT2 Bank Sel MSB", "B-msb", 0, 127, 14, 3},
    {"EXT2 Bank Sel LSB", "B-lsb", 0, 127, 14, 3},
    {"Force Osc Mode", "Force Osc", 0, 3, 4, 3},
    {"Osc Select", "Osc Sel", 0, 2, 3, 3},
    {"Send 1 Level", "Send1", 0, 127, 14, 3},
    {"Send 2 Level", "Send2", 0, 127, 14, 3},
    {"Bus Select", "Bus-S", 0, 13, 14, 3},
    {"Drumkit IFX Patch", "DKIFX", 0, 5, 2, 3},
    {"Transpose", "Trn", -24, 24, 13, 3},
    {"Detune", "Det", -1200, 1200, 16, 3},
    {"Pitch Bend Range", "PitBn", -25, 24, 15, 3},
    {"Arpeggiator Assign", "Arp", 0, 2, 3, 3},
    {"User Program's Scale", "PrgSc", 0, 1, 2, 1},
    {"Portament Time", "P Tm", -1, 127, 15, 3},
    {"Key Zone Top Slope", "KbdTs", 0, 15, 16, 3},
    {"Key Zone Bott Slope", "KbdBs", 0, 15, 16, 3},
    {"Vel Zone Top Slope", "VelTs", 0, 15, 16, 3},
    {"Vel Zone Bott Slope", "VelBs", 0, 15, 16, 3},
    {"Program Change Filter", "PC-F", 0, 1, 2, 3},
    {"After Touch Filter", "AT-F", 0, 1, 2, 3},
    {"Damper Filter", "DP-F", 0, 1, 2, 3},
    {"Portamento Filter", "PT-F", 0, 1, 2, 3},
    {"JS(X) Filter", "JS(X)", 0, 1, 2, 1},
    {"JS(Y+) Filter", "JS(Y+)", 0, 1, 2, 1},
    {"JS(Y-) Filter", "JS(Y-)", 0, 1, 2, 1},
    {"Ribbon Filter", "RB-F", 0, 1, 2, 1},
    {"Assign Knob 1 Filter", "Knob1", 0, 1, 2, 1},
    {"Assign Knob 2 Filter", "Knob2", 0, 1, 2, 1},
    {"Assign Knob 3 Filter", "Knob3", 0, 1, 2, 1},
    {"Assign Knob 4 Filter", "Knob4", 0, 1, 2, 1},
    {"Assign Switch 1 Filter", "SW-1", 0, 1, 2, 1},
    {"Assign Switch 2 Filter", "SW-2", 0, 1, 2, 1},
    {"Foot Pedal/SW Filter", "F-Pd", 0, 1, 2, 1},
    {"Other Control Filter", "OthF", 0, 1, 2, 1},
}};

const Row* At(int row) { return row >= 0 && row < kTimbreParamRows ? &kRows[static_cast<std::size_t>(row)] : nullptr; }

}  // namespace

std::string TimbreParamLongName(int row) { return At(row) ? At(row)->Long : ""; }
std::string TimbreParamShortName(int row) { return At(row) ? At(row)->Short : ""; }
int RowMinimum(int row) { return At(row) ? At(row)->Min : 0; }
int RowMaximum(int row) { return At(row) ? At(row)->Max : 1; }
int RowMarks(int row) { return At(row) ? At(row)->Marks : 2; }
int RowStyle(int row) {
  if (At(row)) return At(row)->Style;
  return row == 17 || row >= 27 ? 1 : 3;
}

std::string ProgramGridHeader(int column) {
  switch (column) {
    case 0: return "";
    case 1: return "Bn";
    case 2: return "Prg";
    case 3: return "Patch Name";
    case 4: return "Category";
    default: return TimbreParamShortName(column - 5);
  }
}

int ProgramGridColumnWidth(int column) {
  switch (column) {
    case 0: case 1: case 2: return 360;
    case 3: return 1500;
    case 4: return 1300;
    case 5: return 390;
    case 8: case 13: case 24: return 670;
    case 12: return 820;
    case 14: case 15: case 16: case 17: return 580;
    case 25: return 610;
    default: return column >= 32 ? 550 : 520;
  }
}

bool ProgramGridColumnCentred(int column) { return column >= 6; }

std::string ChannelRowLabel(bool song, int channel) {
  const std::string n = std::to_string(channel + 1);
  // Only the combination page pads: channel 8 gives "09" and channel 9 gives "10".
  return song || n.size() > 1 ? n : "0" + n;
}

std::vector<std::string> ValueListItems(int min, int max) {
  std::vector<std::string> out;
  for (int v = min; v <= max; ++v) out.push_back(std::to_string(v));
  return out;
}

int VelocityAtY(double y, double scale) {
  if (scale <= 0) return 127;
  // The value is clamped before rounding, so the result stays in 1..127. With scale 10, y = 265
  // gives 100.5 and so 100, while y = 255 gives 101.5 and so 102.
  double v = 127.0 - y / scale;
  if (v < 1) v = 1;
  if (v > 127) v = 127;
  return static_cast<int>(std::nearbyint(v));  // the default rounding: halves to even
}

int KeyAtPosition(int p, const std::vector<int>& keyLefts) {
  // Writing j + 1 < size keeps an empty list from wrapping below zero. The last key has no right
  // edge to test, so it comes from the fallback, as does a position left of the first key.
  for (std::size_t j = 0; j + 1 < keyLefts.size() && j < 127; ++j)
    if (keyLefts[j] <= p && p < keyLefts[j + 1]) return static_cast<int>(j);
  return 127;
}

int KeyZoneDragParameter(int handle, int key, int bottom, int top) {
  // Handle 1 moves the top edge and handle 0 the bottom. Equal edges are allowed: with bottom 60,
  // key 60 gives 31 and key 59 gives -1.
  if (handle == 1) return key < bottom ? -1 : 31;
  if (handle == 0) return top < key ? -1 : 34;
  return -1;
}

int VelZoneDragParameter(int handle, int velocity, int bottom, int top) {
  if (handle == 1) return velocity < bottom ? -1 : 35;
  if (handle == 0) return top < velocity ? -1 : 38;
  return -1;
}

void BeginTrackGroupDrag(TrackGroupDrag& drag, int groupValue, const std::array<int, 16>& values) {
  drag.TrackGroupStart = groupValue;
  drag.TrackGroupValues = values;
}

int OffsetTrackValue(const TrackGroupDrag& drag, int min, int max, int groupValue, int track) {
  if (track < 0 || track > 15) return min;
  // Each step counts from the start values, not from the last result, so a clamped track regains
  // its distance. A start of 120 with the group going from 100 to 110 gives 130, held at 127; back
  // at 100 it is 120 again.
  int value = drag.TrackGroupValues[static_cast<std::size_t>(track)] + groupValue - drag.TrackGroupStart;
  if (value > max) value = max;
  if (value < min) value = min;
  return value;
}

SongSearchResult SearchSongSetup(const ModelProfile& p, std::string_view dump, std::string_view text) {
  SongSearchResult r;
  if (text.size() == 1) return {SongSearchResult::TooShort, {}};
  if (text.size() >= 17) return {SongSearchResult::NoSearch, {}};
  if (dump.empty()) return {SongSearchResult::NoData, {}};
  if (dump.size() < 11) return {SongSearchResult::Invalid, {}};
  // Ten bytes in front and one at the end are left out, which is why a dump needs at least 11
  // bytes: a shorter one would make the unsigned length wrap.
  const Bytes data = DecodeSysexData(dump.substr(10, dump.size() - 11));
  const std::size_t at = data.find(text);
  if (at == Bytes::npos) return {SongSearchResult::NotFound, {}};
  // The set-up is cut from where the match begins, and substr stops at the end of the data, so the
  // length check below is what catches a cut-off set-up.
  r.Setup = data.substr(at, 3992);
  if (static_cast<int>(r.Setup.size()) < SongSetupLength(p)) return {SongSearchResult::Invalid, {}};
  r.Result = SongSearchResult::Found;
  return r;
}

}  // namespace pel
