#include <gtest/gtest.h>

#include "sanger/invariant.h"
#include "sanger/vyre_abstract_qv.h"
#include "synthetic_trace.h"

namespace {
struct Recall : ::testing::Test {
  TRamLog log;
  TVyreAbstractQV s{&log};
};
}  // namespace

// Regular trace, dome area of every base 200 + 2 x (160 + 120 + 80 + 40) = 1000.
TEST_F(Recall, NTakesTheStrongestDome) {
  synth::Regular(s, "ACGTACGTACGTACGTACGT");
  s.setBase(7, 'N');    // over a G dome
  s.setBase(10, 'n');   // over a C dome, with a weaker T dome beside it
  synth::AddDome(s, 3, 100, 120);
  s.setBase(13, 'N');  // no dome left under it
  s.setBase(16, 'N');  // only a T bump of 10: area 10 <= 15 % of the average 1000
  for (int p = 125; p <= 165; ++p) {
    if (p > 135 && p < 155) continue;
    RSample r = s.getSample(p);
    r.HeightA = r.HeightC = r.HeightG = 0;
    r.HeightT = p == 160 ? 10 : 0;
    s.setSample(p, r);
  }
  s.RecallNBases();
  EXPECT_EQ(s.getBase(7), 'G');
  const RBaseProb g = s.getCellProb(7);
  EXPECT_EQ((std::vector<int>{g.A, g.C, g.G, g.T}), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(s.getBase(10), 'C');
  EXPECT_EQ(s.getBase(13), 'N');
  EXPECT_EQ(s.getBase(16), 'N');
  EXPECT_EQ(s.getCellProb(13).A, 0);
  EXPECT_FALSE(s.TracesFilled());
  EXPECT_EQ(s.Bases(), "ACGTACGTACGTNCGNACGT");

  int DS = 0, DE = 0;
  s.setBase(7, 'N');
  EXPECT_EQ(s.BestTraceForBaseEx(7, DS, DE), 'G');
  EXPECT_EQ(DS, 65);
  EXPECT_EQ(DE, 75);
  EXPECT_THROW(s.BestTraceForBase(7, DS, DE), EInvariant);  // working channels empty
  EXPECT_THROW(s.BestTraceForBaseEx(8, DS, DE), EInvariant);  // not an N
}

// The mean dome area is computed once; 0 is a valid mean that is kept, and Clear
// forgets it.
TEST_F(Recall, AverageDomeAreaIsKeptUntilClear) {
  synth::Regular(s, "NNNNNNNNNN");
  EXPECT_EQ(s.AverageDomeArea(), 0);  // working channels empty: nothing computed
  s.ExtractTraces();
  EXPECT_EQ(s.AverageDomeArea(), 0);  // no base has a channel
  s.SetBases("ACGTACGTAC");
  EXPECT_EQ(s.AverageDomeArea(), 0);  // kept, not recomputed
  s.FreeTraces();
  s.Clear();
  synth::Regular(s, "ACGTACGTAC");
  s.ExtractTraces();
  EXPECT_EQ(s.AverageDomeArea(), 1000);
  EXPECT_DOUBLE_EQ(s.SmallDomeArea(), 150);
  s.FreeTraces();
}
