// The mutation table grid: rows, fixed header row, widths, search and moves.
#include <gtest/gtest.h>

#include "assembler/str_grid.h"
#include "kestro/seams.h"

namespace {

struct CountingBeeper : IBeeper {
  int* beeps;
  explicit CountingBeeper(int* b) : beeps(b) {}
  void Beep(int hz, int ms) override { *beeps += hz == 800 && ms == 50; }
};

// Header row "H", data rows a..d in column 1.
void FillFour(TBaseStrGrid& g) {
  g.SetColCount(3);
  g.SetRowCount(5);
  const char* col1[] = {"H", "apple", "Berry", "apple", "cherry"};
  for (int r = 0; r < 5; ++r) {
    g.SetCell(0, r, std::to_string(r));
    g.SetCell(1, r, col1[r]);
  }
}

std::string Column(const TBaseStrGrid& g, int c) {
  std::string s;
  for (int r = 0; r < g.RowCount(); ++r) s += g.Cells(c, r) + "|";
  return s;
}

TEST(BaseStrGrid, EmptinessAndHeaderRow) {
  TBaseStrGrid g;
  g.ClearAll();
  EXPECT_TRUE(g.IsEmpty());  // one row, none fixed
  EXPECT_EQ(g.ColCount(), 1);
  g.SetRowCount(2);
  g.FixFixedRow();
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_FALSE(g.IsEmpty());
  g.SetCurrent(0, 1);
  g.SetCell(0, 1, "data");
  g.DeleteCurrentRow();  // header + one data row: emptied, not removed
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cells(0, 1), "");
  g.Clear();
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_TRUE(g.IsEmpty());
}

TEST(BaseStrGrid, HeaderWidths) {
  TBaseStrGrid g;
  g.HeaderCell(1, "x", true);  // 7 + 2 x 7 = 21
  EXPECT_EQ(g.ColWidths(1), 21);
  g.HeaderSpacing = 0;
  g.HeaderCell(2, "", true);
  EXPECT_EQ(g.ColWidths(2), 20);
  g.HeaderCell(3, "Long header text", false);
  EXPECT_EQ(g.ColWidths(3), 80);
  g.SetCell(3, 2, "abc");
  g.ResizeColText(3);
  EXPECT_EQ(g.ColWidths(3), 41);  // the widest text (21), at least 20, + 20
}

TEST(BaseStrGrid, SearchAndUniqueEntries) {
  TBaseStrGrid g;
  FillFour(g);
  EXPECT_EQ(g.FindOnCol(1, "APPLE", false), 1);
  EXPECT_EQ(g.FindOnCol(1, "APPLE", true), -1);
  EXPECT_EQ(g.FindOnRow(2, "berry", false), 1);
  EXPECT_EQ(g.FindUniqueEntries(1), 3);  // the distinct data values: apple, berry, cherry
  int c = 0, r = 0;
  g.FindText(0, 0, "apple", c, r, true);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(r, -1);
  g.SetCurrent(1, 1);
  ASSERT_TRUE(g.FindNext("PP", false));
  EXPECT_EQ(g.Row(), 3);
  EXPECT_FALSE(g.FindNext("PP", true));
}

TEST(BaseStrGrid, RowEditingAndMoves) {
  int beeps = 0;
  seams::SetBeeper(std::make_unique<CountingBeeper>(&beeps));
  TBaseStrGrid g;
  FillFour(g);
  g.SetCurrent(1, 2);
  EXPECT_EQ(g.SelCount(), 0);
  g.InsertRow(2);
  EXPECT_EQ(Column(g, 1), "H|apple|Berry||apple|cherry|");
  EXPECT_EQ(g.Row(), 3);
  g.DeleteRow(3);
  EXPECT_EQ(Column(g, 1), "H|apple|Berry|apple|cherry|");
  g.SetCurrent(1, 4);
  EXPECT_TRUE(g.MoveSelectedUp());
  EXPECT_EQ(Column(g, 1), "H|apple|Berry|cherry|apple|");
  g.SetCurrent(1, 1);
  EXPECT_FALSE(g.MoveSelectedUp());  // the first data row cannot pass the header
  g.SetCurrent(1, 4);
  EXPECT_FALSE(g.MoveSelectedDown());
  EXPECT_EQ(beeps, 2);
  g.SetSelection({0, 2, 2, 3});
  g.DeleteSelectedRows();
  EXPECT_EQ(Column(g, 1), "H|apple|apple|");
  g.SelectAll();
  EXPECT_EQ(g.SelCount(), 1);
  g.SetObject(2, g.Row(), std::make_shared<int>(5));
  EXPECT_FALSE(g.DeleteCol(2));
  EXPECT_EQ(g.ColCount(), 3);
  g.ClearObjAssignment();
  EXPECT_TRUE(g.DeleteCol(2));
  EXPECT_EQ(g.ColCount(), 2);
  seams::SetBeeper(nullptr);
}

// Deleting the selected rows from the bottom up: every call takes one row, and the
// selection stays on the row the cursor moved to.
TEST(BaseStrGrid, DeletingFromTheBottomTakesARowEachTime) {
  TBaseStrGrid g;
  FillFour(g);
  g.SetCurrent(1, 4);
  for (const char* left : {"H|apple|Berry|apple|", "H|apple|Berry|", "H|apple|"}) {
    g.DeleteSelectedRows();
    EXPECT_EQ(Column(g, 1), left);
    EXPECT_EQ(g.Row(), g.RowCount() - 1);
    EXPECT_EQ(g.Selection().Top, g.Row());
    EXPECT_EQ(g.Selection().Bottom, g.Row());
  }
}

// A table refilled from one row, as the mutation report does: the cursor goes below the
// header once the header row becomes fixed, and right of a fixed column.
TEST(BaseStrGrid, CursorLeavesRowsAndColumnsThatBecomeFixed) {
  TBaseStrGrid g;
  g.SetColCount(4);
  g.SetRowCount(1);
  g.SetFixedCols(1);
  ASSERT_EQ(g.Row(), 0);
  g.SetRowCount(3);
  g.FixFixedRow();
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  g.SetFixedRows(2);
  EXPECT_EQ(g.Row(), 2);
  g.SetCurrent(1, 2);
  g.SetFixedCols(2);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Selection().Top, 2);
}

}  // namespace
