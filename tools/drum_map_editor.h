// What the Cubase drum map editor window does with its map: making a map
// from the current drum kit, the rows it shows, edits of names, levels,
// channels and outputs, scrolling the display order, auditioning and the
// image it saves. The window (tools/ui/drum_map_window.h) only shows it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/drum_map.h"

namespace pel {

// Grid columns of the map.
enum DrumMapColumn : int {
  kDrumMapColRow = 0,
  kDrumMapColM = 1,
  kDrumMapColSound = 2,
  kDrumMapColQ = 3,
  kDrumMapColIn = 4,
  kDrumMapColLen = 5,
  kDrumMapColOut = 6,
  kDrumMapColInst = 7,
  kDrumMapColChn = 8,
  kDrumMapColOutput = 9,
  kDrumMapColLev1 = 10,
  kDrumMapColLev2 = 11,
  kDrumMapColLev3 = 12,
  kDrumMapColLev4 = 13,
  kDrumMapColRecord = 14,  // "Delay": the index of the record the row shows
  kDrumMapColumnCount = 16,
};

struct DrumMapAudition {
  int Channel = 0;
  int Note = 0;
  int Velocity = 0;
  bool operator==(const DrumMapAudition&) const = default;
};

class DrumMapEditor {
 public:
  DrumMapState Map;
  // The builder last chosen ("Create" menu); GM 88 shows 88 of its rows.
  std::optional<DrumMapKind> Kind;
  // Record index of each grid row.
  std::vector<int> Rows;

  bool HasRows() const { return !Rows.empty(); }
  int RowCount() const { return static_cast<int>(Rows.size()); }

  // Makes a map from the kit: names from the high-layer texts, the caption
  // as the file name offered, then shows it.
  void Create(DrumMapKind kind, const std::string& caption, const std::vector<std::string>& highLayerTexts);
  // Parses DrumMapImage and fills the rows; false (rows kept) for a bad image.
  bool Display();
  // One step of the scroll bar: the first entry of the display order goes to
  // its end, and the map is shown again.
  void Scroll();

  // Text of a grid cell.
  std::string CellText(int row, int column) const;
  // The record a row shows, or null.
  Bytes* RecordOf(int row);
  const Bytes* RecordOf(int row) const;
  // Writes text into a row's record from a 1-based byte position.
  void PatchDrumMapRecord(int row, int position, const std::string& text);

  // A new name typed into the Sound cell: stored cut or padded to 11;
  // returns the cell's text.
  std::string EditName(int row, const std::string& text);
  // A level typed into a Lev cell (columns 10-13): the value it reads as,
  // rounded halves to even and held in 0-127, is stored. Returns the text
  // the editor must show instead ("0" or "127"), or nullopt when the typed
  // text stands.
  std::optional<std::string> EditLevel(int row, int column, const std::string& text);
  // "Chn k" (1-16) and "Midi Port k" (index 0-11), for the row or, with
  // toEnd, for every row from it to the last.
  void SetChannel(int row, int channel1to16, bool toEnd);
  void SetOutput(int row, int port, bool toEnd);

  // A mouse press on a cell: the note to play, if the column plays one.
  std::optional<DrumMapAudition> AuditionAt(int row, int column) const;

  // The image to save (header, records, order block, new trailer).
  Bytes SaveImage() const { return AssembleDrumMapImage(Map); }
};

// The number a level text reads as: blanks skipped, digits with an optional
// sign and fraction, reading stops at the first character that cannot go
// on; no number gives 0.
double ReadLevelNumber(const std::string& text);

}  // namespace pel
