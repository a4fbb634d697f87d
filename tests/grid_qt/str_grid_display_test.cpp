// The grid control's construction, options, row height, scrolling, invalidation, fills
// and colours, checked on the view and on painted pixels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QPaintEvent>
#include <QScrollBar>
#include <functional>
#include <vector>

#include "grid_fixture.h"

namespace {

using namespace gridtest;

// Checks the defaults first, then that SetOptions replaces the whole set: passing goRangeSelect
// alone also switches off lines, sizing, row moving, row selection and thumb tracking.
TEST(StrGridControl, ConstructionAndOptions) {
  TStrGridControl g;
  EXPECT_EQ(g.size(), QSize(380, 280));
  EXPECT_EQ(g.Grid().DefaultRowHeight, 15);
  EXPECT_EQ(g.verticalHeader()->defaultSectionSize(), 15);
  EXPECT_EQ(g.Grid().DefaultColWidth, 80);
  EXPECT_EQ(g.Grid().ColWidths(2), 80);
  // Lines, column sizing, row moving, whole-row selection and thumb tracking.
  EXPECT_TRUE(g.showGrid());
  EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  EXPECT_TRUE(g.verticalHeader()->sectionsMovable());
  EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(g.selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(g.verticalScrollBar()->hasTracking());
  EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);

  g.SetOptions(goRangeSelect);
  EXPECT_FALSE(g.showGrid());
  EXPECT_EQ(g.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_FALSE(g.verticalHeader()->sectionsMovable());
  EXPECT_EQ(g.selectionBehavior(), QAbstractItemView::SelectItems);
  EXPECT_EQ(g.selectionMode(), QAbstractItemView::ContiguousSelection);
  EXPECT_TRUE(g.Grid().RangeSelect);
  EXPECT_FALSE(g.verticalScrollBar()->hasTracking());
}

// The control keeps its own font when the parent's changes, and its default row height follows
// only a font set on the control itself.
TEST(StrGridControl, OwnFontAndRowHeightFollowingIt) {
  QWidget parent;
  auto* g = new TStrGridControl(&parent);
  const QFont before = g->font();
  QFont huge = parent.font();
  huge.setPointSize(before.pointSize() * 3);
  parent.setFont(huge);
  EXPECT_EQ(g->font().pointSize(), before.pointSize());  // the parent's font stays out
  EXPECT_EQ(g->Grid().DefaultRowHeight, 15);

  g->setFont(huge);
  // The row height is the font's height plus 3, so a font 40 pixels high gives rows of 43.
  const int expected = QFontMetrics(huge).height() + 3;
  EXPECT_EQ(g->Grid().DefaultRowHeight, expected);
  Fill(*g, 3, 4);
  EXPECT_EQ(g->rowHeight(0), expected);
}

// The view leaves out the grid's row 0 and column 0, which are its headers, so view index n stands
// for grid index n + 1 throughout these tests.
TEST(StrGridControl, ColumnSizingAndRowMovingReachTheGrid) {
  TStrGridControl g;
  Fill(g, 4, 6);
  g.horizontalHeader()->resizeSection(1, 123);  // the grid's column 2
  EXPECT_EQ(g.Grid().ColWidths(2), 123);
  g.verticalHeader()->moveSection(0, 2);  // the grid's row 1 to row 3
  // The rows in between move up by one: rows 1, 2, 3 now hold the old 2, 3, 1, and the cursor
  // travels with its row.
  EXPECT_EQ(g.Grid().Cells(1, 3), "c1r1");
  EXPECT_EQ(g.Grid().Cells(1, 1), "c1r2");
  EXPECT_EQ(g.Grid().Row(), 3);
  EXPECT_EQ(g.model()->data(g.model()->index(2, 0)).toString(), "c1r1");
  // The move is made in the grid's data, and the header's own reordering is undone; otherwise the
  // row would appear moved twice.
  EXPECT_EQ(g.verticalHeader()->visualIndex(0), 0);  // the header itself stays in order
}

TEST(StrGridControl, ScrollBarsAndRowVisibility) {
  TStrGridControl g;
  // The count includes the header row, so the last data row is 100 and 101 is out of range.
  Fill(g, 3, 101);
  Show(g);
  EXPECT_TRUE(g.IsVerticalScrollVisible());
  EXPECT_FALSE(g.IsHorizontalScrollVisible());
  const int visible = g.VisibleRowCount();
  ASSERT_GT(visible, 3);
  EXPECT_EQ(g.TopRow(), 1);

  g.BottomRow(60);
  // With 20 visible rows, putting row 60 at the bottom makes row 41 the top one.
  EXPECT_EQ(g.TopRow(), 60 - visible + 1);
  EXPECT_TRUE(g.RowIsVisible(60));
  EXPECT_FALSE(g.RowIsVisible(g.TopRow() - 1));
  // The row at TopRow() + visible may be partly in view, so the check skips it: with top 41 and 20
  // visible rows it asks for row 62, not 61.
  EXPECT_FALSE(g.RowIsVisible(g.TopRow() + visible + 1));

  g.BottomRow(101);  // past the last row: nothing
  EXPECT_EQ(g.TopRow(), 60 - visible + 1);
  // Near the top the row stays in view: the scrolling part starts at row 1.
  g.BottomRow(1);
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_TRUE(g.RowIsVisible(1));

  // Twenty columns at the default width of 80 are far wider than the control's 380 pixels.
  Fill(g, 20, 101);
  QApplication::processEvents();
  EXPECT_TRUE(g.IsHorizontalScrollVisible());
}

TEST(StrGridControl, ProportionalScrollPageKeepsRangeAndPosition) {
  TStrGridControl g;
  Fill(g, 3, 200);
  Show(g);
  QScrollBar* bar = g.verticalScrollBar();
  bar->setValue(40);
  const int min = bar->minimum(), max = bar->maximum();
  // Ensures that 40 is a reachable position and that the page computed below is not rounded down
  // to zero.
  ASSERT_GT(max, 100);
  g.SetProportionalScroll();
  // The page is 5/200 of the scroll range in integer arithmetic: a range of 180 gives 900 / 200 =
  // 4.
  EXPECT_EQ(bar->pageStep(), (max - min) * 5 / 200);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(bar->maximum(), max);
  g.resize(380, 200);  // a new layout keeps the proportional page
  QApplication::processEvents();
  // The resize changes how many rows fit and so the range; the page has to be worked out again
  // from the new range.
  EXPECT_EQ(bar->pageStep(), (bar->maximum() - bar->minimum()) * 5 / 200);
}

// The proportional page sizes the thumb; a click in the trough still moves a screenful.
TEST(StrGridControl, ProportionalScrollPagesByTheVisibleRows) {
  TStrGridControl g;
  Fill(g, 3, 200);
  Show(g);
  g.SetProportionalScroll();
  QScrollBar* bar = g.verticalScrollBar();
  bar->setValue(40);
  const int rows = g.VisibleRowCount();
  // If the two were equal, the clicks below could not tell paging by screenfuls from paging by
  // pageStep.
  ASSERT_NE(bar->pageStep(), rows);
  // The scroll bar's own initStyleOption is protected, so the option is filled by hand to ask the
  // style where the trough parts lie.
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum(), opt.maximum = bar->maximum();
  opt.sliderPosition = opt.sliderValue = bar->value();
  opt.pageStep = bar->pageStep(), opt.singleStep = bar->singleStep();
  const auto trough = [&](QStyle::SubControl part) {
    // Read again at each call, because the first click moves the thumb and with it both trough
    // parts.
    opt.sliderPosition = opt.sliderValue = bar->value();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
  };
  QTest::mouseClick(bar, Qt::LeftButton, {}, trough(QStyle::SC_ScrollBarAddPage));
  EXPECT_EQ(bar->value(), 40 + rows);
  // The bar counts from 0 and the grid's data rows from 1, so value 40 shows row 41 at the top.
  EXPECT_EQ(g.TopRow(), 41 + rows);
  QTest::mouseClick(bar, Qt::LeftButton, {}, trough(QStyle::SC_ScrollBarSubPage));
  EXPECT_EQ(bar->value(), 40);
  // The page action, sent without a mouse click, must use the same step as the trough.
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar->value(), 40 - rows);
}

// The regions the viewport is asked to repaint.
struct PaintRecorder : QObject {
  QRegion region;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
    // Returning false passes the event on, so the viewport still paints itself.
    return false;
  }
};

// Each case clears the recorder, makes one call and lets the event loop deliver the paint. The
// region must then hold a point that the call names and miss a point just beyond it.
TEST(StrGridControl, InvalidatesOnlyWhatItNames) {
  TStrGridControl g;
  Fill(g, 5, 10);
  Show(g);
  PaintRecorder rec;
  // Installed after Show, so the first full paint is not recorded.
  g.viewport()->installEventFilter(&rec);
  struct Case {
    const char* what;
    std::function<void()> call;
    QPoint inside, outside;
  };
  const QRect c23 = g.CellRect(2, 3);
  // The current row is 1, as Fill leaves it. For the whole grid no viewport point may stay
  // untouched, so its outside point lies beyond the viewport.
  const std::vector<Case> cases = {
      {"cell", [&] { g.InvalidateCell(2, 3); }, c23.center(), g.CellRect(3, 3).center()},
      {"row", [&] { g.InvalidateRow(3); }, g.CellRect(4, 3).center(), g.CellRect(2, 5).center()},
      {"column", [&] { g.InvalidateCol(2); }, g.CellRect(2, 8).center(), g.CellRect(3, 3).center()},
      {"current row", [&] { g.InvalidateCurRow(); }, g.CellRect(3, 1).center(), g.CellRect(3, 2).center()},
      {"grid", [&] { g.InvalidateGrid(); }, g.CellRect(4, 9).center(), QPoint(-10, -10)},
  };
  for (const Case& c : cases) {
    rec.region = {};
    c.call();
    QApplication::processEvents();
    EXPECT_TRUE(rec.region.contains(c.inside)) << c.what;
    EXPECT_FALSE(rec.region.contains(c.outside)) << c.what;
  }
  // Between BeginUpdate and EndUpdate nothing is painted; EndUpdate repaints it all.
  g.BeginUpdate();
  // Cleared once updates are held back, so whatever is recorded from here on was painted in spite
  // of BeginUpdate.
  rec.region = {};
  g.Grid().SetCell(2, 2, "changed");
  g.InvalidateCell(2, 2);
  QApplication::processEvents();
  EXPECT_TRUE(rec.region.isEmpty());
  g.EndUpdate();
  QApplication::processEvents();
  EXPECT_TRUE(rec.region.contains(g.CellRect(4, 9).center()));
}

// Smoothed glyph edges blend with the background, so each channel may be off by up to 29: 255
// matches 226 but not 225.
bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30 && std::abs(a.blue() - b.blue()) < 30;
}

// The corner's text has the colour of the header texts, not the disabled one.
TEST(StrGridControl, CornerTextInTheHeadersColour) {
  TStrGridControl g;
  QPalette p = g.palette();
  // Red for the enabled groups and green for the disabled one make it visible which group the
  // corner's text was painted from.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::ButtonText, Qt::red);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::green);
  g.setPalette(p);
  Fill(g, 4, 4);
  g.Grid().SetCell(0, 0, "No.");
  g.UpdateFromGrid();
  Show(g);
  // The corner is reached as the table's only button child, as Qt offers no accessor for it.
  QWidget* corner = g.findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  const QImage shot = g.grab(QRect(corner->pos(), corner->size())).toImage();
  int red = 0, green = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      // The bool adds 1 for a matching pixel and 0 for any other.
      red += Near(shot.pixelColor(x, y), Qt::red);
      green += Near(shot.pixelColor(x, y), Qt::green);
    }
  EXPECT_GT(red, 3);
  EXPECT_EQ(green, 0);
}

TEST(StrGridControl, FillCellWidenedToTheLeft) {
  TStrGridControl g;
  Fill(g, 5, 10);
  Show(g);
  // Colours are given with red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue; green
  // reads the same either way.
  g.FillCell(3, 5, 0x00FF00);  // green
  QApplication::processEvents();
  const QRect r = g.CellRect(3, 5);
  Shot shot(g);
  const QColor green(0, 255, 0);
  EXPECT_EQ(shot.At({r.right() - 2, r.top() + 2}), green);
  // The fill begins 4 pixels left of the cell, so 3 pixels out is still green and 6 pixels out is
  // not.
  EXPECT_EQ(shot.At({r.left() - 3, r.top() + 2}), green);  // the 4 pixels left of it
  EXPECT_NE(shot.At({r.left() - 6, r.top() + 2}), green);
  EXPECT_NE(shot.At({r.right() - 2, r.bottom() + 3}), green);
  g.ClearFills();
  QApplication::processEvents();
  // A Shot holds a finished image, so a new one is needed to see the cleared fill.
  EXPECT_NE(Shot(g).At({r.right() - 2, r.top() + 2}), green);
}

TEST(StrGridControl, PaintsWithCursorAndTextColours) {
  TStrGridControl g;
  Fill(g, 4, 6);
  // Many upright strokes give enough pixels in the pure text colour for the counts below.
  for (int r = 1; r < 6; ++r) g.Grid().SetCell(2, r, "HHHHHH");
  g.UpdateFromGrid();
  Show(g);
  g.SetColorCursor(0x0000FF);      // red
  g.SetCursorTextColor(0xFF0000);  // blue
  g.SetColorTextEnabled(0x00FF00); // green
  g.SetColorTextDisabled(0xFF00FF);// magenta
  QApplication::processEvents();
  const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), magenta(255, 0, 255);
  // Both are cells of column 2 while the cursor is in column 1, so a highlight of the cursor's
  // cell alone would not pass.
  const QRect cur = g.CellRect(2, 1), other = g.CellRect(2, 3);
  Shot shot(g);
  // The whole current row in the cursor colour, its text in the cursor text colour.
  EXPECT_EQ(shot.At({g.CellRect(3, 1).right() - 3, cur.top() + 1}), red);
  EXPECT_GT(shot.Count(cur, [&](QColor c) { return Near(c, blue); }), 5);
  EXPECT_EQ(shot.Count(cur, [&](QColor c) { return Near(c, green); }), 0);
  // Other rows: the enabled text colour.
  EXPECT_GT(shot.Count(other, [&](QColor c) { return Near(c, green); }), 5);
  EXPECT_EQ(shot.Count(other, [&](QColor c) { return Near(c, red); }), 0);
  g.setEnabled(false);
  QApplication::processEvents();
  Shot off(g);
  EXPECT_GT(off.Count(other, [&](QColor c) { return Near(c, magenta); }), 5);
  EXPECT_EQ(off.Count(other, [&](QColor c) { return Near(c, green); }), 0);
}

// Column width follows the widest data cell measured in the control's own font, plus 20; the
// header text is left out of it.
TEST(StrGridControl, ResizeColTextMeasuresWithTheGridsFont) {
  TStrGridControl g;
  QFont wide = g.font();
  wide.setPointSize(wide.pointSize() * 2);
  g.setFont(wide);
  Fill(g, 4, 5);
  g.Grid().SetCell(2, 3, "a rather long cell text");
  g.Grid().SetCell(2, 0, "a header wider than every cell of its column");  // row 0 is not measured
  g.ResizeColText(2);
  const int expected = QFontMetrics(wide).horizontalAdvance("a rather long cell text") + 20;
  // The text has 23 characters, so a flat 7 pixels each would give 181. The test means something
  // only if the measured width differs from that.
  ASSERT_NE(expected, 7 * 23 + 20);
  EXPECT_EQ(g.Grid().ColWidths(2), expected);
  EXPECT_EQ(g.columnWidth(1), expected);
  g.HeaderCell(3, "Hd", true);
  // A header cell set with true sizes its column to the text plus 14, but to no less than 20.
  EXPECT_EQ(g.Grid().ColWidths(3), std::max(QFontMetrics(wide).horizontalAdvance("Hd") + 14, 20));
}

}  // namespace
