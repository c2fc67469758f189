#include "app/grid_utilities.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/file_io.h"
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
  ASSERT_TRUE(SaveListFile(path, items));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "C:\\lib\\one.tlp\r\n\r\ntwo\r\n");
  std::vector<std::string> back{"stale"};
  LoadListFile(path, back);
  EXPECT_EQ(back, items);

  { std::ofstream(path, std::ios::binary) << "a\nb\rc"; }
  LoadListFile(path, back);
  EXPECT_EQ(back, (std::vector<std::string>{"a", "b", "c"}));

  ASSERT_TRUE(SaveListFile(path, {}));
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_TRUE(text.empty());

  LoadListFile(dir.path() / "missing.ini", back);
  EXPECT_TRUE(back.empty());
}

}  // namespace
}  // namespace pel
