/*
 * Keeps a drum map as records plus Rows, a list that gives the record index behind each grid row.
 * Create builds an image and Display parses it into records and rows; cell texts, edits and
 * auditions then find their record through RecordOf. Edits change records in place and leave the
 * stored image behind, until Scroll or a save joins the records into a new one. Grid rows are
 * therefore not record numbers, and a scroll can change which record a row shows.
 */
#include "tools/drum_map_editor.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace pel {
namespace {

int U(char c) { return static_cast<unsigned char>(c); }
char B(int v) { return static_cast<char>(static_cast<unsigned char>(v & 0xFF)); }

// Gives the 1-based byte position of a level, or 0 for a column that holds none; callers use the 0
// as their test.
int LevelByte(int column) {
  switch (column) {
    case kDrumMapColLev1: return kDrumMapLevel1;
    case kDrumMapColLev2: return kDrumMapLevel2;
    case kDrumMapColLev3: return kDrumMapLevel3;
    case kDrumMapColLev4: return kDrumMapLevel4;
    default: return 0;
  }
}

// 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }  // default mode: halves to even

}  // namespace

// Collects the longest numeric start of the text and converts only that: "6 4.5x" becomes "64.5",
// and "12,5" stops at the comma and gives 12.
double ReadLevelNumber(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  std::size_t i = 0;
  std::string num;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) num += t[i++];
  bool digits = false;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) num += t[i++], digits = true;
  if (i < t.size() && t[i] == '.') {
    num += t[i++];
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) num += t[i++], digits = true;
  }
  // A lone sign or point has no digits and counts as 0.
  if (!digits) return 0;
  return std::strtod(num.c_str(), nullptr);
}

void DrumMapEditor::Create(DrumMapKind kind, const std::string& caption,
                           const std::vector<std::string>& highLayerTexts) {
  Kind = kind;
  Map.DrumMapFileName = caption;
  // The names must be in place before the build, because the builders take them from Map.
  Map.DrumMapNames = DrumMapNamesFromKit(highLayerTexts);
  Map.DrumMapImage = BuildDrumMap(Map, kind);
  Display();
}

bool DrumMapEditor::Display() {
  // Parsing replaces the records, so edits not yet joined into DrumMapImage would be lost here;
  // Scroll joins them first.
  if (!ParseDrumMapImage(Map.DrumMapImage, Map)) return false;
  Rows.clear();
  // GM 88 shows the first 43 order entries and then records 64 to 108, 88 rows in all. The last 45
  // rows are fixed, so a scroll moves only the first 43.
  if (Kind == DrumMapKind::Gm88 && Map.DrumMapCount == 128) {
    for (int k = 0; k <= 42; ++k) Rows.push_back(Map.DrumMapOrder[k]);
    for (int r = 64; r <= 108; ++r) Rows.push_back(r);
  } else {
    Rows = Map.DrumMapOrder;
  }
  return true;
}

void DrumMapEditor::Scroll() {
  if (!HasRows() || Map.DrumMapOrder.empty()) return;
  // The display order itself turns, one entry per record whatever the grid
  // shows.
  std::vector<int> order(Map.DrumMapOrder.begin() + 1, Map.DrumMapOrder.end());
  order.push_back(Map.DrumMapOrder.front());
  // The order block must be renewed before the image is assembled from it, and the image before
  // Display parses it. DrumMapOrder itself is refreshed by that parse.
  Map.DrumMapOrderBlock = MakeDrumMapOrderBlock(order);
  Map.DrumMapImage = AssembleDrumMapImage(Map);
  Display();
}

const Bytes* DrumMapEditor::RecordOf(int row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  const int r = Rows[static_cast<std::size_t>(row)];
  // Rows and records are separate lists, so the index is tested against the records too.
  if (r < 0 || r >= static_cast<int>(Map.DrumMapRecords.size())) return nullptr;
  return &Map.DrumMapRecords[static_cast<std::size_t>(r)];
}

Bytes* DrumMapEditor::RecordOf(int row) {
  // Shares the bounds tests of the const overload; the cast only returns the write access this
  // non-const object already has.
  return const_cast<Bytes*>(static_cast<const DrumMapEditor*>(this)->RecordOf(row));
}

std::string DrumMapEditor::CellText(int row, int column) const {
  const Bytes* rec = RecordOf(row);
  if (!rec) return "";
  const Bytes& r = *rec;
  // Positions in DrumMapByte count from 1, string indices from 0.
  auto at = [&](int pos) { return U(r[static_cast<std::size_t>(pos - 1)]); };
  switch (column) {
    case kDrumMapColRow: return std::to_string(row + 1);
    case kDrumMapColSound: return r.substr(kDrumMapName - 1, kDrumMapNameLength);
    case kDrumMapColQ: return DrumMapQuantizeText(at(kDrumMapQuantize));
    case kDrumMapColIn: return DrumMapNoteName(at(kDrumMapInputNote));
    case kDrumMapColLen: return DrumMapQuantizeText(at(kDrumMapLength));
    case kDrumMapColOut: return DrumMapNoteName(at(kDrumMapOutputNote));
    case kDrumMapColInst: return std::to_string(at(kDrumMapInst));
    // Channels are stored from 0 and shown from 1; the output below is shown as stored.
    case kDrumMapColChn: return std::to_string(at(kDrumMapChannel) + 1);
    case kDrumMapColOutput: return std::to_string(at(kDrumMapOutput));
    case kDrumMapColLev1:
    case kDrumMapColLev2:
    case kDrumMapColLev3:
    case kDrumMapColLev4: return std::to_string(at(LevelByte(column)));
    case kDrumMapColRecord: return std::to_string(Rows[static_cast<std::size_t>(row)]);
    default: return "";
  }
}

void DrumMapEditor::PatchDrumMapRecord(int row, int position, const std::string& text) {
  Bytes* rec = RecordOf(row);
  if (!rec || position < 1) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t at = static_cast<std::size_t>(position - 1) + i;
    // Text that runs past the end is dropped, so the record keeps its length and the parser's
    // fixed steps stay valid.
    if (at >= rec->size()) break;
    (*rec)[at] = text[i];
  }
}

std::string DrumMapEditor::EditName(int row, const std::string& text) {
  std::string name = text.substr(0, kDrumMapNameLength);
  // Padding overwrites what is left of a longer old name.
  name.resize(kDrumMapNameLength, ' ');
  PatchDrumMapRecord(row, kDrumMapName, name);
  return name;
}

std::optional<std::string> DrumMapEditor::EditLevel(int row, int column, const std::string& text) {
  const int pos = LevelByte(column);
  if (pos == 0) return std::nullopt;
  const double v = ReadLevelNumber(text);
  int value = 0;
  std::optional<std::string> replaced;
  // The value stays 0 here. Even -0.4 counts as negative, so the cell text is replaced with "0".
  if (v < 0) {
    replaced = "0";
  } else if (v > 127) {
    // 127.4 also lands here; the limit is tested before rounding.
    value = 127;
    replaced = "127";
  } else {
    // Within 0 to 127 the typed text stands though the stored value is rounded: 64.5 is stored as
    // 64.
    value = RoundEven(v);
  }
  PatchDrumMapRecord(row, pos, std::string(1, B(value)));
  return replaced;
}

void DrumMapEditor::SetChannel(int row, int channel1to16, bool toEnd) {
  if (channel1to16 < 1 || channel1to16 > 16) return;
  // Without toEnd the loop runs once, for the row itself. Rows that have no record are passed over
  // by the patch.
  const int last = toEnd ? RowCount() - 1 : row;
  for (int r = row; r <= last; ++r) PatchDrumMapRecord(r, kDrumMapChannel, std::string(1, B(channel1to16 - 1)));
}

void DrumMapEditor::SetOutput(int row, int port, bool toEnd) {
  // Ports are stored as given, 0 to 11, unlike channels, which are stored one lower than typed.
  if (port < 0 || port > 11) return;
  const int last = toEnd ? RowCount() - 1 : row;
  for (int r = row; r <= last; ++r) PatchDrumMapRecord(r, kDrumMapOutput, std::string(1, B(port)));
}

std::optional<DrumMapAudition> DrumMapEditor::AuditionAt(int row, int column) const {
  const Bytes* rec = RecordOf(row);
  if (!rec) return std::nullopt;
  auto at = [&](int pos) { return U((*rec)[static_cast<std::size_t>(pos - 1)]); };
  int velocity = 0;
  // The row number and M columns play at full velocity 127, while a level column plays the
  // velocity stored in it, so each level can be heard. The channel is passed on as stored, counted
  // from 0.
  if (column == kDrumMapColRow || column == kDrumMapColM) velocity = 127;
  else if (LevelByte(column) != 0) velocity = at(LevelByte(column));
  else return std::nullopt;
  return DrumMapAudition{at(kDrumMapChannel), at(kDrumMapOutputNote), velocity};
}

}  // namespace pel
