// The job read as a matrix: the layout of its lines, cells by column and line, whole
// columns, line order, the contig's mismatch count and the edit history.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "job_matrix.h"

namespace {

using namespace jobtest;

//        col 0123456789
// line 0     ACGTACGTAC
// line 1        GT-C
// line 2          T-AA     (no QVs)
// contig     ACGTACGTAC
struct Matrix : ::testing::Test {
  TAsmJobAbst job;
  // GoogleTest builds a new fixture for each TEST_F, so a test may edit, insert or remove lines
  // without affecting the next one.
  void SetUp() override {
    job.AddLine(Line("ACGTACGTAC", 0));
    job.AddLine(Line("GT-C", 3));
    job.AddLine(Line("T-AA", 5));
    job.getVyr(2)->SetQVExist(false);
    job.AddLine(ContigLine("ACGTACGTAC"));
  }
};

TEST_F(Matrix, LayoutOfLines) {
  EXPECT_TRUE(job.ContigExists());
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(job.ContigLine(), 3);
  EXPECT_EQ(job.InputLines(), 3);
  EXPECT_EQ(job.InputLinesNoRef(), 3);
  EXPECT_EQ(job.FirstInputLine(), 0);
  EXPECT_EQ(job.ReferenceVyr(), nullptr);
  // Inserting at index 0 pushes the reads down by one, so the first input line becomes 1 while the
  // count without the reference stays 3.
  job.InsertLine(0, RefLine("ACGT"));
  EXPECT_TRUE(job.RefExists());
  EXPECT_EQ(job.FirstInputLine(), 1);
  EXPECT_EQ(job.InputLinesNoRef(), 3);
  EXPECT_EQ(job.ReferenceVyr(), job.getVyr(0));
  job.RemoveContig();
  EXPECT_FALSE(job.ContigExists());
  // InputLines counts the reference together with the three reads, but not a contig.
  EXPECT_EQ(job.InputLines(), 4);
  job.RemoveLine(job.getVyr(0));
  EXPECT_FALSE(job.RefExists());
  // Three lines are left, at indexes 0 to 2, so index 3 must throw rather than return a null
  // pointer.
  EXPECT_THROW(job.getVyr(3), std::out_of_range);
}

TEST_F(Matrix, CellsByColumnAndLine) {
  struct Case {
    int col, line;
    char base;
    bool has;
    int pos;
  };
  const Case cases[] = {
      {0, 0, 'A', true, 1}, {9, 0, 'C', true, 10}, {10, 0, '\0', false, 11},
      {2, 1, '\0', false, 0}, {3, 1, 'G', true, 1}, {5, 1, '-', true, 3}, {7, 1, '\0', false, 5},
      {5, 2, 'T', true, 1}, {8, 2, 'A', true, 4}, {9, 2, '\0', false, 5},
      {4, 3, 'A', true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("col " + std::to_string(c.col) + " line " + std::to_string(c.line));
    EXPECT_EQ(job.getBase(c.col, c.line), c.base);
    EXPECT_EQ(job.CellHasBase(c.col, c.line), c.has);
    EXPECT_EQ(job.Cell2VyrBasePos(c.col, c.line), c.pos);
    const RCell5 cell = job.Cell(c.col, c.line);
    // Outside a line the two accessors differ: getBase gives '\0', while Cell gives a '?' with QV
    // 0.
    if (!c.has) {
      EXPECT_EQ(cell.Base, '?');
      EXPECT_EQ(cell.QV, 0);
    }
  }
  EXPECT_EQ(job.CellQV(3, 1), 30);
  EXPECT_EQ(job.getCntgBase(9), 'C');
  // The contig is addressed by column from 0, so 9 changes its tenth letter.
  job.setCntgBase(9, 'G');
  EXPECT_EQ(job.Contig()->Bases(), "ACGTACGTAG");
}

TEST_F(Matrix, WholeColumns) {
  job.getVyr(0)->setBaseGr(1, true);  // col 0 trimmed in line 0
  struct Case {
    int col;
    bool empty, hasQv, hasGap, gray;
  };
  const Case cases[] = {
      // col 0: only line 0 (trimmed) -> gray; col 5: line 1 has '-', line 2 (no QVs) has T
      {0, false, true, false, true},
      {3, false, true, false, false},
      {5, false, false, true, false},
      {6, false, false, true, false},
      {9, false, true, false, false},
      {12, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("col " + std::to_string(c.col));
    EXPECT_EQ(job.ColumnIsEmpty(c.col), c.empty);
    EXPECT_EQ(job.ColumnHasQv(c.col), c.hasQv);
    EXPECT_EQ(job.ColumnHasGap(c.col), c.hasGap);
    EXPECT_EQ(job.ColumnIsGray(c.col), c.gray);
  }
  // The count is the width of the layout in columns, not the sum of the bases in its lines.
  EXPECT_EQ(job.CellCount(), 10);
  EXPECT_FALSE(job.AllLinesHaveQV());
  EXPECT_TRUE(job.CellGrayEx(0, 1));  // no base there
  // A trimmed base counts as blank although a letter is stored there.
  EXPECT_FALSE(job.CellIsNotBlank(0, 0));
}

TEST(AsmJobMatrix, CellCountIncludesContigAndEmptyJobHasNone) {
  TAsmJobAbst job;
  EXPECT_EQ(job.CellCount(), 0);
  job.AddLine(Line("ACGTACGTAC", 0));
  EXPECT_EQ(job.CellCount(), 10);
  job.AddLine(ContigLine("ACGTACGTACGG"));
  EXPECT_EQ(job.CellCount(), 12);
}

TEST(AsmJobMatrix, SortByOffsetIsStableAndKeepsReferenceAndContig) {
  TAsmJobAbst job;
  // The reference is given 9, more than any read's offset, and must still come first. Reads b and
  // c share offset 3 and must keep the order in which they were added.
  job.AddLine(RefLine("AAAA", 9));
  for (auto [offset, name] : {std::pair{5, "a"}, {3, "b"}, {3, "c"}, {0, "d"}}) job.AddLine(Line("ACGT", offset, name));
  job.AddLine(ContigLine("ACGTACGTAC"));
  job.SortLinesByOffset();
  std::string order;
  for (int i = 0; i < job.Count(); ++i) order += job.getVyr(i)->ScreenName() + " ";
  EXPECT_EQ(order, "ref d b c a Contig ");
}

// The order the exchange sort leaves (swap the first neighbours out of order, start the
// pass again), written out as a reference on many ties, with and without a reference line.
TEST(AsmJobMatrix, SortByOffsetGivesTheExchangeSortsOrder) {
  // The fixed seed repeats the same cases on each run with the same standard library, so a
  // reported case number can be looked at again.
  std::mt19937 rng(23);
  for (int c = 0; c < 200; ++c) {
    // Odd cases get a reference and every third a contig, so all four combinations of the two
    // occur.
    const bool ref = c % 2 == 1;
    const int lines = std::uniform_int_distribution<int>(0, 40)(rng);
    const int spread = std::uniform_int_distribution<int>(0, 6)(rng);  // 0: every offset equal
    TAsmJobAbst job;
    if (ref) job.AddLine(RefLine("AAAA", 3));
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 0; i < lines; ++i) {
      // At most nine different offsets for up to 40 lines make ties frequent, and the numbered
      // names show whether tied lines changed places.
      const int offset = std::uniform_int_distribution<int>(-2, spread)(rng);
      expected.emplace_back(offset, "s" + std::to_string(i));
      job.AddLine(Line("ACGT", offset, expected.back().second));
    }
    if (c % 3 == 0) job.AddLine(ContigLine("ACGTACGTAC"));
    // Only a strictly smaller right neighbour is swapped, so equal offsets never pass each other:
    // 2, 1, 1 becomes 1, 2, 1 and then 1, 1, 2. Writing i + 1 < size() also keeps an empty list
    // from wrapping below zero.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (std::size_t i = 0; i + 1 < expected.size() && !swapped; ++i)
        if (expected[i + 1].first < expected[i].first) std::swap(expected[i], expected[i + 1]), swapped = true;
    }
    job.SortLinesByOffset();
    // The reference and contig are not in the expected list; they are added around it because
    // sorting must leave them first and last.
    std::string want = ref ? "ref " : "", got;
    for (const auto& e : expected) want += e.second + " ";
    if (c % 3 == 0) want += "Contig ";
    for (int i = 0; i < job.Count(); ++i) got += job.getVyr(i)->ScreenName() + " ";
    ASSERT_EQ(got, want) << "case " << c;
  }
}

TEST(AsmJobMatrix, MismatchCountFollowsTransitions) {
  struct Case {
    TMismStat from, to;
    int delta;
  };
  // Only entering or leaving msMisUnsolved changes the total; moves between normal and solved, or
  // to the same state, leave it alone.
  const Case cases[] = {
      {msNormal, msMisUnsolved, 1}, {msMisSolved, msMisUnsolved, 1}, {msMisUnsolved, msNormal, -1},
      {msMisUnsolved, msMisSolved, -1}, {msNormal, msMisSolved, 0}, {msMisSolved, msNormal, 0},
      {msMisUnsolved, msMisUnsolved, 0},
  };
  for (const Case& c : cases) {
    TAsmJobAbst job;
    job.AddLine(Line("ACGT", 0));
    job.AddLine(ContigLine("ACGT"));
    // Position 2 of the contig is the same base as column 1 in the SetMismatch call below. The
    // total starts at 5 so that a decrease shows as well as an increase.
    job.Contig()->setMismatch(2, c.from);
    job.TotalMismatches = 5;
    job.SetMismatch(1, c.to);
    EXPECT_EQ(job.TotalMismatches, 5 + c.delta) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(job.Contig()->getMismatch(2), c.to);
  }
}

TEST(AsmJobMatrix, ContigEditsAreRecordedAndRestored) {
  TAsmJobAbst job;
  job.AddLine(Line("ACGTAC", 0));
  job.AddLine(Line("GTAC", 2));
  job.AddLine(ContigLine("ACGTAC"));
  job.EditContigBase(3, 'A', msMisSolved);  // T -> A at col 3
  job.EditContigBase(4, 'G', msNormal);     // A -> G at col 4
  job.EditBase(0, 0, msNormal, 'T');        // an input line: no record
  ASSERT_EQ(job.EditCounter(), 2);
  // Two edits give three entries: the first edit sits at index 1, and an edit point of 0 on a base
  // means that no edit is recorded for it.
  ASSERT_EQ(job.EditMx().size(), 3u);
  EXPECT_EQ(job.EditMx()[1].EdtBase, 'A');
  EXPECT_EQ(job.EditMx()[1].OrigBase, 'T');
  EXPECT_EQ(job.EditMx()[1].Mismatch, msMisSolved);
  EXPECT_EQ(job.getVyr(0)->getEditPoint(4), 1);
  EXPECT_EQ(job.getVyr(1)->getEditPoint(2), 1);
  EXPECT_EQ(job.getVyr(0)->getEditPoint(5), 2);
  EXPECT_EQ(job.getVyr(0)->getEditPoint(1), 0);
  EXPECT_EQ(job.Contig()->Bases(), "ACGAGC");
  EXPECT_EQ(job.getVyr(0)->Bases(), "TCGTAC");

  // The contig is rebuilt; the edits come back where the lines agree on the pointer.
  job.RemoveContig();
  job.AddLine(ContigLine("ACGTAC"));
  job.getVyr(1)->setEditPoint(3, 7);  // col 4: the two lines disagree -> left alone
  job.RestoreEdits(0);
  EXPECT_EQ(job.Contig()->Bases(), "ACGAAC");
  EXPECT_EQ(job.Contig()->getEdtOrig(4), 'T');
  EXPECT_EQ(job.Contig()->getMismatch(4), msMisSolved);
}

TEST(AsmJobMatrix, ReferenceMismatchIgnoresGapsAndBlanks) {
  struct Case {
    const char* other;  // the base of line 1 at col 1
    TMismStat expect;
  };
  // Case is ignored and a gap is no mismatch, so of the four only G against the reference's C is
  // marked. The third line always has a gap in that column, which must not raise a mismatch
  // either.
  for (const Case& c : {Case{"C", msNormal}, Case{"c", msNormal}, Case{"G", msMisUnsolved}, Case{"-", msNormal}}) {
    TAsmJobAbst job;
    job.AddLine(RefLine("ACGT"));
    job.AddLine(Line(std::string("A") + c.other + "GT", 0));
    job.AddLine(Line("A-GT", 0));
    job.MarkReferenceMismatches(0, 3);
    EXPECT_EQ(job.getVyr(0)->getMismatch(2), c.expect) << c.other;
  }
  TAsmJobAbst trimmed;
  trimmed.AddLine(RefLine("ACGT"));
  trimmed.AddLine(Line("AGGT", 0));
  // The same G against C is marked in the loop above; here the trimmed base must not count.
  trimmed.getVyr(1)->setBaseGr(2, true);  // the differing base is outside the good range
  trimmed.MarkReferenceMismatch(1);
  EXPECT_EQ(trimmed.getVyr(0)->getMismatch(2), msNormal);
}

TEST(AsmJobMatrix, MarkComponentFollowsNeighbours) {
  TAsmJobAbst job;
  for (int i = 0; i < 5; ++i) job.AddLine(Line("ACGT", 0, "r" + std::to_string(i)));
  // r0 - r1 - r2 (a cycle back to r0); r3, r4 apart
  job.getVyr(0)->vAddVecin(job.getVyr(1));
  job.getVyr(1)->vAddVecin(job.getVyr(2));
  // This link closes a ring, so the walk must recognise lines it has already marked or it would
  // not end. Starting from r1 also shows that it need not begin at the first line.
  job.getVyr(2)->vAddVecin(job.getVyr(0));
  job.getVyr(3)->vAddVecin(job.getVyr(4));
  job.MarkComponent(*job.getVyr(1));
  std::string classes;
  for (int i = 0; i < 5; ++i) classes += job.getVyr(i)->ContigClass;
  // Lines outside the component keep their '?', even r3 and r4, which are linked to each other.
  EXPECT_EQ(classes, "AAA??");
}

}  // namespace
