/*
 * Keeps a table of cells, each a text with an optional shared object, along with column widths, a
 * current cell, a selection and the counts of fixed rows and columns. Cells are reached through
 * At, which throws on an index outside the grid. The size setters keep at least one row and one
 * column and pull the fixed counts, current cell and selection back inside. SetCurrent shrinks the
 * selection to one cell, so the methods that call it drop a wider one.
 */
#include "assembler/str_grid.h"

#include <algorithm>
#include <stdexcept>

#include "kestro/message_boxes.h"
#include "kestro/seams.h"
#include "sanger/letters.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = UpCaseAscii(c);
  return s;
}

bool SameText(const std::string& a, const std::string& b, bool caseSensitive) {
  return caseSensitive ? a == b : Upper(a) == Upper(b);
}

bool ContainsText(const std::string& cell, const std::string& text, bool caseSensitive) {
  // An empty text is found in every cell, since find matches it at position 0.
  return caseSensitive ? cell.find(text) != std::string::npos : Upper(cell).find(Upper(text)) != std::string::npos;
}

void RefuseBeep() { seams::Beeper().Beep(800, 50); }

}  // namespace

// A new grid has five rows and five columns, one of each fixed, as a string grid does.
TBaseStrGrid::TBaseStrGrid() {
  TextWidth = [](const std::string& s) { return 7 * static_cast<int>(s.size()); };
  SetColCount(5);
  SetRowCount(5);
  FFixedRows = FFixedCols = 1;
  FRow = FCol = 1;
  FSel = {1, 1, 1, 1};
}

void TBaseStrGrid::CheckCell(int col, int row) const {
  if (col < 0 || col >= FCols || row < 0 || row >= FRows)
    throw std::out_of_range("Grid index out of range: " + std::to_string(col) + ", " + std::to_string(row));
}

TBaseStrGrid::RCell& TBaseStrGrid::At(int col, int row) {
  CheckCell(col, row);
  return FGrid[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

const TBaseStrGrid::RCell& TBaseStrGrid::At(int col, int row) const {
  CheckCell(col, row);
  return FGrid[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TBaseStrGrid::SetRowCount(int n) {
  n = std::max(n, 1);
  FRows = n;
  // Only added rows get blank cells here; rows that stay keep theirs, and rows cut off at the end
  // lose text and object.
  FGrid.resize(static_cast<size_t>(n), std::vector<RCell>(static_cast<size_t>(FCols)));
  KeepInsideRows();
}

// Fixed rows, the current row and the selection after the row count went down.
void TBaseStrGrid::KeepInsideRows() {
  // At least one row stays unfixed, so a grid cut to a single row has no fixed row left. Growing
  // it again does not bring the header back; FixFixedRow does.
  FFixedRows = std::min(FFixedRows, FRows - 1);
  FRow = std::min(FRow, FRows - 1);
  FSel.Top = std::min(FSel.Top, FRows - 1), FSel.Bottom = std::min(FSel.Bottom, FRows - 1);
}

// The cursor never rests on a fixed row or column, where keys would edit a header.
void TBaseStrGrid::KeepCurrentOutOfFixed() {
  // Each fixed count is below its row or column count, so the larger values still name a real cell
  // and SetCurrent does not throw.
  if (FRow < FFixedRows || FCol < FFixedCols) SetCurrent(std::max(FCol, FFixedCols), std::max(FRow, FFixedRows));
}

void TBaseStrGrid::SetColCount(int n) {
  n = std::max(n, 1);
  FCols = n;
  for (auto& row : FGrid) row.resize(static_cast<size_t>(n));
  FWidths.resize(static_cast<size_t>(n), DefaultColWidth);
  FFixedCols = std::min(FFixedCols, n - 1);
  FCol = std::min(FCol, n - 1);
  FSel.Left = std::min(FSel.Left, n - 1), FSel.Right = std::min(FSel.Right, n - 1);
}

void TBaseStrGrid::SetFixedRows(int n) {
  if (n < 0 || n >= FRows) throw std::out_of_range("Fixed row count must be less than row count");
  FFixedRows = n;
  KeepCurrentOutOfFixed();
}

void TBaseStrGrid::SetFixedCols(int n) {
  if (n < 0 || n >= FCols) throw std::out_of_range("Fixed column count must be less than column count");
  FFixedCols = n;
  KeepCurrentOutOfFixed();
}

const std::string& TBaseStrGrid::Cells(int col, int row) const { return At(col, row).Text; }
void TBaseStrGrid::SetCell(int col, int row, const std::string& text) { At(col, row).Text = text; }
std::shared_ptr<void> TBaseStrGrid::Objects(int col, int row) const { return At(col, row).Object; }
void TBaseStrGrid::SetObject(int col, int row, std::shared_ptr<void> obj) { At(col, row).Object = std::move(obj); }

int TBaseStrGrid::ColWidths(int col) const {
  // Row 0 exists in every grid, so this tests the column alone.
  CheckCell(col, 0);
  return FWidths[static_cast<size_t>(col)];
}

void TBaseStrGrid::SetColWidth(int col, int width) {
  CheckCell(col, 0);
  FWidths[static_cast<size_t>(col)] = width;
}

void TBaseStrGrid::SetCurrent(int col, int row) {
  CheckCell(col, row);
  FCol = col, FRow = row;
  // A change made here does not call OnCurPosChanged; only SetCursorPosition does that.
  FSel = {col, row, col, row};
}

int TBaseStrGrid::CursorPosition() {
  // Reading the position can move it: in a grid that is not empty, a cursor on row 0 goes to row
  // 1, which also resets the selection.
  if (FRow == 0 && !IsEmpty() && FRows > 1) SetCurrent(FCol, 1);
  return FRow;
}

void TBaseStrGrid::SetCursorPosition(int row) {
  // Row 0, the current row and rows past the end are ignored without an exception, and the handler
  // is not called for them.
  if (row <= 0 || FRows == 1 || row == FRow || row >= FRows) return;
  SetCurrent(FCol, row);
  if (OnCurPosChanged) OnCurPosChanged(*this);
}

void TBaseStrGrid::Clear() {
  FileName.clear();
  // Row 0 keeps its texts, objects and columns. With one row the fixed count falls to 0, which is
  // what IsEmpty looks for.
  SetRowCount(1);
}

void TBaseStrGrid::ClearAll() {
  SetColCount(1);
  SetRowCount(1);
  ClearRow(0);
}

bool TBaseStrGrid::IsEmpty() const { return FFixedRows >= FRows || (FFixedRows == 0 && FRows == 1); }

void TBaseStrGrid::HeaderCell(int col, const std::string& text, bool autoSize) {
  SetCell(col, 0, text);
  if (autoSize) ResizeColHeader(col);
}

void TBaseStrGrid::ResizeColHeader(int col) {
  // With the default TextWidth and spacing a four-letter header takes 4 * 7 + 2 * 7 = 42; an empty
  // one gets the minimum of 20.
  SetColWidth(col, std::max(TextWidth(Cells(col, 0)) + 2 * HeaderSpacing, 20));
}

void TBaseStrGrid::ResizeColText(int col) {
  int widest = 20;
  // Row 0 is left out, so a long header does not widen the column. Ten letters at the default 7
  // give 70, and 90 with the margin; a column without text gets 40.
  for (int r = 1; r < FRows; ++r) widest = std::max(widest, TextWidth(Cells(col, r)));
  SetColWidth(col, widest + 20);
}

void TBaseStrGrid::ClearRow(int row) {
  // Only the texts go; the objects of the row stay assigned.
  for (int c = 0; c < FCols; ++c) At(c, row).Text.clear();
}

void TBaseStrGrid::AddRowAndFocus() {
  SetRowCount(FRows + 1);
  SetCurrent(FCol, FRows - 1);
  ClearRow(FRows - 1);
}

void TBaseStrGrid::MoveRow(int from, int to) {
  CheckCell(0, from), CheckCell(0, to);
  auto row = std::move(FGrid[static_cast<size_t>(from)]);
  FGrid.erase(FGrid.begin() + from);
  // The row is already out, so to is its index in the finished grid: moving row 4 to 2 turns the
  // old rows 2 and 3 into 3 and 4.
  FGrid.insert(FGrid.begin() + to, std::move(row));
}

void TBaseStrGrid::InsertRow(int belowRow) {
  SetRowCount(FRows + 1);
  // In a grid of 5 rows, belowRow 1 gives target 2: the new row 5 moves there and the old row 2
  // becomes row 3. A belowRow past the end leaves the new row last.
  const int target = std::clamp(belowRow + 1, 0, FRows - 1);
  MoveRow(FRows - 1, target);
  SetCurrent(FCol, target);
  ClearRow(target);
}

void TBaseStrGrid::InsertColumn(int afterCol) {
  SetColCount(FCols + 1);
  const int target = std::clamp(afterCol + 1, 0, FCols - 1);
  for (auto& row : FGrid) {
    RCell cell = std::move(row.back());
    row.pop_back();
    row.insert(row.begin() + target, std::move(cell));
  }
  // The new column's width moves with its cells, otherwise the columns to its right would swap
  // widths.
  const int w = FWidths.back();
  FWidths.pop_back();
  FWidths.insert(FWidths.begin() + target, w);
  SetCurrent(target, FRow);
  for (int r = 0; r < FRows; ++r) At(target, r) = RCell{};
}

void TBaseStrGrid::DeleteRow(int row) {
  CheckCell(0, row);
  const int former = FRow;
  // FreeObject releases the object in column 0 only; objects in other columns go when the row
  // itself is erased.
  if (OwnObjects) FreeObject(row);
  ClearRow(row);
  // The last remaining row is emptied but not removed, as the grid must keep one.
  if (FRows > FFixedRows && FRows > 1) {
    FGrid.erase(FGrid.begin() + row);
    --FRows;
    KeepInsideRows();
  }
  if (former < FRows && former != 0) FRow = former;
  FixFixedRow();
}

void TBaseStrGrid::DeleteCurrentRow() {
  // With fewer than three rows, or on a fixed row, only the texts are cleared and the row count
  // stays.
  if (FRow >= FFixedRows && FRows >= 3)
    DeleteRow(FRow);
  else
    ClearRow(FRow);
}

void TBaseStrGrid::DeleteSelectedRows() {
  if (IsEmpty()) return;
  const int top = std::min(FSel.Top, FSel.Bottom), bottom = std::max(FSel.Top, FSel.Bottom);
  // From the bottom up, because each deletion shifts the rows below it and would make the
  // remaining indexes wrong.
  for (int r = std::min(bottom, FRows - 1); r >= top; --r) DeleteRow(r);
}

bool TBaseStrGrid::DeleteCol(int col) {
  // Only the current row's cell is tested; objects in other rows of the column do not stop the
  // deletion. A column outside the grid throws here, before anything has changed.
  if (Objects(col, FRow)) {
    ShowInfo("Cannot delete this column.");
    return false;
  }
  const int former = FCol;
  for (int r = 0; r < FRows; ++r) At(col, r) = RCell{};
  if (FCols > 1) {
    for (auto& row : FGrid) row.erase(row.begin() + col);
    FWidths.erase(FWidths.begin() + col);
    --FCols;
    FFixedCols = std::min(FFixedCols, FCols - 1);
    FCol = std::min(FCol, FCols - 1);
  }
  if (former < FCols) FCol = former;
  return true;
}

void TBaseStrGrid::FixFixedRow() {
  // A grid of two or more rows gets a header row even if none was set, and a single row counts as
  // content-free with no fixed row.
  if (FRows > 1 && FFixedRows == 0) FFixedRows = 1;
  if (FRows < 2) FFixedRows = 0;
  KeepCurrentOutOfFixed();
}

void TBaseStrGrid::ClearObjAssignment() {
  for (auto& row : FGrid)
    for (auto& cell : row) cell.Object.reset();
}

int TBaseStrGrid::FindOnRow(int row, const std::string& text, bool caseSensitive) const {
  for (int c = 0; c < FCols; ++c)
    if (SameText(Cells(c, row), text, caseSensitive)) return c;
  return -1;
}

int TBaseStrGrid::FindOnCol(int col, const std::string& text, bool caseSensitive) const {
  for (int r = 0; r < FRows; ++r)
    if (SameText(Cells(col, r), text, caseSensitive)) return r;
  return -1;
}

bool TBaseStrGrid::FindNext(const std::string& text, bool caseSensitive) {
  int col = FCol, row = FRow;
  if (col == FCols - 1 && row == FRows - 1) {
    row = std::min(FFixedRows + 1, FRows - 1);
    col = std::min(FFixedCols + 1, FCols - 1);
  } else if (col == FCols - 1) {
    ++row;
    col = -1;  // the search starts right of this: at column 0
  }
  if (row >= FRows) return false;
  // The first row is searched from the cell right of the start, later rows from column 0. Without
  // a match the current cell and selection stay as they were.
  for (int r = row, c = col + 1; r < FRows; ++r, c = 0) {
    for (; c < FCols; ++c) {
      if (r < FFixedRows || c < FFixedCols) continue;  // not selectable
      if (ContainsText(Cells(c, r), text, caseSensitive)) {
        SetCurrent(c, r);
        return true;
      }
    }
  }
  return false;
}

void TBaseStrGrid::FindText(int, int, const std::string&, int& resultCol, int& resultRow, bool) const {
  resultCol = resultRow = -1;
}

int TBaseStrGrid::FindUniqueEntries(int col) const {
  if (FRows < 2) return 0;
  int n = 0;
  for (int r = 0; r < FRows - 1; ++r) {
    bool later = false;
    for (int s = r + 1; s < FRows && !later; ++s) later = SameText(Cells(col, r), Cells(col, s), false);
    n += later ? 0 : 1;
  }
  return n;
}

void TBaseStrGrid::SelectAll() {
  if (!RangeSelect || FRows < 2) return;
  // Row 0 stays out however many rows are fixed; the selection's columns and the current cell do
  // not change.
  FSel.Top = 1;
  FSel.Bottom = FRows - 1;
}

int TBaseStrGrid::SelCount() const { return std::abs(FSel.Bottom - FSel.Top); }

void TBaseStrGrid::MoveCursorDown() {
  if (FRow < FRows - 1) SetCurrent(FCol, FRow + 1);
}

void TBaseStrGrid::MoveCursorUp() {
  if (FRow > 0 && FRow - 1 >= FFixedRows) SetCurrent(FCol, FRow - 1);
}

bool TBaseStrGrid::MoveSelectedUp() {
  if (FRow > FFixedRows) {
    MoveRow(FRow, FRow - 1);
    // The cursor follows the moved row, so repeated calls carry the same row further up until it
    // meets the fixed rows.
    SetCurrent(FCol, FRow - 1);
    return true;
  }
  RefuseBeep();
  return false;
}

bool TBaseStrGrid::MoveSelectedDown() {
  if (FRow >= FFixedRows && FRow < FRows - 1) {
    MoveRow(FRow, FRow + 1);
    SetCurrent(FCol, FRow + 1);
    return true;
  }
  RefuseBeep();
  return false;
}
