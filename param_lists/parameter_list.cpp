/*
 * Reads a cell's text as an int, its base chosen by the mark.
 */
#include "param_lists/parameter_list.h"

#include <charconv>

namespace pel {

int ParameterListNumber(std::string_view cell) {
  int base = 10;
  if (cell.size() >= 2 && cell[0] == '&' && (cell[1] == 'h' || cell[1] == 'H')) {
    cell.remove_prefix(2);
    base = 16;
  }
  int v = 0;
  const char* end = cell.data() + cell.size();
  const auto [ptr, ec] = std::from_chars(cell.data(), end, v, base);
  // Trailing characters void the whole number: "12a" gives 0, not 12.
  if (ec != std::errc() || ptr != end) return 0;
  return v;
}

}  // namespace pel
