#include "app/grid_utilities.h"

#include <cstdint>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/file_io.h"
#include "app/prompts.h"
#include "support/fifo_reader.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// A library grid of text cells: row 0 the header, column 0 the row number.
class FakeGrid : public LibraryGridRows {
 public:
  FakeGrid(int dataRows, int columns) {
    for (int r = 0; r <= dataRows; ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < columns; ++c) row.push_back(std::to_string(r) + ":" + std::to_string(c));
      cells.push_back(row);
    }
  }
  int RowCount() const override { return static_cast<int>(cells.size()); }
  int ColumnCount() const override { return static_cast<int>(cells[0].size()); }
  std::string Text(int r, int c) const override { return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  void SetText(int r, int c, const std::string& t) override { cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = t; }
  void RemoveRow(int r) override { cells.erase(cells.begin() + r); }
  std::vector<std::vector<std::string>> cells;
};

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("item" + std::to_string(i));
  return items;
}

TEST(GridUtilities, SwapExchangesRowsAndItemsButNotRowNumbers) {
  FakeGrid grid(5, 3);
  auto items = Items(5);
  int changed = 0;
  SwapGridRows(5, 1, grid, items, changed);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(grid.cells[1][0], "1:0");  // row numbers stay
  EXPECT_EQ(grid.cells[1][1], "5:1");
  EXPECT_EQ(grid.cells[1][2], "5:2");
  EXPECT_EQ(grid.cells[5][1], "1:1");
  EXPECT_EQ(grid.cells[3][1], "3:1");
  EXPECT_EQ(items, (std::vector<std::string>{"item5", "item2", "item3", "item4", "item1"}));
}

TEST(GridUtilities, SwapRefusals) {
  struct Case {
    int dataRows, a, b;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{3, 0, 2}, Case{3, 2, 4}, Case{3, -1, 2}}) {
    FakeGrid grid(c.dataRows, 3);
    const auto before = grid.cells;
    auto items = Items(c.dataRows);
    int changed = 7;
    SwapGridRows(c.a, c.b, grid, items, changed);
    EXPECT_EQ(changed, 7) << c.a << "," << c.b;
    EXPECT_EQ(grid.cells, before);
    EXPECT_EQ(items, Items(c.dataRows));
  }
}

TEST(GridUtilities, SwapOfTwoItemsReversesThemWhicheverRowComesFirst) {
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
    FakeGrid grid(2, 2);
    auto items = Items(2);
    int changed = 0;
    SwapGridRows(a, b, grid, items, changed);
    EXPECT_EQ(items, (std::vector<std::string>{"item2", "item1"}));
    EXPECT_EQ(changed, 1);
  }
}

TEST(GridUtilities, RemoveTakesTheRangeInEitherOrder) {
  FakeGrid grid(6, 2);
  auto items = Items(6);
  RemoveGridRows(5, 3, grid, items);
  EXPECT_EQ(items, (std::vector<std::string>{"item1", "item2", "item6"}));
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.cells[3][1], "6:1");
}

TEST(GridUtilities, CopyRangeReplacesTheTarget) {
  std::vector<std::string> target{"old"};
  CopyCollectionRange(4, 2, Items(5), target);
  EXPECT_EQ(target, (std::vector<std::string>{"item2", "item3", "item4"}));
  CopyCollectionRange(4, 9, Items(5), target);
  EXPECT_EQ(target, (std::vector<std::string>{"item4", "item5"}));
}

TEST(GridUtilities, ListFilesRoundTripAndReadAnyLineEnd) {
  test::TempDir dir;
  const auto path = dir.path() / "list.ini";
  std::vector<std::string> items{"C:\\lib\\one.tlp", "", "two"};
  RecordingPrompts prompts;
  ASSERT_TRUE(SaveListFile(path, items, prompts));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "C:\\lib\\one.tlp\r\n\r\ntwo\r\n");
  std::vector<std::string> back{"stale"};
  LoadListFile(path, back);
  EXPECT_EQ(back, items);

  { std::ofstream(path, std::ios::binary) << "a\nb\rc"; }
  LoadListFile(path, back);
  EXPECT_EQ(back, (std::vector<std::string>{"a", "b", "c"}));

  ASSERT_TRUE(SaveListFile(path, {}, prompts));
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_TRUE(text.empty());

  LoadListFile(dir.path() / "missing.ini", back);
  EXPECT_TRUE(back.empty());
}

// The file's identity on disk: a write replaces the file (a new inode), so an
// unchanged inode and time mean nothing was written.
std::pair<ino_t, std::int64_t> Identity(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {0, 0};
  return {st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST(GridUtilities, ListFilesAreWrittenOnlyWhenTheyChange) {
  test::TempDir dir;
  const auto path = dir.path() / "drm_lib.ini";
  RecordingPrompts prompts;
  ASSERT_TRUE(WriteWholeFile(path, "one\r\ntwo\r\n"));
  const auto before = Identity(path);
  EXPECT_TRUE(SaveListFile(path, {"one", "two"}, prompts));
  EXPECT_EQ(Identity(path), before);
  // The same items with other line ends are a change: the file is written
  // in the list's own form.
  ASSERT_TRUE(WriteWholeFile(path, "one\ntwo\n"));
  EXPECT_TRUE(SaveListFile(path, {"one", "two"}, prompts));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "one\r\ntwo\r\n");
  EXPECT_TRUE(SaveListFile(path, {"one", "two", "three"}, prompts));
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\n");
  // A missing file is written, even for an empty list.
  const auto missing = dir.path() / "pat_lib.ini";
  EXPECT_TRUE(SaveListFile(missing, {}, prompts));
  EXPECT_TRUE(std::filesystem::is_regular_file(missing));
  EXPECT_TRUE(prompts.Messages.empty());
}

// A list file the reader does not take gives an empty list at once, and the
// window's unload leaves that file as it is: a list over the text size, a
// FIFO (never waited on: the open does not wait for a writer) and a file the
// program may not read.
TEST(GridUtilities, AListFileThatWasNotReadIsNotWrittenBack) {
  test::TempDir dir;
  const auto large = dir.path() / "tpr_lib.ini";
  ASSERT_TRUE(WriteWholeFile(large, "one\r\n"));
  std::filesystem::resize_file(large, kTextFileCap.Max + 1);
  const auto fifo = dir.path() / "tcb_lib.ini";
  ASSERT_TRUE(test::MakeFifo(fifo));
  const auto locked = dir.path() / "tpm_libm.ini";
  ASSERT_TRUE(WriteWholeFile(locked, "one\r\n"));
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::vector<std::filesystem::path> paths{large, fifo};
  // Permission bits do not stop root.
  if (::geteuid() != 0) paths.push_back(locked);
  for (const auto& path : paths) {
    SCOPED_TRACE(path.filename().string());
    const auto before = Identity(path);
    const auto status = std::filesystem::status(path).type();
    std::vector<std::string> lines{"stale"};
    RecordingPrompts prompts;
    EXPECT_TRUE(test::ReturnsWithoutWaiting(path, [&] { LoadListFile(path, lines); }));
    EXPECT_TRUE(lines.empty());
    bool saved = false;
    EXPECT_TRUE(test::ReturnsWithoutWaiting(path, [&] { saved = SaveListFile(path, lines, prompts); }));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(Identity(path), before);
    EXPECT_EQ(std::filesystem::status(path).type(), status);
  }
  EXPECT_EQ(std::filesystem::file_size(large), kTextFileCap.Max + 1);
  // A list at the text size is read, and written when it changes.
  std::filesystem::resize_file(large, kTextFileCap.Max);
  std::vector<std::string> lines;
  LoadListFile(large, lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "one");
  RecordingPrompts prompts;
  EXPECT_TRUE(SaveListFile(large, {"one"}, prompts));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(large, text));
  EXPECT_EQ(text, "one\r\n");
}

// A list file that cannot be written says which and why, and leaves what was
// in its place. (Tests may run as root, whom permission bits do not stop: a
// folder in the file's place and a folder path through a plain file stop
// everyone.)
TEST(GridUtilities, AListFileThatCannotBeWrittenIsReported) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "tpr_lib.ini");
  ASSERT_TRUE(WriteWholeFile(dir.path() / "plain", "x"));
  const struct {
    std::filesystem::path path;
    std::string reason;
  } cases[] = {
      {dir.path() / "tpr_lib.ini", "Is a directory"},
      {dir.path() / "plain" / "tcb_lib.ini", "Not a directory"},
  };
  for (const auto& c : cases) {
    RecordingPrompts prompts;
    EXPECT_FALSE(SaveListFile(c.path, {"one"}, prompts)) << c.path;
    ASSERT_EQ(prompts.Messages.size(), 1u) << c.path;
    EXPECT_EQ(prompts.Messages[0], "Cannot write " + c.path.string() + ": " + c.reason);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "tpr_lib.ini"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "tpr_lib.ini"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "plain", text));
  EXPECT_EQ(text, "x");
}

}  // namespace
}  // namespace pel
