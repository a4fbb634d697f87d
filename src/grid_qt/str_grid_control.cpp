/*
 * Shows a string grid in a QTableView and keeps the two in step. Grid coordinates include the
 * header rows and columns while view coordinates do not, so crossing between them means adding or
 * subtracting HeaderRows and HeaderCols. Changes in the grid reach the view through
 * UpdateFromGrid, which reloads the model and applies sizes, colours and selection again. The
 * user's column sizing, row moves and selection travel back through the header signals and the
 * currentChanged and selectionChanged overrides. The shared flag syncing_ is up while the code
 * itself changes the view, so that the resulting signals are not written back into the grid.
 */
#include "grid_qt/str_grid_control.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>

#include "grid_qt/str_grid_model.h"

namespace {

// goRangeSelect is not among these, so the view starts with single selection.
constexpr unsigned kDefaultOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                     goDrawFocusSelected | goColSizing | goRowMoving | goRowSelect |
                                     goThumbTracking;

// Colour values keep red in the low byte.
QColor ToQt(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

TStrGridControl::TStrGridControl(QWidget* parent) : QTableView(parent), model_(new TStrGridModel(grid_, this)) {
  resize(380, 280);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);  // follows its parent on every side
  // An own font: a font set on the parent later does not reach the grid.
  QFont own = font();
  own.setResolveMask(QFont::AllPropertiesResolved);
  setFont(own);
  shownFont_ = font();
  // The font is looked up at each call, so text is measured with the current font even after a
  // change.
  grid_.TextWidth = [this](const std::string& s) { return QFontMetrics(font()).horizontalAdvance(FromUtf8(s)); };
  grid_.DefaultColWidth = 80;
  grid_.DefaultRowHeight = 15;

  // The model goes in before SetOptions runs, because ApplySelection needs the selection model
  // that setModel creates.
  setModel(model_);
  setEditTriggers(NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollMode(ScrollPerItem);
  setCornerButtonEnabled(false);
  // Qt's own minimum depends on the style and could override small sizes such as the default row
  // height of 15.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  // QTableView offers no accessor for its corner button, so it is looked up among the children;
  // corner_ is null when none is found.
  corner_ = findChild<QAbstractButton*>();
  if (corner_) corner_->installEventFilter(this);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);

  // A user's column sizing and row moving go into the grid.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // With one header column, section 2 is grid column 3. Resizes made by ApplyColumnWidths during
    // an update are kept out by syncing_.
    if (!syncing_) grid_.SetColWidth(section + model_->HeaderCols(), size);
  });
  connect(verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    if (syncing_) return;
    // moveSection raises sectionMoved again from inside this handler, and the flag makes that
    // inner call return at once.
    syncing_ = true;
    verticalHeader()->moveSection(to, from);  // the grid holds the order, the header stays plain
    syncing_ = false;
    const int hr = model_->HeaderRows();
    // With one header row, dragging view row 4 to 1 moves grid row 5 to 2, and row 2 becomes the
    // current one.
    grid_.MoveRow(from + hr, to + hr);
    grid_.SetCurrent(grid_.Col(), to + hr);
    UpdateFromGrid();
  });

  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &TStrGridControl::PageByVisibleRows);

  SetOptions(kDefaultOptions);
  UpdateFromGrid();
}

// The grid goes before the view's headers and corner: nothing of theirs may reach it then.
TStrGridControl::~TStrGridControl() {
  disconnect(horizontalHeader(), nullptr, this, nullptr);
  disconnect(verticalHeader(), nullptr, this, nullptr);
  if (corner_) corner_->removeEventFilter(this);
  horizontalHeader()->viewport()->removeEventFilter(this);
  verticalHeader()->viewport()->removeEventFilter(this);
}

void TStrGridControl::SetOptions(unsigned options) {
  options_ = options;
  // QTableView has a single switch for its lines, so either flag alone shows them in both
  // directions.
  setShowGrid(options & (goVertLine | goHorzLine));
  setSelectionBehavior(options & goRowSelect ? SelectRows : SelectItems);
  setSelectionMode(options & goRangeSelect ? ContiguousSelection : SingleSelection);
  grid_.RangeSelect = options & goRangeSelect;
  horizontalHeader()->setSectionResizeMode(options & goColSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  verticalHeader()->setSectionsMovable(options & goRowMoving);
  verticalScrollBar()->setTracking(options & goThumbTracking);
  horizontalScrollBar()->setTracking(options & goThumbTracking);
  ApplySelection();
}

// Takes grid coordinates. With one header row, grid row 3 is view row 2, while grid row 0 gives
// -1; callers therefore test the index with isValid before they use it.
QModelIndex TStrGridControl::IndexOf(int col, int row) const {
  return model_->index(row - model_->HeaderRows(), col - model_->HeaderCols());
}

void TStrGridControl::UpdateFromGrid() {
  syncing_ = true;
  // Reloading and resizing can move the scroll bars, so their positions are kept here and put back
  // at the end.
  const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
  model_->Reload();
  horizontalHeader()->setVisible(model_->HeaderRows() > 0);
  verticalHeader()->setVisible(model_->HeaderCols() > 0);
  ApplyRowHeight();
  ApplyColumnWidths();
  ApplyColours();
  ApplySelection();
  verticalScrollBar()->setValue(top);
  horizontalScrollBar()->setValue(left);
  syncing_ = false;
  // Comes after the old scroll positions are back, so they hold only as far as the current cell
  // stays in view.
  const QModelIndex cur = currentIndex();
  if (cur.isValid()) scrollTo(cur);
  InvalidateGrid();
}

void TStrGridControl::ApplyRowHeight() {
  verticalHeader()->setDefaultSectionSize(std::max(grid_.DefaultRowHeight, 1));
}

void TStrGridControl::ApplyColumnWidths() {
  const int hc = model_->HeaderCols();
  for (int c = hc; c < grid_.ColCount(); ++c) horizontalHeader()->resizeSection(c - hc, grid_.ColWidths(c));
  // The horizontal header has no section for a header column; the vertical header takes the width
  // of grid column 0 instead.
  if (hc) verticalHeader()->setFixedWidth(grid_.ColWidths(0));
}

void TStrGridControl::ApplyColours() {
  QPalette p = palette();
  // Inactive gets the same colours as Active, so the cursor row looks the same when the window
  // loses the focus.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Highlight, ToQt(grid_.ColorCursor));
    p.setColor(g, QPalette::HighlightedText, ToQt(grid_.CursorTextColor));
    p.setColor(g, QPalette::Text, ToQt(grid_.ColorTextEnabled));
  }
  p.setColor(QPalette::Disabled, QPalette::Text, ToQt(grid_.ColorTextDisabled));
  setPalette(p);
}

// The grid's current cell and selected rows become the view's.
void TStrGridControl::ApplySelection() {
  QItemSelectionModel* sm = selectionModel();
  const QModelIndex cur = IndexOf(grid_.Col(), grid_.Row());
  // UpdateFromGrid calls this with the flag already up, SetOptions with it down. Restoring the old
  // value instead of clearing it keeps the rest of an update guarded.
  const bool was = syncing_;
  syncing_ = true;
  sm->clear();
  if (cur.isValid()) {
    // NoUpdate moves the current cell without selecting anything; the selection is made separately
    // below.
    sm->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    const TGridRect s = grid_.Selection();
    // The range spans the current column only, and the Rows flag widens it to whole rows when rows
    // are selected. Top and Bottom may come in either order, hence min and max.
    const QModelIndex a = IndexOf(cur.column() + model_->HeaderCols(), std::min(s.Top, s.Bottom));
    const QModelIndex b = IndexOf(cur.column() + model_->HeaderCols(), std::max(s.Top, s.Bottom));
    const auto rows = selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate;
    // If one end is no valid view row, the current cell alone is selected.
    if (a.isValid() && b.isValid())
      sm->select(QItemSelection(a, b), QItemSelectionModel::Select | rows);
    else
      sm->select(cur, QItemSelectionModel::Select | rows);
  }
  syncing_ = was;
}

void TStrGridControl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The index is invalid when the view loses its current cell, for example on a clear; the grid
  // then keeps the one it had.
  if (syncing_ || !current.isValid()) return;
  grid_.SetCurrent(current.column() + model_->HeaderCols(), current.row() + model_->HeaderRows());
}

void TStrGridControl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_) return;
  // The arguments hold only what changed, so the whole selection is read from the selection model.
  // With one header row, view rows 3 to 5 become Top 4 and Bottom 6; an empty selection leaves the
  // grid's own untouched.
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  if (rows.isEmpty()) return;
  int top = rows.front().row(), bottom = top;
  for (const QModelIndex& i : rows) top = std::min(top, i.row()), bottom = std::max(bottom, i.row());
  TGridRect s = grid_.Selection();
  s.Top = top + model_->HeaderRows();
  s.Bottom = bottom + model_->HeaderRows();
  grid_.SetSelection(s);
}

void TStrGridControl::UpdateRowHeight() {
  viewport()->update();
  // Three pixels more than the font needs: a font 14 pixels high gives rows of 17.
  grid_.DefaultRowHeight = QFontMetrics(font()).height() + 3;
  ApplyRowHeight();
}

void TStrGridControl::changeEvent(QEvent* e) {
  QTableView::changeEvent(e);
  // Qt also reports a parent's font change that left the own font as it was.
  if (e->type() == QEvent::FontChange && font() != shownFont_) {
    shownFont_ = font();
    UpdateRowHeight();
  }
}

// The calls are not counted: one EndUpdate turns painting on again, however many BeginUpdate calls
// came before.
void TStrGridControl::BeginUpdate() { setUpdatesEnabled(false); }

void TStrGridControl::EndUpdate() {
  setUpdatesEnabled(true);
  InvalidateGrid();
}

void TStrGridControl::SetProportionalScroll() {
  proportional_ = true;
  ApplyProportionalScroll();
}

void TStrGridControl::ApplyProportionalScroll() {
  QScrollBar* bar = verticalScrollBar();
  // With a scroll range of 200 and 100 rows the page step is 200 * 5 / 100 = 10. The max keeps an
  // empty grid from dividing by zero.
  bar->setPageStep((bar->maximum() - bar->minimum()) * 5 / std::max(grid_.RowCount(), 1));
}

// The proportional page sizes the thumb only: a click in the trough still moves a
// screenful. The bar has not taken the page step's position yet when it reports the action.
void TStrGridControl::PageByVisibleRows(int action) {
  if (!proportional_) return;
  QScrollBar* bar = verticalScrollBar();
  // At least one row, so that a click still scrolls when the view is lower than a single row.
  const int rows = std::max(VisibleRowCount(), 1);
  if (action == QAbstractSlider::SliderPageStepAdd) bar->setSliderPosition(bar->value() + rows);
  if (action == QAbstractSlider::SliderPageStepSub) bar->setSliderPosition(bar->value() - rows);
}

void TStrGridControl::updateGeometries() {
  QTableView::updateGeometries();
  // The base class has just set its own page step, so the proportional one has to be applied again
  // after each layout.
  if (proportional_) ApplyProportionalScroll();
}

bool TStrGridControl::IsVerticalScrollVisible() const { return verticalScrollBar()->isVisible(); }
bool TStrGridControl::IsHorizontalScrollVisible() const { return horizontalScrollBar()->isVisible(); }

int TStrGridControl::TopRow() const {
  // rowAt gives -1 when no row lies there, as in an empty grid; the first scrolling row is
  // reported then.
  const int r = rowAt(0);
  return (r < 0 ? 0 : r) + model_->HeaderRows();
}

int TStrGridControl::VisibleRowCount() const {
  // Counts whole rows only: 200 pixels at 15 a row give 13, with 5 pixels left for part of
  // another.
  return viewport()->height() / std::max(verticalHeader()->defaultSectionSize(), 1);
}

bool TStrGridControl::RowIsVisible(int row) const {
  const int top = TopRow();
  // The upper bound is inclusive, so the partly shown row at the bottom counts too: top row 1 with
  // 13 whole rows covers 1 to 14.
  return top <= row && row <= top + VisibleRowCount();
}

// The top row is never above the first row of the scrolling part, so a row near the
// top stays in view instead of being scrolled past.
void TStrGridControl::BottomRow(int row) {
  if (row >= grid_.RowCount()) return;
  const int hr = model_->HeaderRows();
  // With 13 visible rows and one header row, row 30 gives top row 18 and scroll value 17, so rows
  // 18 to 30 show. The bar counts rows, not pixels, because of ScrollPerItem.
  const int top = std::max(row - VisibleRowCount() + 1, hr);
  verticalScrollBar()->setValue(top - hr);
}

QRect TStrGridControl::CellRect(int col, int row) const {
  const QModelIndex i = IndexOf(col, row);
  return i.isValid() ? visualRect(i) : QRect();
}

void TStrGridControl::FillCell(int col, int row, TColor color) {
  // One colour per cell, in grid coordinates: a second call replaces the first, and the fill stays
  // until ClearFills.
  fills_[{col, row}] = color;
  InvalidateCell(col, row);
}

void TStrGridControl::ClearFills() {
  fills_.clear();
  InvalidateGrid();
}

void TStrGridControl::paintEvent(QPaintEvent* e) {
  // The fills go down first so that the view draws text and lines over them. The block ends the
  // painter before the base class opens its own on the same viewport.
  if (!fills_.empty()) {
    QPainter p(viewport());
    for (const auto& [cell, color] : fills_) {
      const QRect r = CellRect(cell.first, cell.second);
      // The fill reaches 4 pixels to the left of the cell; InvalidateCell and InvalidateCol widen
      // their areas by the same 4, or a stale strip would remain. Cells with no view index have an
      // empty rectangle and are passed over.
      if (!r.isEmpty()) p.fillRect(r.adjusted(-4, 0, 0, 0), ToQt(color));
    }
  }
  QTableView::paintEvent(e);
}

void TStrGridControl::InvalidateCell(int col, int row) {
  const int hr = model_->HeaderRows(), hc = model_->HeaderCols();
  if (row < hr && col >= hc)
    horizontalHeader()->viewport()->update();
  else if (col < hc && row >= hr)
    verticalHeader()->viewport()->update();
  else if (row >= hr && col >= hc)
    viewport()->update(CellRect(col, row).adjusted(-4, 0, 0, 0));
}

void TStrGridControl::InvalidateGrid() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
  verticalHeader()->viewport()->update();
  if (corner_) corner_->update();
}

void TStrGridControl::InvalidateRow(int row) {
  const int hr = model_->HeaderRows();
  if (row < hr) {
    horizontalHeader()->viewport()->update();
    return;
  }
  const int vr = row - hr;
  // The row is repainted twice, as a strip across the cells and as its section in the vertical
  // header, since these are separate viewports.
  viewport()->update(QRect(0, rowViewportPosition(vr), viewport()->width(), rowHeight(vr)));
  const int y = verticalHeader()->sectionViewportPosition(vr);
  verticalHeader()->viewport()->update(QRect(0, y, verticalHeader()->width(), rowHeight(vr)));
}

void TStrGridControl::InvalidateCol(int col) {
  const int hc = model_->HeaderCols();
  if (col < hc) {
    verticalHeader()->viewport()->update();
    return;
  }
  const int vc = col - hc;
  viewport()->update(QRect(columnViewportPosition(vc) - 4, 0, columnWidth(vc) + 4, viewport()->height()));
  const int x = horizontalHeader()->sectionViewportPosition(vc);
  horizontalHeader()->viewport()->update(QRect(x, 0, columnWidth(vc), horizontalHeader()->height()));
}

void TStrGridControl::SetColour(TColor& field, TColor c) {
  // field refers to the grid's own colour, so the comparison spares a palette change and a full
  // repaint when nothing differs.
  if (field == c) return;
  field = c;
  ApplyColours();
  InvalidateGrid();
}

void TStrGridControl::SetColorCursor(TColor c) { SetColour(grid_.ColorCursor, c); }
void TStrGridControl::SetCursorTextColor(TColor c) { SetColour(grid_.CursorTextColor, c); }
void TStrGridControl::SetColorTextDisabled(TColor c) { SetColour(grid_.ColorTextDisabled, c); }
void TStrGridControl::SetColorTextEnabled(TColor c) { SetColour(grid_.ColorTextEnabled, c); }

void TStrGridControl::HeaderCell(int col, const std::string& text, bool autoSize) {
  grid_.HeaderCell(col, text, autoSize);
  UpdateFromGrid();
}

void TStrGridControl::ResizeColHeader(int col) {
  grid_.ResizeColHeader(col);
  UpdateFromGrid();
}

void TStrGridControl::ResizeColText(int col) {
  grid_.ResizeColText(col);
  UpdateFromGrid();
}

// The corner shows the grid's cell (0, 0) as a header section, in the header's colours:
// the corner button itself is always disabled, and its palette would grey the text.
bool TStrGridControl::PaintCorner() {
  QStyleOptionHeader opt;
  opt.initFrom(horizontalHeader());
  opt.rect = corner_->rect();
  opt.position = QStyleOptionHeader::OnlyOneSection;
  opt.textAlignment = Qt::AlignCenter;
  if (model_->HeaderRows() && model_->HeaderCols()) opt.text = FromUtf8(grid_.Cells(0, 0));
  QStylePainter painter(corner_);
  painter.drawControl(QStyle::CE_Header, opt);
  // True ends the paint event here, so the button does not draw itself over the section.
  return true;
}

bool TStrGridControl::eventFilter(QObject* watched, QEvent* e) {
  if (watched == corner_ && e->type() == QEvent::Paint) return PaintCorner();
  if (watched == horizontalHeader()->viewport()) return HeaderHintEvent(horizontalHeader(), e);
  if (watched == verticalHeader()->viewport()) return HeaderHintEvent(verticalHeader(), e);
  return QTableView::eventFilter(watched, e);
}
