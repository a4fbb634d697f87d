// The assembly job's mutation table filled into the control's grid: the control shows the
// same cells (headers and corner included) with the grid's widths, measured with its font.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>

#include "assembler/job_matrix.h"
#include "grid_fixture.h"
#include "kestro/seams.h"

namespace {

using namespace gridtest;
using namespace jobtest;

// The text the control shows for a grid cell outside the corner: header or item.
QString Shown(const TStrGridControl& g, int col, int row) {
  const QAbstractItemModel* m = g.model();
  if (row == 0) return m->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
  if (col == 0) return m->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
  return m->data(m->index(row - 1, col - 1)).toString();
}

// A reference, two reads and a contig with one mutant column, reported into the control.
void ShowMutationTable(TStrGridControl& g) {
  TAsmJobAbst job;
  job.LogMut = &g.Grid();
  job.AddLine(RefLine("ACGTACG"));
  job.AddLine(Line("CGTAC", 1, "/d/one.ab1"));
  job.AddLine(Line("TRCG", 3, "/d/two.ab1"));
  job.getVyr(2)->setSnpOrig(2, 'A');
  job.AddLine(ContigLine("ACGTACG"));
  RCell5 c = job.Contig()->Cell(5);
  c.CtgMutation = mtDifference;
  job.Contig()->CellSet(5, c);
  job.AlignmentMode = alMutSame1;
  job.ShowMutations2Log();
  g.UpdateFromGrid();
}

TEST(StrGridJob, MutationTableShownWithTheSameCells) {
  TStrGridControl g;
  ShowMutationTable(g);
  Show(g);

  const TBaseStrGrid& m = g.Grid();
  ASSERT_EQ(m.RowCount(), 2);
  ASSERT_EQ(m.ColCount(), 13);
  EXPECT_EQ(g.model()->rowCount(), 1);
  EXPECT_EQ(g.model()->columnCount(), 12);
  for (int r = 0; r < m.RowCount(); ++r)
    for (int col = 1; col < m.ColCount(); ++col)
      EXPECT_EQ(Shown(g, col, r).toStdString(), m.Cells(col, r)) << col << "," << r;
  EXPECT_EQ(Shown(g, 0, 1), "1");
  EXPECT_EQ(Shown(g, 6, 1), "A");
  EXPECT_EQ(Shown(g, 10, 1), "G:A");
  for (int col = 1; col < m.ColCount(); ++col) EXPECT_EQ(g.columnWidth(col - 1), m.ColWidths(col)) << col;
  EXPECT_EQ(m.ColWidths(5), 75);  // a name column keeps its width
  // Auto-sized headers were measured with the control's font.
  EXPECT_EQ(m.ColWidths(6), std::max(QFontMetrics(g.font()).horizontalAdvance("Seq1 base") + 14, 20));

  // The corner shows "No.": its picture differs from that of an empty corner.
  QWidget* corner = g.findChild<QAbstractButton*>();
  ASSERT_NE(corner, nullptr);
  auto picture = [&] { return g.grab(QRect(corner->pos(), corner->size())).toImage(); };
  const QImage withText = picture();
  g.Grid().SetCell(0, 0, "");
  g.UpdateFromGrid();
  QApplication::processEvents();
  const QImage empty = picture();
  ASSERT_EQ(withText.size(), empty.size());
  int differing = 0;
  for (int y = 0; y < empty.height(); ++y)
    for (int x = 0; x < empty.width(); ++x) differing += withText.pixel(x, y) != empty.pixel(x, y);
  EXPECT_GT(differing, 5);
}

// The filled table leaves the cursor on its first data cell: a paste lands there, never in
// the header.
TEST(StrGridJob, MutationTableCursorOnTheFirstDataCell) {
  TStrGridControl g;
  ShowMutationTable(g);
  const TBaseStrGrid& m = g.Grid();
  ASSERT_EQ(m.RowCount(), 2);
  EXPECT_EQ(m.Row(), 1);
  EXPECT_EQ(m.Col(), 1);
  EXPECT_EQ(g.currentIndex(), g.model()->index(0, 0));

  seams::Clipboard().PutText("pasted");
  QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(m.Cells(1, 1), "pasted");
  EXPECT_EQ(m.Cells(1, 0), "Position to ruler");
}

}  // namespace
