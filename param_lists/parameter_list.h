// A parameter list: one flat table of numbered rows (0 to 5000), each row a
// short sequence of cells that readers address by position.
//
// Entry rows have seven cells: 0 name, 1 minimum, 2 maximum, 3 group,
// 4 parameter, 5 value, 6 value text. Header rows have five: 0 caption,
// 1 first row of the section, 2 last row, 3 always "0", 4 always empty.
// Cells are texts; a number cell may be written in hexadecimal with the
// "&h" mark ("&h64"), which ParameterListNumber reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct ParameterListRow {
  std::vector<std::string> cells;

  // The cell at position i, or the empty text when the row is shorter.
  std::string_view Cell(std::size_t i) const {
    return i < cells.size() ? std::string_view(cells[i]) : std::string_view();
  }
};

class ParameterList {
 public:
  static constexpr int kLastRow = 5000;

  // The row at number r, or nullptr for a slot nobody wrote or one outside 0-5000.
  const ParameterListRow* Row(int r) const {
    if (r < 0 || static_cast<std::size_t>(r) >= rows_.size() || !rows_[static_cast<std::size_t>(r)]) return nullptr;
    return &*rows_[static_cast<std::size_t>(r)];
  }
  // Replaces row r; a number outside 0-5000 is ignored.
  void Set(int r, ParameterListRow row) {
    if (r < 0 || r > kLastRow) return;
    if (rows_.empty()) rows_.resize(kLastRow + 1);
    rows_[static_cast<std::size_t>(r)] = std::move(row);
  }

 private:
  // The slots 0-5000, made with the first row written: a list nobody built
  // costs no table.
  std::vector<std::optional<ParameterListRow>> rows_;
};

// The three lists.
enum class ParameterListKind { Program, Combi, Song };

// The number in a cell: "&h" followed by hexadecimal digits, or a decimal
// number with an optional sign; 0 for any other text.
int ParameterListNumber(std::string_view cell);

}  // namespace pel
