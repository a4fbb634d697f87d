#include "sanger/cell_trace_ops.h"

#include <gtest/gtest.h>

namespace {
// A trace from a pattern: '.' is a position without a base, a digit the base it carries.
AChromaMX TraceOf(const std::string& pattern) {
  AChromaMX t(pattern.size() + 1);
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '.') t.SetBase(static_cast<int>(i) + 1, pattern[i] - '0');
  return t;
}

// Cells whose peaks are the given positions (0 = none).
ACells CellsPeakingAt(const std::vector<int>& peaks) {
  ACells c(peaks.size() + 1);
  for (size_t i = 0; i < peaks.size(); ++i) {
    c[i + 1].Base = 'A';
    c[i + 1].Ptr2Smpl = peaks[i];
  }
  return c;
}
}  // namespace

TEST(CellTraceOps, NearestBaseSearchesBothSidesToTheirEnds) {
  const struct {
    const char* trace;
    int sample, base;
  } cases[] = {
      {"5.......3....", 6, 3},   // right at 3, left at 5: right is nearer
      {"5...3........", 3, 5},   // equal distance: left first
      {"..........4..", 3, 4},   // left end passed, the right side is still searched
      {"..4..........", 12, 4},  // right end passed, the left side is still searched
      {".............", 7, -1},
      {"1", 1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestBase(TraceOf(c.trace), c.sample), c.base) << c.trace << " @" << c.sample;
}

TEST(CellTraceOps, MidPeakBetweenNeighbours) {
  const struct {
    std::vector<int> peaks;
    int samples, index, mid;
    bool noRoom;
  } cases[] = {
      {{100, 110}, 200, 1, 105, false},
      {{100, 101}, 200, 1, 100, true},
      {{100, 110}, 200, 2, 155, false},  // after the last base: halfway to the trace end
      {{100, 200}, 200, 2, 200, true},
      {{100, 0, 120}, 200, 1, 110, false},  // a base without a peak is passed over
      {{0, 10}, 20, 1, 5, false},
  };
  for (const auto& c : cases) {
    bool noRoom = false;
    EXPECT_EQ(MidPeak(CellsPeakingAt(c.peaks), c.samples, c.index, noRoom), c.mid);
    EXPECT_EQ(noRoom, c.noRoom);
  }
}

TEST(CellTraceOps, MismatchCountExaminesTheLastCell) {
  ACells c(6);
  c[2].MismStatus = msMisUnsolved;
  c[5].MismStatus = msMisUnsolved;
  c[3].MismStatus = msMisSolved;
  EXPECT_EQ(CountUnsolvedMismatches(c, true), 2);
  c[5].Trimmed = true;
  EXPECT_EQ(CountUnsolvedMismatches(c, true), 1);
  EXPECT_EQ(CountUnsolvedMismatches(c, false), 2);
}

TEST(CellTraceOps, LinkProblemFindsEachKindOfBreak) {
  ACells cells = CellsPeakingAt({2, 4});
  AChromaMX trace = TraceOf(".1.2.");
  EXPECT_EQ(LinkProblem(cells, trace), "");
  trace.SetBase(4, 0);
  EXPECT_NE(LinkProblem(cells, trace), "");
  trace = TraceOf(".1.2.");
  trace.SetBase(5, 2);
  EXPECT_NE(LinkProblem(cells, trace), "");
  cells = CellsPeakingAt({4, 2});
  EXPECT_NE(LinkProblem(cells, TraceOf(".2.1.")), "");  // peaks must rise
}
