// The rows a library tells its window an edit changed, for the library
// tests: each edit of a table run in turn against the rows it should name.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/grid_utilities.h"

namespace pel::test {

struct RowsEdit {
  const char* edit;
  std::function<void()> run;
  ChangedRows rows;  // what the edit tells
};

// Runs the edits in order: each tells the library's Changed hook once, and
// names the rows given.
template <typename Library>
void ExpectEditsTellTheirRows(Library& lib, const std::vector<RowsEdit>& edits) {
  std::vector<ChangedRows> told;
  lib.Changed = [&told](const ChangedRows& rows) { told.push_back(rows); };
  for (const RowsEdit& e : edits) {
    told.clear();
    e.run();
    ASSERT_EQ(told.size(), 1u) << e.edit;
    EXPECT_EQ(told[0].First, e.rows.First) << e.edit;
    EXPECT_EQ(told[0].Last, e.rows.Last) << e.edit;
  }
  lib.Changed = nullptr;
}

}  // namespace pel::test
