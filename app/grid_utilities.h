// The routines every library window shares: exchanging and removing rows of
// a library grid together with the items of the collection behind it, the
// rows an edit changed, the small list files in which the windows keep their
// lists, and copying a range of a collection.
//
// A library grid's row 0 holds no item (a header row) and its column 0 is the
// row number; data row r (from 1) shows item r of the collection, which is
// kept here as a vector with item r at index r - 1. An index outside the
// grid or the collection is ignored without a word; only a list file that
// cannot be written is reported.
#pragma once

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace pel {

class Prompts;

// A library grid as these routines see it, in the grid's own numbering
// (row 0 the header row, column 0 the row number).
class LibraryGridRows {
 public:
  virtual ~LibraryGridRows() = default;
  virtual int RowCount() const = 0;  // header row included
  virtual int ColumnCount() const = 0;
  virtual std::string Text(int row, int column) const = 0;
  virtual void SetText(int row, int column, const std::string& text) = 0;
  virtual void RemoveRow(int row) = 0;
};

// The rows of a library grid an edit changed, in the grid's numbering: rows
// First to Last, both included (none when First > Last). Rows added or
// removed move every row after them, so an edit that adds or removes rows
// changes every row from the first of them on, through the end (Last lies
// past any row).
struct ChangedRows {
  int First = 1;
  int Last = INT_MAX;

  static ChangedRows All() { return {}; }
  static ChangedRows None() { return {1, 0}; }
  static ChangedRows From(int first) { return {first, INT_MAX}; }
  static ChangedRows Between(int a, int b) { return {std::min(a, b), std::max(a, b)}; }
  bool Any() const { return First <= Last; }
  bool operator==(const ChangedRows&) const = default;
};

// Exchanges data rows a and b (columns 1 and up) and the two matching items;
// sets changed to 1 when it did. Nothing happens, and changed keeps its value,
// when the grid has exactly two rows, a or b is 0 or past the last row, or a
// equals b. A collection of exactly two items is simply reversed.
void SwapGridRows(int a, int b, LibraryGridRows& grid, std::vector<std::string>& collection, int& changed);

// Removes the rows from the smaller to the larger of a and b (either order),
// and the same items.
void RemoveGridRows(int a, int b, LibraryGridRows& grid, std::vector<std::string>& collection);

// The same two for a library kept only as its collection, whose window
// rebuilds its grid from the items (row r is item r): true when items were
// exchanged, or removed.
bool SwapCollectionRows(int a, int b, std::vector<std::string>& collection);
bool RemoveCollectionRows(int a, int b, std::vector<std::string>& collection);

// Empties the collection and appends each line of the text file (CR LF, LF or
// CR line ends; a last line without one counts). Only a regular file of at
// most the text size (kTextFileCap) is read; any other (missing, too large,
// unreadable, a FIFO or a device) leaves the collection empty, at once.
void LoadListFile(const std::filesystem::path& path, std::vector<std::string>& collection);

// Replaces the file with the items, each followed by CR LF; the file is
// written whole (an empty collection leaves an empty file). A file that holds
// these lines already is left alone, so a window unloaded at exit with its
// list unchanged writes nothing; so is a file LoadListFile does not read (too
// large, not a regular file, unreadable), whose lines no collection holds.
// False, and the message window names the file and the reason, when the file
// could not be written.
bool SaveListFile(const std::filesystem::path& path, const std::vector<std::string>& collection, Prompts& prompts);

// Empties the target, then appends source items from the smaller to the
// larger of the 1-based indexes a and b, in order (indexes past the end are
// left out).
void CopyCollectionRange(int a, int b, const std::vector<std::string>& source, std::vector<std::string>& target);

}  // namespace pel
