// The string grid control: a table view over a TBaseStrGrid. The grid stays the one place
// of the rules for content, search and selection; the control shows it, maps the grid
// options to the view's settings, paints with the grid's cursor and text colours and adds
// the keys (Delete, Ctrl+C, Ctrl+V), the Ctrl+click row copy and the content hints.
// Columns and rows are the grid's (fixed ones included); the first fixed row and column
// are the view's headers. After changing the grid directly, call UpdateFromGrid.
//
// Ctrl+C and Ctrl+V go through the clipboard seam (kestro/seams.h), which the host owns:
// a Qt program installs the Qt forms once at start-up (InstallQtSeams of kestro_qt) before
// it shows a grid. Without them the keys reach the console clipboard, a text kept inside
// the process that no other program sees. The control installs nothing itself, so a
// host's own seams (or a test's) stay in place.
#pragma once
#include <QTableView>
#include <map>
#include <utility>

#include "assembler/str_grid.h"

class QHeaderView;
class TStrGridModel;

// The grid options, as bits of Options().
enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goColSizing = 1u << 6,
  goRowMoving = 1u << 7,
  goRowSelect = 1u << 8,
  goThumbTracking = 1u << 9,
};

class TStrGridControl : public QTableView {
  Q_OBJECT
public:
  explicit TStrGridControl(QWidget* parent = nullptr);
  ~TStrGridControl() override;

  TBaseStrGrid& Grid() { return grid_; }
  const TBaseStrGrid& Grid() const { return grid_; }
  // Shows the grid's present size, texts, widths, row height, colours, current cell and
  // selection, keeping the scroll position and the current cell in view.
  void UpdateFromGrid();

  unsigned Options() const { return options_; }
  void SetOptions(unsigned options);

  // ---- display
  // Default row height = height of "X" in the grid's font + 3; also run on a font change.
  void UpdateRowHeight();
  void BeginUpdate();
  void EndUpdate();
  // From now on the vertical bar's page, and so its thumb, is (maximum - minimum) * 5 /
  // row count; a click in its trough still pages by the visible rows.
  void SetProportionalScroll();
  bool IsVerticalScrollVisible() const;
  bool IsHorizontalScrollVisible() const;
  // Grid row shown at the top of the scrolling part, and how many rows fit below it.
  int TopRow() const;
  int VisibleRowCount() const;
  bool RowIsVisible(int row) const;
  // Scrolls so that the row is the last one shown (as far down as the rows above allow).
  void BottomRow(int row);
  // Fills the cell's rectangle, widened by 4 pixels to the left, from the next paint on,
  // until ClearFills or a fill of another colour. Only cells outside the headers.
  void FillCell(int col, int row, TColor color);
  void ClearFills();
  void InvalidateCell(int col, int row);
  void InvalidateGrid();
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  void InvalidateCurRow() { InvalidateRow(grid_.Row()); }
  // The cell's rectangle in the viewport; empty for header cells and rows not laid out.
  QRect CellRect(int col, int row) const;

  // ---- colours: stored in the grid, painted by the control
  void SetColorCursor(TColor c);
  void SetCursorTextColor(TColor c);
  void SetColorTextDisabled(TColor c);
  void SetColorTextEnabled(TColor c);

  // ---- content helpers that change widths (measured with the grid's font)
  void HeaderCell(int col, const std::string& text, bool autoSize);
  void ResizeColHeader(int col);
  void ResizeColText(int col);

  // ---- mouse
  bool MouseContentHints() const { return contentHints_; }
  void SetMouseContentHints(bool on);
  // The hint as last set from the cell under the mouse (plain text).
  QString Hint() const { return hint_; }

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void updateGeometries() override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void ApplyRowHeight();
  void ApplyColumnWidths();
  void ApplyColours();
  void ApplySelection();
  void ApplyProportionalScroll();
  void PageByVisibleRows(int action);
  void SetColour(TColor& field, TColor c);
  QModelIndex IndexOf(int col, int row) const;
  void DeleteKey();
  void CtrlKey(int key);
  void DuplicateCurrentRow();
  void HintCell(int col, int row);  // (-1, -1): no cell
  void ShowHint(const QPoint& globalPos, QWidget* over);
  bool HeaderHintEvent(QHeaderView* header, QEvent* e);
  bool PaintCorner();

  TBaseStrGrid grid_;
  TStrGridModel* model_;
  unsigned options_ = 0;
  bool syncing_ = false;
  bool proportional_ = false;
  bool contentHints_ = false;
  QString hint_;
  QFont shownFont_;  // the font the row height was last taken from
  QWidget* corner_ = nullptr;
  std::map<std::pair<int, int>, TColor> fills_;
};
