// Program-wide name tables read by index: sample names, value names, effect
// type names and the per-timbre parameter names. They live in AppState; the
// program editing code fills them (program/name_tables.h).
//
// Every lookup is bounded: an index outside a table gives an empty text.
#pragma once

#include <string>
#include <vector>

namespace pel {

// The text at index i of a one-dimensional name table, or "" outside it.
inline const std::string& NameAt(const std::vector<std::string>& table, int i) {
  static const std::string kEmpty;
  if (i < 0 || static_cast<std::size_t>(i) >= table.size()) return kEmpty;
  return table[static_cast<std::size_t>(i)];
}

// A two-dimensional table of sample names indexed by (number, column). Each
// column is a memory: 0 ROM, 1 RAM, 2.. the expansion boards.
class SampleNameTable {
 public:
  explicit SampleNameTable(int columns = 0) : columns_(static_cast<std::size_t>(columns)) {}

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Entries held in a column (numbers 0 .. size-1); 0 for an unknown column.
  int Size(int column) const {
    if (column < 0 || column >= ColumnCount()) return 0;
    return static_cast<int>(columns_[static_cast<std::size_t>(column)].size());
  }
  // The text of (number, column), or "" outside the table.
  const std::string& Name(int number, int column) const {
    static const std::string kEmpty;
    if (column < 0 || column >= ColumnCount()) return kEmpty;
    return NameAt(columns_[static_cast<std::size_t>(column)], number);
  }
  // Stores a text, growing the column as needed; an unknown column or a
  // negative number is ignored.
  void Set(int number, int column, std::string text) {
    if (column < 0 || column >= ColumnCount() || number < 0) return;
    auto& col = columns_[static_cast<std::size_t>(column)];
    if (static_cast<std::size_t>(number) >= col.size()) col.resize(static_cast<std::size_t>(number) + 1);
    col[static_cast<std::size_t>(number)] = std::move(text);
  }
  // Empties a column.
  void ClearColumn(int column) {
    if (column >= 0 && column < ColumnCount()) columns_[static_cast<std::size_t>(column)].clear();
  }

 private:
  std::vector<std::vector<std::string>> columns_;
};

struct NameTables {
  // Multisamples of program oscillators: columns 0 ROM, 1 RAM, 2-13 EXB-PCM
  // boards 1 to 12 (column = board index + 2).
  SampleNameTable MultisampleNames{14};
  // Drum samples of drum-kit keys: 0 ROM, 1 RAM, 6-11 the drum boards.
  SampleNameTable DrumSampleNames{12};

  std::vector<std::string> LfoWaveNames;         // 0-20
  std::vector<std::string> ScaleTypeNames;       // 0-27
  std::vector<std::string> SwAssignNames;        // 0-12 (stored byte modulo 64)
  std::vector<std::string> KnobAssignNames;      // 0-124 (stored byte modulo 128)
  std::vector<std::string> DmodSourceNames;      // 0-31
  std::vector<std::string> AmsSourceNames;       // 0-42
  std::vector<std::string> ControlChannelNames;  // 0-17 (stored byte modulo 32)

  std::vector<std::string> EffectTypeNames;  // 0-102; 0 is the empty slot

  // Per-timbre parameters of combinations and song set-ups, in page order
  // (index 0 is the first parameter).
  std::vector<std::string> TimbreParamLongNames;
  std::vector<std::string> TimbreParamShortNames;
};

}  // namespace pel
