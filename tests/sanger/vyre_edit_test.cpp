/*
 * Checks the operations that tie bases and trace together: lookups by trace position, insertion,
 * appending, removal, reversal, gap handling and vector ranges. A cell stores its peak position
 * and the trace record there stores the base number, so an edit that shifts one side has to
 * renumber the other. Links compares both directions and yields an empty text when they agree.
 * Tests fill a sample, often with evenly spaced peaks, edit it and check letters, positions and
 * links; the random test at the end compares with a plain string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "sample_fixture.h"
#include "sanger/cell_trace_ops.h"
#include "sanger/dna_utils.h"
#include "sanger/invariant.h"
#include "sanger/vyre_abstract.h"

namespace {
using fixture::FailureOf;

std::string Links(const TVyreAbstract& s) { return LinkProblem(s.Cells(), s.Trace()); }

// The sizes have to match before memcmp runs, as it reads the same number of bytes from both
// sides. The comparison is bytewise, so every field of a cell or record counts, links and flags
// included.
bool SameArrays(const TVyreAbstract& a, const TVyreAbstract& b) {
  const auto ca = a.Cells(), cb = b.Cells();
  const std::vector<RSample> ta = a.Trace().Records(), tb = b.Trace().Records();
  if (ca.size() != cb.size() || ta.size() != tb.size()) return false;
  return std::memcmp(ca.data(), cb.data(), ca.size_bytes()) == 0 &&
         std::memcmp(ta.data(), tb.data(), ta.size() * sizeof(RSample)) == 0;
}

struct Edit : ::testing::Test {
  TRamLog log;
  TVyreAbstract s{&log};
};

using fixture::FixedHits;
}  // namespace

TEST_F(Edit, TraceLookups) {
  fixture::Fill(s, "ACGTN", 10);  // peaks at 10..50, 60 positions
  EXPECT_EQ(s.Sample2Base(20), 'C');
  EXPECT_EQ(s.Sample2Base(21), '\0');
  EXPECT_EQ(s.Sample2BaseI(30), 3);
  EXPECT_EQ(s.Sample2QV(40), 14);
  // Position 41 carries no base, which the lookup reports as base 0, and reading the quality of
  // base 0 then fails its range check.
  EXPECT_EQ(FailureOf([&] { s.Sample2QV(41); }), "TVyreAbstract.getBaseQV: 0");
  EXPECT_EQ(FailureOf([&] { s.Sample2BaseI(61); }), "TVyreAbstract.Sample2BaseI-Invalid sample number: 61");
  EXPECT_EQ(FailureOf([&] { s.Sample2Base(0); }), "Assertion failure");
  EXPECT_TRUE(s.SampleHasBaseAssigned(10));
  EXPECT_FALSE(s.SampleHasBaseAssigned(11));
  EXPECT_TRUE(s.SampleHasBaseAssigned(10, 'A'));
  EXPECT_FALSE(s.SampleHasBaseAssigned(10, 'a'));
  EXPECT_TRUE(s.SampleHasBaseAssignedEx(50, 'G'));  // N matches any letter
  EXPECT_FALSE(s.SampleHasBaseAssignedEx(40, 'G'));

  // Position p holds A = p, C = 2p, G = 3p, T = 4p.
  EXPECT_EQ(s.Base2SampleHeight(2), 40);        // C at its own peak 20
  EXPECT_EQ(s.Base2SampleHeight(4, 11), 44);    // T at 11
  EXPECT_EQ(s.Base2SampleHeight('g', 7), 21);   // letters are upper-cased
  EXPECT_EQ(s.Base2SampleHeight(5), 0);         // N has no channel
  EXPECT_EQ(s.HighestTrace(9), 36);
  EXPECT_EQ(s.PeakDistance(1, 4), 30);
  EXPECT_EQ(FailureOf([&] { s.PeakDistance(0, 4); }), "0");
  EXPECT_EQ(FailureOf([&] { s.PeakDistance(4, 4); }), "Assertion failure");
  EXPECT_EQ(FailureOf([&] { s.PeakDistance(1, 6); }), "Assertion failure");
  // Highest channel (T = 4p) at the peaks of the five bases, divided by 5.
  EXPECT_EQ(s.AveragePeakHeight(), (40 + 80 + 120 + 160 + 200) / 5);
  // The gap adds no height but still counts in the divisor: 400 / 5 = 80, where the five letters
  // gave 600 / 5 = 120.
  s.setBase(5, '-');
  EXPECT_EQ(s.AveragePeakHeight(), (40 + 80 + 120 + 160) / 5);

  // Slot 0 is there so that the index equals the position: 60 positions give 61 heights, and G at
  // 60 is 3 * 60 = 180. N has no channel to extract.
  RTrace t;
  s.ExtractTrace('g', t);
  EXPECT_EQ(t.Color, 'G');
  ASSERT_EQ(t.Height.size(), 61u);
  EXPECT_EQ(t.Height[0], 0);
  EXPECT_EQ(t.Height[60], 180);
  EXPECT_EQ(FailureOf([&] { s.ExtractTrace('N', t); }), "Assertion failure");
}

TEST_F(Edit, ApproxBaseSearchesOnPastATraceEnd) {
  fixture::Fill(s, "ACGT", 10);
  EXPECT_EQ(s.Sample2BaseApprox(50), 4);   // beyond the last peak
  EXPECT_EQ(s.Sample2BaseApprox(51), 4);   // NoOfSamples + 1
  EXPECT_EQ(s.Sample2BaseApprox(20), 2);
  EXPECT_EQ(s.Sample2BaseApprox(2), 1);    // left end passed after one step, right side found
  // The nearest peak wins: 14 is 4 away from the peak at 10 and 6 from the one at 20, so it gives
  // base 1; for 16 the distances swap.
  EXPECT_EQ(s.Sample2BaseApprox(14), 1);
  EXPECT_EQ(s.Sample2BaseApprox(16), 2);
  EXPECT_EQ(FailureOf([&] { s.Sample2BaseApprox(0); }), "Assertion failure");
}

TEST_F(Edit, InsertBaseTakesTheMidPeakOrWidensTheTrace) {
  fixture::Fill(s, "ACGT", 10);
  s.InsertBase('N', 7, 2);  // peaks 10 and 20: new peak 15, the trace keeps its length
  EXPECT_EQ(s.Bases(), "ANCGT");
  EXPECT_EQ(s.getPtr2Smpl(2), 15);
  EXPECT_EQ(s.NoOfSamples(), 50);
  EXPECT_EQ(s.Sample2BaseI(20), 3);

  fixture::Fill(s, "ACGT", 10);
  // Base 2 moves from position 20 to 11. The old record has to drop its link too, or position 20
  // would still claim base 2.
  s.setPtr2Smpl(2, 11);
  RSample p = s.getSample(20);
  p.Ptr2Base = 0;
  s.setSample(20, p);
  s.LinkBaseToSample(2, 11);
  const RSample old11 = s.getSample(11);
  // No whole position lies between 10 and 11, so the new base takes 11 and the peaks from there on
  // move by one: the next base to 12, the last from 40 to 41. The trace grows from 50 to 51
  // positions.
  s.InsertBase('-', 0, 2);  // peaks 10 and 11: widened by one at 11
  EXPECT_EQ(s.NoOfSamples(), 51);
  EXPECT_EQ(s.getPtr2Smpl(2), 11);
  EXPECT_EQ(s.getSample(11).HeightA, old11.HeightA);
  EXPECT_EQ(s.getPtr2Smpl(3), 12);
  EXPECT_EQ(s.getPtr2Smpl(5), 41);  // the last base moved too
  EXPECT_EQ(Links(s), "");

  fixture::Fill(s, "ACGT", 10);
  s.InsertBase('A', 5, 5);  // after the last base: halfway from 40 to the end at 50
  EXPECT_EQ(s.getPtr2Smpl(5), 45);
  EXPECT_EQ(s.Bases(), "ACGTA");
  EXPECT_EQ(FailureOf([&] { s.InsertBase('A', 5, 7); }), "Assertion failure");
  EXPECT_EQ(s.Bases(), "ACGTA");
}

TEST_F(Edit, AppendAtBeginningKeepsHeightsAndNeverSharesAPosition) {
  fixture::Fill(s, "ACGT", 10);
  s.setBaseGr(1, true);
  const RSample at10 = s.getSample(10);
  s.AppendBaseAtBeg('G', 120);
  EXPECT_EQ(s.Bases(), "GACGT");
  // Twelve positions are added at the end, 50 + 12 = 62, so the peak at 10 stays put and just the
  // base number in its record changes, from 1 to 2.
  EXPECT_EQ(s.NoOfSamples(), 62);
  EXPECT_EQ(s.getSample(10).HeightC, at10.HeightC);
  EXPECT_EQ(s.getSample(62).HeightT, 0);
  EXPECT_EQ(s.Sample2BaseI(10), 2);
  EXPECT_EQ(s.getPtr2Smpl(1), 1);
  EXPECT_EQ(s.getQV(1), 100);
  EXPECT_TRUE(s.getBaseGr(1));  // takes the flag of the old first cell
  EXPECT_EQ(Links(s), "");

  // Position 1 already carries the first base: the trace widens there.
  fixture::Fill(s, "ACGT", 1);
  s.AppendBaseAtBeg('T', 0);
  EXPECT_EQ(s.getPtr2Smpl(1), 1);
  EXPECT_EQ(s.getPtr2Smpl(2), 2);
  EXPECT_EQ(s.NoOfSamples(), 5 + 12 + 1);
  EXPECT_EQ(Links(s), "");
}

TEST_F(Edit, AppendAtEnd) {
  fixture::Fill(s, "ACGT", 10);
  s.setBaseGr(4, true);
  s.AppendBaseAtEnd2('C', 33);
  // The append adds 24 positions and puts the new peak 12 into them: 50 + 12 = 62. The next append
  // starts from 74 and lands on 86.
  EXPECT_EQ(s.NoOfSamples(), 74);
  EXPECT_EQ(s.getPtr2Smpl(5), 62);
  EXPECT_TRUE(s.getBaseGr(5));
  RCell5 c = s.Cell(2);
  c.Ptr2Smpl = 999;
  c.Trimmed = false;
  c.Bookmark = true;
  s.AppendCellAtEnd(c);
  EXPECT_EQ(s.getPtr2Smpl(6), 86);  // the link replaces the copied one
  // The copied cell says untrimmed, but an appended cell takes the flag of the cell before it.
  EXPECT_TRUE(s.getBaseGr(6));
  EXPECT_TRUE(s.getBookmark(6));
  EXPECT_EQ(s.Bases(), "ACGTCC");
  EXPECT_EQ(Links(s), "");

  fixture::Fill(s, "AC");  // no trace: the appended cell keeps no peak
  s.AppendCellAtEnd(c);
  EXPECT_EQ(s.getPtr2Smpl(3), 0);
}

TEST_F(Edit, RemoveBase) {
  fixture::Fill(s, "ACGT", 10);
  s.RemoveBase(2);
  EXPECT_EQ(s.Bases(), "AGT");
  EXPECT_EQ(s.NoOfSamples(), 50);
  EXPECT_FALSE(s.SampleHasBaseAssigned(20));
  EXPECT_EQ(s.Sample2BaseI(30), 2);
  EXPECT_EQ(Links(s), "");

  fixture::Fill(s, "A", 10);
  EXPECT_EQ(FailureOf([&] { s.RemoveBase(1); }), "(setNoBases) Invalid number of bases: 0");
  EXPECT_EQ(s.NoOfBases(), 1);
  EXPECT_EQ(s.Sample2BaseI(10), 1);  // refused before anything changed
  EXPECT_EQ(FailureOf([&] { s.RemoveBase(2); }), "Assertion failure");

  // RemoveBasePossible accepts 10 bases and refuses 9, and the position must lie inside the
  // sample. RemoveBase itself has no such minimum, as the removal from four bases above shows.
  const struct {
    int bases, pos;
    bool possible;
  } cases[] = {{10, 1, true}, {10, 10, true}, {10, 11, false}, {10, 0, false}, {9, 1, false}};
  for (const auto& c : cases) {
    fixture::Fill(s, std::string(c.bases, 'A'));
    EXPECT_EQ(s.RemoveBasePossible(c.pos), c.possible) << c.bases << " " << c.pos;
  }
}

TEST_F(Edit, RemoveAllGapsExaminesTheLastCellAndKeepsOne) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"AC-G-", "ACG"}, {"-A-", "A"}, {"---", "-"}, {"ACGT", "ACGT"}};
  for (const auto& c : cases) {
    fixture::Fill(s, c.in, 5);
    s.RemoveAllGaps();
    EXPECT_EQ(s.Bases(), c.out) << c.in;
    EXPECT_EQ(Links(s), "") << c.in;
  }
}

TEST_F(Edit, EditingCells) {
  fixture::Fill(s, "ACGT", 10);
  s.EditBase(2, 'T', 7);
  s.EditBase(2, 'G', 8, msMisSolved);
  EXPECT_EQ(s.getEdtOrig(2), 'C');  // the letter before the first edit
  EXPECT_EQ(s.getBase(2), 'G');
  EXPECT_EQ(s.getEditPoint(2), 8);
  EXPECT_EQ(s.getMismatch(2), msMisSolved);
  s.ReplaceBase2Gap(3);
  EXPECT_EQ(s.getQV(3), 0);
  s.ReplaceBase(4, 'A', 300);
  EXPECT_EQ(s.getQV(4), 100);
  EXPECT_EQ(s.Bases(), "AG-A");
  // Both swapped cells hold A, so the letters cannot show the swap. The quality does: cell 4 was
  // set to 100, while cell 1 still had its value from Fill.
  s.SwapCells(1, 4);
  EXPECT_EQ(s.getBookmark(1), false);
  EXPECT_EQ(s.getQV(1), 100);
  EXPECT_EQ(FailureOf([&] { s.SwapCells(1, 5); }), "Assertion failure");

  fixture::Fill(s, "AUuG");
  s.Ulimination();
  EXPECT_EQ(s.Bases(), "ATTG");
}

TEST_F(Edit, ReverseMirrorsAndComplements) {
  fixture::Fill(s, "AACGTN", 10);
  s.setBaseGr(1, true);
  int calls = 0;
  // Reading the text first uses up the rebuild pending since Fill, so the count below comes from
  // Reverse alone.
  s.Bases();
  s.OnChange = [&](TVyreAbstract&) { ++calls; };
  s.Reverse();
  EXPECT_EQ(calls, 1);  // fires at once
  EXPECT_TRUE(s.Reversed());
  EXPECT_EQ(s.Bases(), "NACGTT");
  EXPECT_TRUE(s.getBaseGr(6));  // flags travel with their cells
  // Six bases give 70 positions, and position p goes to 70 - p + 1: the last base moves from 60 to
  // 11, the first from 10 to 61.
  EXPECT_EQ(s.getPtr2Smpl(1), 70 - 60 + 1);
  const RSample p = s.getSample(70 - 10 + 1);  // old position 10, A and T swapped
  EXPECT_EQ(p.HeightT, 10);
  EXPECT_EQ(p.HeightA, 40);
  EXPECT_EQ(p.Ptr2Base, 6);
  EXPECT_EQ(Links(s), "");
}

// A base without a peak keeps none, and the links of the other bases stay exact.
TEST_F(Edit, ReverseWithAPeaklessBase) {
  fixture::Fill(s, "ACGTA", 10);
  RSample p = s.getSample(20);
  p.Ptr2Base = 0;
  s.setSample(20, p);
  // A missing peak is stored as 0. Mirroring it like a real one would give 60 - 0 + 1 = 61, one
  // past the trace, so 0 has to stay 0.
  s.setPtr2Smpl(2, 0);
  s.Reverse();
  EXPECT_EQ(s.getPtr2Smpl(4), 0);
  EXPECT_EQ(s.Sample2BaseI(60 - 10 + 1), 5);
  EXPECT_EQ(s.Sample2BaseI(60 - 30 + 1), 3);
  EXPECT_EQ(s.Sample2BaseI(60 - 40 + 1), 2);
  EXPECT_EQ(Links(s), "");
}

TEST_F(Edit, ReinsertGoodBasesOpensGapsAtTheMarks) {
  fixture::Fill(s, "AACCGGTT", 10);
  // Cells 3 to 6, CCGG, are the good part that the text stands for. Each mark becomes a gap, so
  // C^CG^G turns them into C-CG-G, with AA and TT left around it.
  s.SetGoodQVStart(3);
  s.SetLastGoodBase(6);
  s.ReinsertGoodBases("C^CG^G");
  EXPECT_EQ(s.Bases(), "AAC-CG-GTT");
  EXPECT_EQ(Links(s), "");

  fixture::Fill(s, "ACGT", 10);
  s.ReinsertGoodBases("^ACGT");  // a mark at text position 1 goes to the front
  EXPECT_EQ(s.Bases(), "-ACGT");
  EXPECT_EQ(s.getPtr2Smpl(1), 1);

  fixture::Fill(s, "ACGT", 10);
  EXPECT_EQ(FailureOf([&] { s.ReinsertGoodBases("ACGTACGT^"); }), "Assertion failure");
  EXPECT_EQ(s.Bases(), "ACGT");
}

TEST_F(Edit, SearchUsesUpperCasedBases) {
  fixture::Fill(s, "ACgtACG");
  // The sample side is upper-cased but the pattern is not, so acg finds nothing and gives 0. Hits
  // and start count from 1, and a start of 0 also gives 0. GoodBasesRC below keeps the letter
  // case.
  EXPECT_EQ(s.Search("acg", 1), 0);
  EXPECT_EQ(s.Search("ACG", 1), 1);
  EXPECT_EQ(s.Search("ACG", 2), 5);
  EXPECT_EQ(s.Search("GT", 1), 3);
  EXPECT_EQ(s.Search("ACG", 0), 0);
  EXPECT_EQ(s.GoodBasesRC(), "CGTacGT");
}

TEST_F(Edit, VectorFlagsAndCleanRange) {
  fixture::Fill(s, "ACGTACGTACGTACGTACGT");  // 20 bases
  for (int i : {1, 2, 19, 20}) s.setBaseGr(i, true);  // good range 3..18
  int from = 0, to = 0;
  s.CleanFromTo(from, to);
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 18);

  FixedHits det;
  det.left = {1, 5, "L", ""};
  det.right = {16, 20, "R", ""};
  s.Vectors.Detector = &det;
  s.DetectVectors();
  EXPECT_TRUE(s.LeftVectorExists() && s.RightVectorExists());
  EXPECT_TRUE(s.getHasVect(5));
  EXPECT_FALSE(s.getHasVect(6));
  EXPECT_TRUE(s.getHasVect(16));
  EXPECT_EQ(s.VectorAtBase(3), "L");
  EXPECT_EQ(s.VectorAtBase(17), "R");
  EXPECT_EQ(s.VectorAtBase(10), "");

  // The sample points to det, so the new Keep value counts without another detection. The hits 1
  // to 5 and 16 to 20 narrow the good range 3 to 18 down to 6 to 15.
  det.Keep = false;  // the vector goes: the clean range starts after the left hit
  s.CleanFromTo(from, to);
  EXPECT_EQ(from, 6);
  EXPECT_EQ(to, 15);
  EXPECT_EQ(s.GoodBasesNoVector(), "CGTACGTACG");
  EXPECT_TRUE(s.BaseIsStriked(5));
  EXPECT_FALSE(s.BaseIsStriked(6));
  det.Keep = true;  // the vector stays: only what lies beyond it goes
  s.CleanFromTo(from, to);
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 18);
  EXPECT_FALSE(s.BaseIsStriked(1));

  s.VectorsClearColor();
  EXPECT_FALSE(s.LeftVectorExists());
  EXPECT_FALSE(s.getHasVect(5));
}

// Random edits keep both directions of the base-trace links exact after every step and
// match a plain text model of the letters; reversing twice restores the sample.
TEST_F(Edit, RandomEditsKeepLinksConsistent) {
  // The fixed seed makes a failing run repeatable with the same standard library, and the round
  // and step in the messages locate it.
  std::mt19937 rng(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::string letters = "ACGT-N";
  for (int round = 0; round < 40; ++round) {
    std::string model;
    for (int i = 0, n = pick(1, 30); i < n; ++i) model += letters[pick(0, 3)];
    // A spacing of 1 leaves no free position between peaks, which forces insertions to widen the
    // trace.
    fixture::Fill(s, model, pick(1, 6));
    for (int step = 0; step < 300; ++step) {
      const int n = s.NoOfBases();
      const char letter = letters[pick(0, 5)];
      switch (pick(0, 7)) {
        case 0: {
          const int pos = pick(1, n);
          s.EditBase(pos, letter, step);
          model[pos - 1] = letter;
          break;
        }
        case 1: {
          const int before = pick(1, n + 1);
          s.InsertBase(letter, pick(0, 60), before);
          model.insert(model.begin() + before - 1, letter);
          break;
        }
        case 2:
          s.AppendBaseAtBeg(letter, 5);
          model.insert(model.begin(), letter);
          break;
        case 3:
          s.AppendBaseAtEnd2(letter, 5);
          model += letter;
          break;
        case 4:
          // Removing the only base would be refused, so the step does nothing then.
          if (n > 1) {
            const int pos = pick(1, n);
            s.RemoveBase(pos);
            model.erase(model.begin() + pos - 1);
          }
          break;
        case 5: {
          s.Reverse();
          model = ReverseComplement(model);
          break;
        }
        case 6:
          s.RemoveAllGaps();
          // Walking backwards keeps the indexes still to be visited valid after an erase; the size
          // check leaves one gap in a text of gaps alone, as RemoveAllGaps does.
          for (size_t i = model.size(); i-- > 0;)
            if (model[i] == '-' && model.size() > 1) model.erase(i, 1);
          break;
        case 7: {
          const int pos = pick(1, n);
          s.ReplaceBase2Gap(pos);
          model[pos - 1] = '-';
          break;
        }
      }
      ASSERT_EQ(s.Bases(), model) << "round " << round << " step " << step;
      ASSERT_EQ(Links(s), "") << "round " << round << " step " << step;
    }
    // Reverse twice is the identity on cells, trace and the Reversed flag.
    TVyreAbstract copy{&log};
    fixture::Fill(copy, "A");
    copy.setNoBases(s.NoOfBases());
    copy.SetNoOfSamples(s.NoOfSamples());
    for (int i = 1; i <= s.NoOfBases(); ++i) copy.CellSet(i, s.Cell(i));
    for (int p = 1; p <= s.NoOfSamples(); ++p) copy.setSample(p, s.getSample(p));
    // The random reversals may have left the flag either way, so it is compared with its own
    // earlier value and not with the copy, which was given cells and records but not the flag.
    const bool reversed = s.Reversed();
    s.Reverse();
    s.Reverse();
    EXPECT_TRUE(SameArrays(s, copy)) << "round " << round;
    EXPECT_EQ(s.Reversed(), reversed);
  }
}
