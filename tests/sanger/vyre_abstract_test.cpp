/*
 * Checks the cell side of a TVyreAbstract sample: size limits, bounds checks, cell flags, the
 * untrimmed (good) range and the moment the change event fires. Tests load letters through
 * fixture::Fill, which adds a trace when it gets a peak spacing, then write through accessors that
 * count cells from 1 and read the result back. Bases and GoodBases rebuild their text after
 * writes, so the order of writes and reads decides when the event comes. FailureOf turns an
 * expected failure into its message text.
 */
#include "sanger/vyre_abstract.h"

#include <gtest/gtest.h>

#include <functional>

#include "sample_fixture.h"
#include "sanger/invariant.h"

namespace {
using fixture::FailureOf;

// A new fixture is built for each test, so no cells or handlers carry over. The log comes first
// because the sample gets its address: members are destroyed in reverse order, so the log outlives
// the sample.
struct Model : ::testing::Test {
  TRamLog log;
  TVyreAbstract s{&log};
};
}  // namespace

TEST_F(Model, NewSampleIsEmptyWithoutTrace) {
  EXPECT_EQ(s.NoOfBases(), 0);
  EXPECT_EQ(s.NoOfSamples(), 0);
  EXPECT_FALSE(s.HasChroma());
  EXPECT_FALSE(s.Reversed());
  EXPECT_TRUE(s.VectorShow);
  EXPECT_EQ(s.VectorColor, 16709632u);
  EXPECT_EQ(FailureOf([&] { s.Bases(); }), "TVyreAbstract.NoOfBases < 0 ");
}

TEST_F(Model, SizesAndTheirLimits) {
  EXPECT_EQ(FailureOf([&] { s.setNoBases(0); }), "(setNoBases) Invalid number of bases: 0");
  fixture::Fill(s, "ACGT");
  s.setBookmark(2, true);
  s.setNoBases(4);  // same count: nothing changes
  EXPECT_TRUE(s.getBookmark(2));
  s.setNoBases(6);  // grown cells are all zero, old ones kept
  EXPECT_EQ(s.getBase(4), 'T');
  EXPECT_EQ(s.Cell(5).Base, 0);
  EXPECT_EQ(s.getQV(6), 0);
  s.setNoBases(2);
  EXPECT_EQ(s.getBase(2), 'C');
  EXPECT_EQ(FailureOf([&] { s.SetNoOfSamples(-1); }), "Assertion failure");
  EXPECT_EQ(FailureOf([&] { s.SetNoOfSamples(kMaxSamples + 1); }),
            "The length of this sample exceeds the capacity of this program.");
  s.SetNoOfSamples(20);
  EXPECT_TRUE(s.HasChroma());
  EXPECT_EQ(s.Trace().size(), 21u);
}

// A sample that lost its trace through Clear (and got bases again) does not claim one.
TEST_F(Model, RefilledSampleHasNoTrace) {
  fixture::Fill(s, "ACGTACGTACGT", 10);
  ASSERT_TRUE(s.HasChroma());
  s.OnChange = [](TVyreAbstract&) {};
  s.Clear();
  EXPECT_FALSE(s.HasChroma());
  EXPECT_EQ(s.NoOfBases(), 0);
  EXPECT_TRUE(static_cast<bool>(s.OnChange));  // stays bound
  fixture::Fill(s, "ACGT");
  EXPECT_FALSE(s.HasChroma());
  EXPECT_EQ(s.Bases(), "ACGT");
}

TEST_F(Model, CheckedAccessorMessages) {
  fixture::Fill(s, "ACGTA");
  // The sample has five cells and no trace. Index 6 is the first past the end and 0 the first
  // below the range. getSample(1) fails because there is no position 1 without a trace, and
  // SetBases wants as many letters as there are cells, 5 and not 3.
  const struct {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { s.getBase(6); }, "TVyreAbstract.getBase - Index:6  NoOfBas:5"},
      {[&] { s.setBase(0, 'A'); }, "TVyreAbstract.setBase - Index:0  NoOfBas:5"},
      {[&] { s.getEdtOrig(-1); }, "TVyreAbstract.getEdtOrig - Index:-1  NoOfBas:5"},
      {[&] { s.setEdtOrig(9, 'A'); }, "TVyreAbstract.setEdtOrig - Index:9  NoOfBas:5"},
      {[&] { s.getSnpOrig(6); }, "TVyreAbstract.getSnpOrig - Index:6  NoOfBas:5"},
      {[&] { s.setSnpOrig(6, 'A'); }, "TVyreAbstract.setSnpOrig - Index:6  NoOfBas:5"},
      {[&] { s.getQV(6); }, "TVyreAbstract.getBaseQV: 6"},
      {[&] { s.setQV(0, 1); }, "TVyreAbstract.setBaseQV: 0"},
      {[&] { s.getBaseGr(7); }, "TVyreAbstract.getBaseGr: 7"},
      {[&] { s.setBaseGr(7, true); }, "TVyreAbstract.getBaseGr: 7"},
      {[&] { s.getBookmark(6); }, "TVyreAbstract.getBookmark: 6"},
      {[&] { s.setBookmark(6, true); }, "TVyreAbstract.setBookmark: 6"},
      {[&] { s.getMismatch(6); }, "TVyreAbstract.getMismatch: 6"},
      {[&] { s.setMismatch(6, msMisSolved); }, "TVyreAbstract.setMismatch: 6"},
      {[&] { s.getCellProb(6); }, "TVyreAbstract.getCellProb: 6"},
      {[&] { s.CellReset(6); }, "TVyreAbstract.CellReset: 6"},
      {[&] { s.getPtr2Smpl(6); }, "6"},
      {[&] { s.getColorB(6); }, "Assertion failure"},
      {[&] { s.setHasVect(0, true); }, "Assertion failure"},
      {[&] { s.CellSet(6, RCell5{}); }, "Assertion failure"},
      {[&] { s.getSample(1); }, "Assertion failure"},
      {[&] { s.SetBases("ACG"); }, "TVyreAbstract.SetBases"},
  };
  const std::string before = s.Bases();
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.call), c.message);
  EXPECT_EQ(s.Bases(), before);
}

TEST_F(Model, CellWriters) {
  fixture::Fill(s, "ACGTA", 10);
  s.setQV(1, 250);
  EXPECT_EQ(s.getQV(1), 100);
  s.setQV(1, -5);
  EXPECT_EQ(s.getQV(1), 0);

  // Marking a cell as SNP saves its current letter, C, as the original; while the mark stands,
  // that original cannot be overwritten. A gap cannot be marked.
  s.setCellIsSNP(2, true);
  EXPECT_EQ(s.getSnpOrig(2), 'C');
  EXPECT_TRUE(s.CellIsMutant(2));
  EXPECT_EQ(FailureOf([&] { s.setSnpOrig(2, 'G'); }), "Assertion failure");
  s.setCellIsSNP(2, false);
  EXPECT_FALSE(s.getCellIsSNP(2));
  s.setBase(3, '-');
  EXPECT_EQ(FailureOf([&] { s.setCellIsSNP(3, true); }), "Assertion failure");

  RCell5 c = s.Cell(4);
  c.CtgMutation = mtIndel;
  c.Bookmark = true;
  s.CellSet(4, c);
  EXPECT_TRUE(s.CellIsMutIndel(4));
  s.CellReset(4);
  EXPECT_EQ(s.getBase(4), '?');
  EXPECT_EQ(s.Cell(4).CtgMutation, mtIndel);  // the reset keeps the mutation mark
  EXPECT_FALSE(s.getBookmark(4));
  EXPECT_EQ(s.Cell(4).Ptr2Smpl, 0);
  EXPECT_EQ(s.Bases(), "AC-?A");
  EXPECT_EQ(s.CellProperties(5), "Base: A.  Pos: 5.  QV: 15");

  // The setter accepts 61; the range check sits in the getter. Five bases spaced 10 apart give (5
  // + 1) * 10 = 60 positions.
  s.setPtr2Smpl(5, 61);  // beyond the 60 positions
  EXPECT_EQ(FailureOf([&] { s.getPtr2Smpl(5); }), "Assertion failure");
}

TEST_F(Model, AmbiguousBases) {
  const struct {
    const char* letters;
    bool ambiguous;
  } cases[] = {{"ACGT-", false}, {"ACnT", true}, {"ACGy", true}, {"acgt", false}, {"AC?T", false}};
  for (const auto& c : cases) {
    fixture::Fill(s, c.letters);
    EXPECT_EQ(s.HasAmbiguousBases(), c.ambiguous) << c.letters;
  }
  fixture::Fill(s, "AC");
  s.setBase(2, static_cast<char>(0xD9));  // a high byte is no letter ('Y' | 0x80)
  EXPECT_FALSE(s.HasAmbiguousBases());
  EXPECT_EQ(s.Cell(2).Base, 0xD9);  // stored without sign extension
  EXPECT_EQ(s.Bases(), "A\xD9");
}

TEST_F(Model, GoodRangeOfTwelveCells) {
  fixture::Fill(s, "AAACCCGGGTTT", 5);
  for (int i : {1, 2, 3, 11, 12}) s.setBaseGr(i, true);
  // Cells 1 to 3 and 11 to 12 are trimmed, so 4 to 10 remain: 10 - 4 + 1 = 7 bases. With peaks 5
  // apart, the range runs from trace position 4 * 5 = 20 to 10 * 5 = 50.
  EXPECT_EQ(s.GoodQVStart(), 4);
  EXPECT_EQ(s.LastGoodBase(), 10);
  EXPECT_EQ(s.NoOfGoodBases(), 7);
  EXPECT_EQ(s.GoodBases(), "CCCGGGT");
  EXPECT_EQ(s.GoodQVStartS(), 20);
  EXPECT_EQ(s.GoodQVEndS(), 50);
  EXPECT_DOUBLE_EQ(s.GoodBasesPercent(), 700.0 / 12);

  s.SetLastGoodBase(12);  // untrims up to the end
  EXPECT_EQ(s.GoodBases(), "CCCGGGTTT");
  s.SetGoodQVStart(2);
  EXPECT_EQ(s.GoodBases(), "AACCCGGGTTT");
  s.SetGoodQVStart(6);
  s.SetLastGoodBase(7);
  EXPECT_EQ(s.GoodBases(), "CG");
  EXPECT_TRUE(s.getBaseGr(1) && s.getBaseGr(5) && s.getBaseGr(8) && s.getBaseGr(12));
}

TEST_F(Model, GoodRangeFailures) {
  s.SetFileName("/x/s7.scf");
  fixture::Fill(s, "ACGTACGTAC");
  const std::string cannot =
      "Cannot mark all bases as 'low quality' (sample s7)\r\nThis will result in a null length sample!";
  // The start cannot be the last base, 10, and positions outside 1 to 10 get the same message. The
  // name in it, s7, is the file name without folder and extension.
  EXPECT_EQ(FailureOf([&] { s.SetGoodQVStart(10); }), cannot);
  EXPECT_EQ(FailureOf([&] { s.SetGoodQVStart(0); }), cannot);
  EXPECT_EQ(FailureOf([&] { s.SetLastGoodBase(11); }), cannot);

  for (int i = 1; i <= 10; ++i) s.setBaseGr(i, true);
  // With all ten cells trimmed the start still answers 5 while the end answers -1, so the start
  // alone does not tell whether a good range exists. NoOfGoodBases throws here, whereas GoodBases
  // returns an empty text.
  EXPECT_EQ(s.GoodQVStart(), 5);
  EXPECT_EQ(s.LastGoodBase(), -1);
  EXPECT_EQ(FailureOf([&] { s.NoOfGoodBases(); }), "TVyreAbstract.NoOfGoodBases <= 0");
  EXPECT_EQ(s.GoodBases(), "");

  // One good cell at the very end still counts as no usable range, in line with SetGoodQVStart
  // refusing 10 above.
  s.setBaseGr(10, false);
  EXPECT_EQ(FailureOf([&] { s.GoodQVStart(); }),
            "All bases have been marked as 'low quality' for sample s7\r\nThis will result in a null "
            "length sample!\r\ngetGoodQVStart");
}

TEST_F(Model, ChangeEventFiresAtTheNextReadNotAtTheWrite) {
  fixture::Fill(s, "ACGT");
  int calls = 0;
  TVyreAbstract* sender = nullptr;
  s.OnChange = [&](TVyreAbstract& who) {
    ++calls;
    sender = &who;
  };
  // Fill leaves the text out of date, so the first read already rebuilds it and notifies once.
  EXPECT_EQ(s.Bases(), "ACGT");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, &s);

  s.setBase(2, 'G');
  EXPECT_EQ(calls, 1);  // not at the write
  s.setBase(3, 'T');
  EXPECT_EQ(s.Bases(), "AGTT");
  EXPECT_EQ(s.Bases(), "AGTT");
  EXPECT_EQ(calls, 2);  // one rebuild for the burst, one notification

  s.setBase(1, 'A');  // same letter: no change
  s.Bases();
  EXPECT_EQ(calls, 2);

  s.setBaseGr(1, true);  // a change of the good range alone does not notify
  EXPECT_EQ(s.GoodBases(), "GTT");
  EXPECT_EQ(calls, 2);

  s.SetBases("TTTT");
  EXPECT_EQ(s.GoodBases(), "TTT");  // GoodBases also rebuilds and notifies
  EXPECT_EQ(calls, 3);
  // All four cells hold T by now, yet writing a whole cell counts as a change, unlike setBase with
  // the same letter.
  s.CellSet(4, s.Cell(1));
  s.Bases();
  EXPECT_EQ(calls, 4);
}
