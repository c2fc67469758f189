#include "app/ui/shown_rows.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/grid_utilities.h"
#include "app/ui/library_frame.h"
#include "support/ui/grid_cells.h"

namespace pel {
namespace {

constexpr int kRows = 3000;

// A library grid of kRows names in a shown window some twenty rows high,
// its rows written from the list as the library windows write theirs: the
// cells formed whole when a row has none, the name set otherwise. Every
// write is counted by row.
struct ListGrid {
  ListGrid() : grid(0, 2) {
    for (int n = 0; n < kRows; ++n) names.push_back("Name " + std::to_string(n));
    grid.verticalHeader()->setDefaultSectionSize(18);
    rows = new ShownRows(&grid, [this](int r) {
      ++writes[r];
      const QString name = QString::fromStdString(names[static_cast<std::size_t>(r)]);
      if (QTableWidgetItem* cell = grid.item(r, 1)) {
        cell->setText(name);
        return;
      }
      grid.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
      grid.setItem(r, 1, new QTableWidgetItem(name));
    });
    grid.resize(300, 400);
    rows->Update(kRows);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  int Written() const {
    int n = 0;
    for (const auto& [row, count] : writes) n += count;
    return n;
  }
  QString Text(int row) const { return test::CellText(&grid, row, 1); }

  std::vector<std::string> names;
  QTableWidget grid;
  ShownRows* rows = nullptr;
  std::map<int, int> writes;
};

// A grid of thousands of rows forms cells for the rows it shows (and the
// block of rows around them) only; rows scrolled into view get theirs, and
// a row's cell asked for by the window is formed with it.
TEST(ShownRows, OnlyTheRowsShownHaveCells) {
  ListGrid g;
  EXPECT_EQ(g.grid.rowCount(), kRows);
  EXPECT_EQ(g.Text(0), "Name 0");
  EXPECT_EQ(g.Text(20), "Name 20");
  EXPECT_LE(g.Written(), ShownRows::kBlockRows);
  EXPECT_EQ(g.grid.item(kRows - 1, 1), nullptr);
  EXPECT_EQ(g.grid.item(1500, 0), nullptr);

  g.grid.scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(g.Text(kRows - 1), QString("Name %1").arg(kRows - 1));
  EXPECT_EQ(g.grid.item(kRows - 1, 0)->text(), QString::number(kRows - 1));
  EXPECT_EQ(g.grid.item(1500, 0), nullptr);
  EXPECT_LE(g.Written(), 2 * ShownRows::kBlockRows);

  // The scroll bar dragged to the middle.
  g.grid.verticalScrollBar()->setValue(1500);
  QCoreApplication::processEvents();
  EXPECT_EQ(g.Text(1500), "Name 1500");
  ASSERT_NE(GridCell(&g.grid, 2200, 1), nullptr);
  EXPECT_EQ(GridCell(&g.grid, 2200, 1)->text(), "Name 2200");
  EXPECT_EQ(GridCell(&g.grid, kRows, 1), nullptr);
  EXPECT_FALSE(g.rows->Formed(700));
  EXPECT_EQ(g.grid.item(700, 1), nullptr);
  for (const auto& [row, count] : g.writes) EXPECT_EQ(count, 1) << row;
}

// An edit writes the rows it changed that have cells, and no other: a
// rename one row; rows added or removed every row with cells from the first
// of them on (the rows after them moved), the cells of rows kept as they
// are (the mark of the current cell stays); rows past the new end go.
TEST(ShownRows, AnEditWritesTheRowsItChangedOnly) {
  ListGrid g;
  MarkCurrentCell(&g.grid, false);
  g.grid.setCurrentCell(3, 1);
  const QColor marked(0x80, 0x80, 0x80);
  ASSERT_EQ(g.grid.item(3, 1)->background().color(), marked);
  QTableWidgetItem* kept = g.grid.item(0, 1);

  struct Case {
    const char* edit;
    std::function<void()> change;
    ChangedRows rows;
    std::vector<int> written;  // rows written again, besides none
  };
  const Case cases[] = {
      {"row 4 renamed", [&] { g.names[3] = "Renamed"; }, ChangedRows::Between(4, 4), {3}},
      {"rows 2 and 6 exchanged", [&] { std::swap(g.names[1], g.names[5]); }, ChangedRows::Between(2, 6),
       {1, 2, 3, 4, 5}},
      {"nothing", [] {}, ChangedRows::None(), {}},
  };
  for (const Case& c : cases) {
    g.writes.clear();
    c.change();
    g.rows->Update(kRows, c.rows);
    std::vector<int> written;
    for (const auto& [row, count] : g.writes) written.push_back(row);
    EXPECT_EQ(written, c.written) << c.edit;
  }
  EXPECT_EQ(g.Text(3), "Renamed");
  EXPECT_EQ(g.Text(1), "Name 5");
  EXPECT_EQ(g.Text(5), "Name 1");
  EXPECT_EQ(g.grid.item(0, 1), kept);
  EXPECT_EQ(g.grid.item(3, 1)->background().color(), marked);

  // A row added before row 11: rows 11 on move down; only those with cells
  // are written, once each.
  g.writes.clear();
  g.names.insert(g.names.begin() + 10, "Added");
  g.rows->Update(kRows + 1, ChangedRows::From(11));
  EXPECT_EQ(g.grid.rowCount(), kRows + 1);
  EXPECT_EQ(g.Text(10), "Added");
  EXPECT_EQ(g.Text(11), "Name 10");
  EXPECT_EQ(g.writes.begin()->first, 10);
  EXPECT_EQ(g.Written(), ShownRows::kBlockRows - 10);
  EXPECT_EQ(g.grid.item(0, 1), kept);

  // Rows 1 to 5 removed: the rows with cells show the names moved up, the
  // last rows go.
  g.names.erase(g.names.begin(), g.names.begin() + 5);
  g.rows->Update(static_cast<int>(g.names.size()), ChangedRows::From(1));
  EXPECT_EQ(g.grid.rowCount(), kRows - 4);
  EXPECT_EQ(g.Text(5), "Added");
  g.grid.scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(g.Text(kRows - 5), QString("Name %1").arg(kRows - 1));

  // Every row changed (a sort, a load): the rows with cells are written,
  // the rows without stay without.
  g.writes.clear();
  g.rows->Update(10);
  EXPECT_EQ(g.grid.rowCount(), 10);
  EXPECT_EQ(g.Written(), 10);
  EXPECT_EQ(g.Text(9), QString::fromStdString(g.names[9]));
}

}  // namespace
}  // namespace pel
