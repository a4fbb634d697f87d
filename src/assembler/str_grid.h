// The string grid the assembly job fills as its mutation table: rows and columns of
// texts with an optional object per cell, fixed header rows and columns, column widths,
// a current cell and a row selection, and the editing and search helpers. No GUI: a
// view draws it (and measures text through TextWidth when it has a real font).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sanger/image32.h"  // TColor

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TBaseStrGrid {
public:
  TBaseStrGrid();
  virtual ~TBaseStrGrid() = default;

  // ---- size and cells
  int RowCount() const { return FRows; }
  void SetRowCount(int n);
  int ColCount() const { return FCols; }
  void SetColCount(int n);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int n);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int n);
  int RowCountEx() const { return FRows - FFixedRows; }
  const std::string& Cells(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  std::shared_ptr<void> Objects(int col, int row) const;
  void SetObject(int col, int row, std::shared_ptr<void> obj);
  int ColWidths(int col) const;
  void SetColWidth(int col, int width);
  int DefaultColWidth = 80;
  int DefaultRowHeight = 15;
  // Pixel width of a text in the grid's font; a view sets it, the default counts 7 per character.
  std::function<int(const std::string&)> TextWidth;

  // ---- current cell and selection
  int Row() const { return FRow; }
  int Col() const { return FCol; }
  void SetCurrent(int col, int row);
  TGridRect Selection() const { return FSel; }
  void SetSelection(const TGridRect& r) { FSel = r; }
  bool RangeSelect = true;
  int CursorPosition();
  void SetCursorPosition(int row);
  std::function<void(TBaseStrGrid& Sender)> OnCurPosChanged;

  // ---- content
  virtual void Clear();
  void ClearAll();
  bool IsEmpty() const;
  void HeaderCell(int col, const std::string& text, bool autoSize);
  void ResizeColHeader(int col);
  void ResizeColText(int col);
  void ClearRow(int row);
  void AddRowAndFocus();
  void InsertRow(int belowRow);
  void InsertColumn(int afterCol);
  virtual void DeleteRow(int row);
  virtual void DeleteCurrentRow();
  void DeleteSelectedRows();
  // False (and an information box) when the current row's cell of that column holds an object.
  virtual bool DeleteCol(int col);
  void FixFixedRow();
  virtual std::shared_ptr<void> GetItem(int index) const { return Objects(0, index); }
  void FreeObject(int row) { SetObject(0, row, nullptr); }
  void ClearObjAssignment();
  void MoveRow(int from, int to);

  // ---- search and selection moves
  int FindOnRow(int row, const std::string& text, bool caseSensitive) const;
  int FindOnCol(int col, const std::string& text, bool caseSensitive) const;
  bool FindNext(const std::string& text, bool caseSensitive);
  void FindText(int startCol, int startRow, const std::string& text, int& resultCol, int& resultRow,
                bool caseSensitive) const;
  int FindUniqueEntries(int col) const;
  void SelectAll();
  int SelCount() const;
  void MoveCursorDown();
  void MoveCursorUp();
  bool MoveSelectedUp();
  bool MoveSelectedDown();

  int HeaderSpacing = 7;
  std::string FileName;
  bool DelKeyDeleteRows = false;
  bool DelDeletesContent = false;
  TColor ColorCursor = 0x800000;
  TColor CursorTextColor = 0x00FFFF;
  TColor ColorTextDisabled = 0x808080;
  TColor ColorTextEnabled = 0;
  bool MouseDuplicateLine = false;
  bool OwnObjects = false;
  std::function<void(TBaseStrGrid& Sender)> OnBeforeDelete, OnAfterDelete;

private:
  struct RCell {
    std::string Text;
    std::shared_ptr<void> Object;
  };
  RCell& At(int col, int row);
  const RCell& At(int col, int row) const;
  void CheckCell(int col, int row) const;
  void KeepInsideRows();
  void KeepCurrentOutOfFixed();

  int FRows = 0, FCols = 0, FFixedRows = 0, FFixedCols = 0;
  int FRow = 0, FCol = 0;
  TGridRect FSel;
  std::vector<std::vector<RCell>> FGrid;  // [row][col]
  std::vector<int> FWidths;
};
