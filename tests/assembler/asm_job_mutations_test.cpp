// The mutation report: nothing in plain assembly; the mutant contig columns as rows of
// the mutation table.
#include <gtest/gtest.h>

#include "assembler/str_grid.h"
#include "job_matrix.h"

namespace {

using namespace jobtest;

std::string Row(const TBaseStrGrid& g, int r) {
  std::string s;
  for (int c = 0; c < g.ColCount(); ++c) s += g.Cells(c, r) + "|";
  return s;
}

//        col 0123456
// ref       ACGTACG
// line 1     CGTAC       (no double peaks)
// line 2       TRCG      col 4: R called over A (a double peak A/G)
// contig    ACGTACG      col 4 marked as a difference
struct MutationJob : ::testing::Test {
  TAsmJobAbst job;
  TBaseStrGrid grid;
  void SetUp() override {
    job.LogMut = &grid;
    job.AddLine(RefLine("ACGTACG"));
    job.AddLine(Line("CGTAC", 1, "/d/one.ab1"));
    job.AddLine(Line("TRCG", 3, "/d/two.ab1"));
    job.getVyr(2)->setSnpOrig(2, 'A');
    job.AddLine(ContigLine("ACGTACG"));
    RCell5 c = job.Contig()->Cell(5);
    c.CtgMutation = mtDifference;
    job.Contig()->CellSet(5, c);
  }
};

TEST_F(MutationJob, PlainAssemblyReportsNothing) {
  job.ShowMutations2Log();
  EXPECT_EQ(job.Log.Count(), 0);
  EXPECT_EQ(grid.Cells(0, 0), "");
}

TEST_F(MutationJob, MutantColumnsFillTheTable) {
  job.AlignmentMode = alMutSame1;
  job.SetRulerOffset(3);  // stored as 2
  job.ShowMutations2Log();
  EXPECT_EQ(Row(grid, 0),
            "No.|Position to ruler|Pos to reference|Pos to contig|Consens base|"
            "Seq1 name|Seq1 base|Seq pos1|Seq1 QV|Seq2 name|Seq2 base|Seq pos2|Seq2 QV|");
  ASSERT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  // col 4: ruler 4 - 2 + 1, reference 4 - 0, contig 4 - 1 + 2; line 2 shows G:A
  EXPECT_EQ(Row(grid, 1), "1|3|4|5|A|one.ab1|A|4|30|two.ab1|G:A|2|30|");
  EXPECT_EQ(grid.ColWidths(5), 75);  // a name column keeps its width
  EXPECT_NE(job.Log.RawText().find("#3#     SNP scan distance: 50"), std::string::npos);
}

TEST_F(MutationJob, SevenColumnsPerLineWithoutContigPosition) {
  job.AlignmentMode = alMutDiff5;
  job.ShowMutations2Log();
  EXPECT_EQ(grid.ColCount(), 4 + 2 * 7);
  EXPECT_EQ(grid.Cells(3, 0), "Consens base");
  EXPECT_EQ(grid.Cells(9, 0), "SNP Overlap Ratio");
  EXPECT_EQ(grid.ColWidths(9), 80);
  EXPECT_EQ(Row(grid, 1), "1|5|4|A|one.ab1|A|4|30||||two.ab1|G:A|2|30|0|0||");
}

}  // namespace
