#include "app/grid_utilities.h"

#include <algorithm>
#include <system_error>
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

namespace {

// A grid of as many rows as the collection has items (and the header), with
// no cell texts of its own.
class CollectionRows : public LibraryGridRows {
 public:
  explicit CollectionRows(const std::vector<std::string>& items) : items_(items) {}
  int RowCount() const override { return static_cast<int>(items_.size()) + 1; }
  int ColumnCount() const override { return 1; }
  std::string Text(int, int) const override { return {}; }
  void SetText(int, int, const std::string&) override {}
  void RemoveRow(int) override {}

 private:
  const std::vector<std::string>& items_;
};

}  // namespace

bool SwapCollectionRows(int a, int b, std::vector<std::string>& collection) {
  CollectionRows rows(collection);
  int changed = 0;
  SwapGridRows(a, b, rows, collection, changed);
  return changed != 0;
}

bool RemoveCollectionRows(int a, int b, std::vector<std::string>& collection) {
  const std::size_t before = collection.size();
  CollectionRows rows(collection);
  RemoveGridRows(a, b, rows, collection);
  return collection.size() != before;
}

void LoadListFile(const std::filesystem::path& path, std::vector<std::string>& collection) {
  collection.clear();
  Bytes text;
  // Only a regular file no larger than a text file is read: a FIFO in its
  // place is refused at once instead of waiting for a writer.
  if (ReadFileUpTo(path, text, kTextFileCap) != CappedRead::Read) return;
  std::string line;
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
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
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A folder in the file's place is left to the write, which fails and says so.
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    Bytes old;
    // A file LoadListFile does not read (too large, not a regular file,
    // unreadable) gave no lines: the collection does not stand for it, and
    // the file stays as it is.
    if (ReadFileUpTo(path, old, kTextFileCap) != CappedRead::Read) return true;
    if (old == text) return true;
  }
  return SaveFileReporting(path, text, prompts);
}

void CopyCollectionRange(int a, int b, const std::vector<std::string>& source, std::vector<std::string>& target) {
  target.clear();
  const int lo = std::max(1, std::min(a, b));
  const int hi = std::min(static_cast<int>(source.size()), std::max(a, b));
  for (int i = lo; i <= hi; ++i) target.push_back(source[static_cast<std::size_t>(i - 1)]);
}

}  // namespace pel
