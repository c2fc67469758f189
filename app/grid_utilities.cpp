#include "app/grid_utilities.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "app/file_io.h"

namespace pel {

void SwapGridRows(int a, int b, LibraryGridRows& grid, std::vector<std::string>& collection, int& changed) {
  const int rows = grid.RowCount();
  if (rows == 2 || a == 0 || b == 0 || a > rows - 1 || b > rows - 1 || a == b || a < 0 || b < 0) return;
  const int columns = grid.ColumnCount();
  std::vector<std::string> rowA;
  std::vector<std::string> rowB;
  for (int c = 1; c < columns; ++c) {
    rowA.push_back(grid.Text(a, c));
    rowB.push_back(grid.Text(b, c));
  }
  for (int c = 1; c < columns; ++c) {
    grid.SetText(a, c, rowB[static_cast<std::size_t>(c - 1)]);
    grid.SetText(b, c, rowA[static_cast<std::size_t>(c - 1)]);
  }
  const auto size = static_cast<int>(collection.size());
  if (size == 2) {
    std::swap(collection[0], collection[1]);
  } else if (a <= size && b <= size) {
    std::swap(collection[static_cast<std::size_t>(a - 1)], collection[static_cast<std::size_t>(b - 1)]);
  }
  changed = 1;
}

void RemoveGridRows(int a, int b, LibraryGridRows& grid, std::vector<std::string>& collection) {
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  if (lo < 1) return;
  for (int n = 0; n < hi - lo + 1; ++n) {
    if (lo < grid.RowCount()) grid.RemoveRow(lo);
    if (lo <= static_cast<int>(collection.size())) collection.erase(collection.begin() + (lo - 1));
  }
}

void LoadListFile(const std::filesystem::path& path, std::vector<std::string>& collection) {
  collection.clear();
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > kTextFileCap.Max && !ec) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string line;
  bool any = false;
  char ch = 0;
  while (in.get(ch)) {
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && in.peek() == '\n') in.get(ch);
      collection.push_back(line);
      line.clear();
      any = false;
    } else {
      line.push_back(ch);
      any = true;
    }
  }
  if (any) collection.push_back(line);
}

bool SaveListFile(const std::filesystem::path& path, const std::vector<std::string>& collection, Prompts& prompts) {
  std::string text;
  for (const std::string& item : collection) {
    text += item;
    text += "\r\n";
  }
  if (FileHolds(path, text)) return true;
  return SaveFileReporting(path, text, prompts);
}

void CopyCollectionRange(int a, int b, const std::vector<std::string>& source, std::vector<std::string>& target) {
  target.clear();
  const int lo = std::max(1, std::min(a, b));
  const int hi = std::min(static_cast<int>(source.size()), std::max(a, b));
  for (int i = lo; i <= hi; ++i) target.push_back(source[static_cast<std::size_t>(i - 1)]);
}

}  // namespace pel
