// The grid control's keys (Delete, Ctrl+C, Ctrl+V, other Ctrl keys), the Ctrl+click row
// copy and the content hints.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QToolTip>
#include <memory>
#include <tuple>
#include <vector>

#include "grid_fixture.h"
#include "kestro/seams.h"
#include "kestro_qt/seams_qt.h"

namespace {

using namespace gridtest;

// Joins a column from the header row down, with "|" after each cell, so an emptied cell shows as
// "||" while a deleted row leaves no trace.
std::string Column(const TBaseStrGrid& g, int c) {
  std::string s;
  for (int r = 0; r < g.RowCount(); ++r) s += g.Cells(c, r) + "|";
  return s;
}

// Runs the Delete key once for each setting of the two flags. Deleting rows takes precedence and
// fires no events; deleting content fires both and moves the cursor one row down, but not past the
// last row.
TEST(StrGridKeys, DeleteKeyDeletesRowsOrContentOrNothing) {
  struct Case {
    const char* what;
    bool rows, content;
    int col, row;
    const char* column1;
    int curRow;
    const char* events;
  };
  // Every case starts from three data rows. Emptying row 2 moves the cursor to 3, emptying row 3
  // leaves it there, and a cell in the fixed column is neither emptied nor reported.
  const std::vector<Case> cases = {
      {"rows", true, false, 1, 2, "H1|c1r1|c1r3|", 2, ""},
      {"rows win over content", true, true, 1, 2, "H1|c1r1|c1r3|", 2, ""},
      {"content", false, true, 1, 2, "H1|c1r1||c1r3|", 3, "before after "},
      {"content on the last row", false, true, 1, 3, "H1|c1r1|c1r2||", 3, "before after "},
      {"content of a fixed column", false, true, 0, 2, "H1|c1r1|c1r2|c1r3|", 2, ""},
      {"neither", false, false, 1, 2, "H1|c1r1|c1r2|c1r3|", 2, ""},
  };
  for (const Case& c : cases) {
    TStrGridControl g;
    Fill(g, 3, 4);
    std::string events;
    g.Grid().DelKeyDeleteRows = c.rows;
    g.Grid().DelDeletesContent = c.content;
    // The handlers note what the cell holds when they run: "late" or "early" in the result would
    // mean an event fired on the wrong side of the deletion.
    g.Grid().OnBeforeDelete = [&](TBaseStrGrid& s) { events += s.Cells(s.Col(), s.Row()).empty() ? "late " : "before "; };
    // After the event the cell is empty and the cursor still on it.
    g.Grid().OnAfterDelete = [&](TBaseStrGrid& s) { events += s.Cells(s.Col(), s.Row()).empty() ? "after " : "early "; };
    g.Grid().SetCurrent(c.col, c.row);
    // Carries the cursor set in the grid over to the view, which receives the key.
    g.UpdateFromGrid();
    QTest::keyClick(&g, Qt::Key_Delete);
    EXPECT_EQ(Column(g.Grid(), 1), c.column1) << c.what;
    EXPECT_EQ(g.Grid().Row(), c.curRow) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(g.model()->rowCount(), g.Grid().RowCount() - 1) << c.what;  // the view follows
  }
}

// Delete at the last row, again and again: each key takes a row, and the highlighted row
// is the one the next Delete takes.
TEST(StrGridKeys, DeleteFromTheBottomTakesARowEachTime) {
  // Four data rows and three keys leave one. The cursor has to step up each time, as the row it
  // stood on was the last.
  TStrGridControl g;
  Fill(g, 3, 5);
  Show(g);
  g.Grid().DelKeyDeleteRows = true;
  g.Grid().SetCurrent(1, 4);
  g.UpdateFromGrid();
  for (const char* left : {"H1|c1r1|c1r2|c1r3|", "H1|c1r1|c1r2|", "H1|c1r1|"}) {
    QTest::keyClick(&g, Qt::Key_Delete);
    EXPECT_EQ(Column(g.Grid(), 1), left);
    const QModelIndexList shown = g.selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1) << left;
    // The view's selection and the grid's own must name the same row, or the user would see one
    // row highlighted and lose another.
    EXPECT_EQ(shown.front().row() + 1, g.Grid().Selection().Top) << left;
  }
}

TEST(StrGridKeys, CtrlVNeverWritesAFixedCell) {
  // One cell in the header row and one in the fixed column, each made current directly in the
  // grid.
  for (const auto& [col, row] : std::vector<std::pair<int, int>>{{2, 0}, {0, 2}}) {
    TStrGridControl g;
    Fill(g, 4, 4);
    const std::string before = g.Grid().Cells(col, row);
    seams::Clipboard().PutText("pasted");
    g.Grid().SetCurrent(col, row);
    QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.Grid().Cells(col, row), before) << col << "," << row;
  }
}

// Clipboard through the Qt seam, put back to the console form afterwards.
struct QtClipboardSeam : ::testing::Test {
  void SetUp() override { seams::SetClipboard(std::make_unique<TQtClipboard>()); }
  // The seam is shared by the whole process, so a Qt clipboard left in place would reach the tests
  // that follow.
  void TearDown() override { seams::SetClipboard(nullptr); }
};

TEST_F(QtClipboardSeam, CtrlCAndCtrlVRoundTrip) {
  TStrGridControl g;
  Fill(g, 4, 5);
  g.Grid().SetCurrent(2, 3);
  g.UpdateFromGrid();
  QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "c2r3");

  // The two bytes are one accented letter in UTF-8, the form in which the grid keeps its text; the
  // clipboard and the model hand it over as a QString.
  QGuiApplication::clipboard()->setText("pasted \xC3\xA9");
  g.Grid().SetCurrent(3, 1);
  g.UpdateFromGrid();
  QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.Grid().Cells(3, 1), "pasted \xC3\xA9");
  // Model row 0, column 2 is the grid's cell (3, 1).
  EXPECT_EQ(g.model()->data(g.model()->index(0, 2)).toString(), QString::fromUtf8("pasted \xC3\xA9"));

  // Copying the pasted cell back out: the same text.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("pasted \xC3\xA9"));

  // Nothing to paste leaves the cell as it is.
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(g.Grid().Cells(3, 1), "pasted \xC3\xA9");
}

// A clipboard held by another program for the first `busy` tries.
struct BusyClipboard : IClipboard {
  // The seam owns this object, so the count and the text live in the test, which can read them
  // after the key press.
  int busy, *tries;
  std::string* text;
  BusyClipboard(int b, int* t, std::string* s) : busy(b), tries(t), text(s) {}
  bool PutText(const std::string& s) override {
    // Counts the try before comparing: with busy = 9 the first nine fail and the tenth stores the
    // text.
    if (++*tries <= busy) return false;
    *text = s;
    return true;
  }
  bool GetText(std::string& s) override {
    s = *text;
    return true;
  }
};

// The three cases are success at the very last try, giving up after ten with nothing copied, and
// no further try once the first one worked.
TEST(StrGridKeys, CtrlCTriesTheClipboardTenTimes) {
  for (const auto& [busy, tries, copied] : std::vector<std::tuple<int, int, std::string>>{
           {9, 10, "c1r2"}, {50, 10, ""}, {0, 1, "c1r2"}}) {
    int n = 0;
    std::string text;
    // A new fake for each pass, as it points to that pass's own counter and text.
    seams::SetClipboard(std::make_unique<BusyClipboard>(busy, &n, &text));
    TStrGridControl g;
    Fill(g, 3, 4);
    g.Grid().SetCurrent(1, 2);
    g.UpdateFromGrid();
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(n, tries) << busy;
    EXPECT_EQ(text, copied) << busy;
  }
  seams::SetClipboard(nullptr);
}

// Ctrl with End, Down or X must change neither the cursor nor the cell, while two plain Down keys
// take the cursor from row 1 to 3.
TEST(StrGridKeys, OtherCtrlKeysAreSwallowedPlainKeysMove) {
  TStrGridControl g;
  Fill(g, 4, 8);
  Show(g);
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);  // a table would go to the last row
  QTest::keyClick(&g, Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(g.Grid().Row(), 1);
  EXPECT_EQ(g.Grid().Cells(1, 1), "c1r1");
  QTest::keyClick(&g, Qt::Key_Down);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.Grid().Row(), 3);  // the grid follows the view's cursor
  EXPECT_EQ(g.Grid().Col(), 1);
}

TEST(StrGridKeys, DeleteRemovesARangeOfSelectedRows) {
  TStrGridControl g;
  Fill(g, 3, 7);
  // Adds range selection to the options already set, so whole rows stay selected.
  g.SetOptions(g.Options() | goRangeSelect);
  Show(g);
  g.Grid().DelKeyDeleteRows = true;
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(1, 2).center());
  QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ShiftModifier, g.CellRect(2, 4).center());
  // Rows 2 to 4 are selected and all three are deleted below, yet the count is 2: it does not
  // include both ends.
  EXPECT_EQ(g.Grid().SelCount(), 2);
  QTest::keyClick(&g, Qt::Key_Delete);
  EXPECT_EQ(Column(g.Grid(), 1), "H1|c1r1|c1r5|c1r6|");
}

// Fixed rows beyond the header row: shown, but the cursor never goes there.
TEST(StrGridKeys, CursorStaysOutOfFurtherFixedRows) {
  TStrGridControl g;
  Fill(g, 3, 6);
  // Rows 0 and 1 are now fixed, but only row 0 is the view's header; row 1 is still an ordinary
  // row of the model.
  g.Grid().SetFixedRows(2);
  g.Grid().SetCurrent(1, 2);
  g.UpdateFromGrid();
  Show(g);
  EXPECT_EQ(g.model()->data(g.model()->index(0, 0)).toString(), "c1r1");
  // Up from row 2 and a click on row 1 both aim at the fixed row, and the cursor must stay at 2
  // after the two of them.
  QTest::keyClick(&g, Qt::Key_Up);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(0, 1)).center());
  EXPECT_EQ(g.Grid().Row(), 2);
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(g.Grid().Row(), 3);
}

// The row is copied only when the flag is set and Ctrl is held; either one alone gives a plain
// click.
TEST(StrGridMouse, CtrlClickDuplicatesTheCurrentRow) {
  struct Case {
    bool duplicate;
    Qt::KeyboardModifiers mods;
    const char* column2;
  };
  const std::vector<Case> cases = {
      {true, Qt::ControlModifier, "H2|c2r1|c2r2|c2r2|c2r3|"},
      {true, Qt::NoModifier, "H2|c2r1|c2r2|c2r3|"},
      {false, Qt::ControlModifier, "H2|c2r1|c2r2|c2r3|"},
  };
  for (const Case& c : cases) {
    TStrGridControl g;
    Fill(g, 4, 4);
    Show(g);
    g.Grid().MouseDuplicateLine = c.duplicate;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, c.mods, g.CellRect(2, 2).center());
    EXPECT_EQ(Column(g.Grid(), 2), c.column2);
    // The copy goes in below the clicked row 2 and the cursor moves on to it, hence row 3.
    EXPECT_EQ(g.Grid().Row(), c.duplicate && c.mods != Qt::NoModifier ? 3 : 2);
    EXPECT_EQ(g.model()->rowCount(), g.Grid().RowCount() - 1);
  }
}

// Hints are set when the mouse enters a cell other than the last hinted one, and that cell is
// remembered by column and row for all grids together. The order of the moves therefore matters:
// each one depends on the cell left by the one before.
TEST(StrGridMouse, ContentHintsCutLongTextsAndShareTheLastCell) {
  TStrGridControl a, b;
  Fill(a, 4, 4);
  Fill(b, 4, 4);
  Show(a);
  Show(b);
  const QPoint none(a.viewport()->width() - 2, a.viewport()->height() - 2);  // below the rows
  // The limit is 2000 characters: exactly that many stay whole, and one more is cut to 2000 with
  // "..." added.
  a.Grid().SetCell(1, 2, std::string(2000, 'x'));
  a.Grid().SetCell(2, 2, std::string(2001, 'y'));
  a.viewport()->setMouseTracking(true);  // tracked for another reason: still no hints
  Hover(a, a.CellRect(1, 1).center());
  EXPECT_EQ(a.Hint(), "");
  a.SetMouseContentHints(true);
  b.SetMouseContentHints(true);
  Hover(a, none);  // whatever grid hinted last, from no cell on
  Hover(a, a.CellRect(1, 1).center());
  EXPECT_EQ(a.Hint(), "c1r1");
  Hover(a, a.CellRect(1, 2).center());
  EXPECT_EQ(a.Hint(), QString(2000, 'x'));
  Hover(a, a.CellRect(2, 2).center());
  EXPECT_EQ(a.Hint(), QString(2000, 'y') + "...");

  // The last hinted cell is one for all grids: the same cell of another grid changes nothing.
  Hover(b, b.CellRect(2, 2).center());
  // Grid a hinted (2, 2) last, so the same position in b counts as no change and b's hint stays
  // empty.
  EXPECT_EQ(b.Hint(), "");
  Hover(b, b.CellRect(3, 3).center());
  EXPECT_EQ(b.Hint(), "c3r3");
  Hover(a, a.CellRect(3, 3).center());
  // Now b hinted (3, 3) last, so a does not react and still shows the hint of its own earlier
  // cell.
  EXPECT_EQ(a.Hint(), QString(2000, 'y') + "...");
  Hover(a, none);
  EXPECT_EQ(a.Hint(), "");

  Hover(a, a.CellRect(1, 1).center());
  EXPECT_EQ(a.Hint(), "c1r1");
  a.SetMouseContentHints(false);
  // Switching hints off clears the text at once, without waiting for the mouse to move.
  EXPECT_EQ(a.Hint(), "");
}

// Headers are widgets with viewports of their own, so the events go to those and the positions are
// in their coordinates.
TEST(StrGridMouse, HeaderCellsHintAndHintsShowAsPlainText) {
  TStrGridControl g;
  Fill(g, 4, 4);
  Show(g);
  g.SetMouseContentHints(true);
  g.Grid().SetCell(2, 0, "<b>head</b>");
  QHeaderView* top = g.horizontalHeader();
  // Section 1 of the header is the grid's column 2.
  const QPoint over2(top->sectionViewportPosition(1) + 5, top->height() / 2);
  QMouseEvent move(QEvent::MouseMove, over2, top->viewport()->mapToGlobal(over2), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(top->viewport(), &move);
  EXPECT_EQ(g.Hint(), "<b>head</b>");
  QHelpEvent help(QEvent::ToolTip, over2, top->viewport()->mapToGlobal(over2));
  QApplication::sendEvent(top->viewport(), &help);
  // Qt tool tips render text that looks like markup, so the tags must arrive escaped to be shown
  // as typed.
  EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;head&lt;/b&gt;")) << QToolTip::text().toStdString();

  QHeaderView* side = g.verticalHeader();
  const QPoint over3(side->width() / 2, side->sectionViewportPosition(2) + 3);
  QMouseEvent move3(QEvent::MouseMove, over3, side->viewport()->mapToGlobal(over3), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(side->viewport(), &move3);
  // Section 2 is the grid's row 3, whose fixed column holds the row number.
  EXPECT_EQ(g.Hint(), "3");
}

// A hint of a very long cell (one run of letters, words, or blanks) wraps within the
// screen, so its "..." can be seen.
TEST(StrGridMouse, LongHintsWrapWithinTheScreen) {
  TStrGridControl g;
  Fill(g, 4, 4);
  Show(g);
  g.SetMouseContentHints(true);
  std::string words;
  while (words.size() < 3000) words += "ACGTTGCA ";
  // All three exceed 2000 characters and so end in "...". They differ in where a line can break:
  // nowhere, between words, or only in a long run of blanks.
  const std::vector<std::pair<int, std::string>> cells = {
      {1, std::string(3000, 'A')}, {2, words}, {3, "A" + std::string(3000, ' ') + "B"}};
  for (const auto& [col, text] : cells) {
    g.Grid().SetCell(col, 2, text);
    const QPoint p = g.CellRect(col, 2).center();
    Hover(g, p);
    // A tool tip event is sent directly, so the test need not wait for the hover delay.
    QHelpEvent help(QEvent::ToolTip, p, g.viewport()->mapToGlobal(p));
    QApplication::sendEvent(g.viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible()) << col;
    // The tip's widget class is private to Qt, so it is looked up among the top-level windows by
    // class name.
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QRect screen = tip->screen()->geometry();
    EXPECT_LE(tip->width(), screen.width()) << col;
    EXPECT_LE(tip->height(), screen.height()) << col;
    // The tip may be small enough and still hang over an edge, so its position is checked as well
    // as its size.
    EXPECT_TRUE(screen.contains(tip->geometry())) << col;
    EXPECT_TRUE(QToolTip::text().endsWith("...</p>")) << col;
    QToolTip::hideText();
  }
}

}  // namespace
