#include "sanger/dome.h"

#include <gtest/gtest.h>

#include "sanger/invariant.h"
#include "sanger/vyre_abstract_qv.h"
#include "small_trace.h"

namespace {
struct Dome : ::testing::Test {
  TRamLog log;
  TVyreAbstractQV s{&log};
  RTrace A;
  void Make(const std::vector<int>& h, const std::vector<small::RPeak>& peaks) {
    small::Build(s, h, peaks);
    A = ExtractChannel(s.Trace(), 'A');
  }
};
}  // namespace

TEST_F(Dome, MarginsWalkToTheMinimaAndStopBeforeNeighbourPeaks) {
  //                     1  2   3   4    5   6   7  8  9
  const std::vector<int> h{0, 0, 10, 50, 100, 50, 10, 0, 0};
  const struct {
    std::vector<small::RPeak> peaks;
    int DS, DE;
  } cases[] = {
      {{{5, 'A'}}, 2, 8},                      // walked: first minimum each side, plateau of 0 included
      {{{3, 'A'}, {5, 'A'}}, 4, 8},            // prev 3 >= margin 2: 3 + (3 - 2) div 2 = 3 -> 3 + 1
      {{{3, 'C'}, {5, 'A'}}, 2, 8},            // another letter does not limit
      {{{3, 'n'}, {5, 'A'}, {7, 'N'}}, 4, 6},  // an N limits both sides: next 7 <= 8 -> 7 - 0 -> 6
      {{{5, 'A'}, {8, 'A'}}, 2, 7},            // 8 - (8 - 8) div 2 = 8 -> 7
      {{{5, 'A'}, {9, 'a'}}, 2, 8},            // case counts for the letter itself
  };
  for (const auto& c : cases) {
    Make(h, c.peaks);
    const int b = c.peaks.size() > 1 && c.peaks[0].pos == 3 ? 2 : 1;
    const int S = s.getPtr2Smpl(b);
    EXPECT_EQ(s.GetDomeStart(S, A), c.DS) << c.peaks.size();
    EXPECT_EQ(s.GetDomeEnd(S, A), c.DE) << c.peaks.size();
  }
}

TEST_F(Dome, TraceEndsAndRisingWalks) {
  Make({10, 20, 30, 40, 50, 60}, {{4, 'A'}});
  EXPECT_EQ(s.GetDomeStart(4, A), 4);  // the walk reached position 1: the peak itself
  EXPECT_EQ(s.GetDomeStart(1, A), 1);
  EXPECT_EQ(s.GetDomeEnd(4, A), 4);  // no minimum before the end
  EXPECT_EQ(s.GetDomeEnd(5, A), 5);
  EXPECT_EQ(s.GetDomeEnd(6, A), 6);  // the last position is the last the walk reads
  EXPECT_THROW(s.GetDomeEnd(7, A), EInvariant);
  EXPECT_THROW(s.GetDomeStart(0, A), EInvariant);
  EXPECT_THROW(s.GetDomeStart(3, RTrace{}), EInvariant);
  Make({60, 50, 40, 50, 60, 70}, {{1, 'A'}});
  EXPECT_EQ(s.GetDomeEnd(1, A), 3);
}

TEST_F(Dome, AreaHeightsAndPlateaus) {
  Make({0, 0, 10, 50, 100, 50, 10, 0, 0}, {{5, 'A'}});
  int DS = 0, DE = 0;
  EXPECT_EQ(s.DomeArea(5, A, DE, DS), 220);
  EXPECT_EQ(DS, 2);
  EXPECT_EQ(DE, 8);
  EXPECT_EQ(s.DomeAverageHeight(2, 8, A), 36);  // 220 div 6: the distance, not the count
  EXPECT_EQ(s.DomeAverageHeight(5, 5, A), 0);
  EXPECT_EQ(s.DomeMaxHeight(2, 8, A), 100);
  EXPECT_EQ(s.DomeMaxHeight(8, 2, A), 0);
  EXPECT_EQ(s.DomePeakHeight(5, A), 100);

  // Clipped tops: a flat run above 50 moves the margin to the middle of the run.
  //    1   2   3   4   5    6   7   8   9  10  11  12
  Make({30, 80, 80, 80, 80, 150, 90, 60, 60, 60, 60, 70}, {{6, 'A'}});
  EXPECT_EQ(s.GetDomeStart(6, A), 5);
  EXPECT_EQ(DomeStartOnPlateau(s.View(), 6, A), 4);  // run 2..5: 5 - (5 - 1 - 1) div 2
  EXPECT_EQ(s.GetDomeEnd(6, A), 8);
  EXPECT_EQ(DomeEndOnPlateau(s.View(), 6, A), 9);  // run 8..11: 8 + (12 - 8 - 1) div 2
  Make({80, 80, 150, 60, 60, 60}, {{3, 'A'}});
  EXPECT_EQ(DomeStartOnPlateau(s.View(), 3, A), 2);  // the run reaches position 1
  EXPECT_EQ(DomeEndOnPlateau(s.View(), 3, A), 4);    // the run reaches the end
  Make({40, 40, 150, 40, 40, 40}, {{3, 'A'}});
  EXPECT_EQ(DomeStartOnPlateau(s.View(), 3, A), 2);  // 50 or less stays
  EXPECT_EQ(DomeEndOnPlateau(s.View(), 3, A), 4);
}
