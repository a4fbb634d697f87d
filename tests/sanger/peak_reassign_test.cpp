#include "sanger/peak_reassign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "sanger/trace_view.h"
#include "sanger/vyre_abstract_qv.h"
#include "small_trace.h"

namespace {
// A-channel domes: a top of 100 at each position of tops over a base of 0, rising and
// falling by 10 a position (so the dome reaches 9 positions each side).
std::vector<int> Domes(int length, const std::vector<int>& tops) {
  std::vector<int> h(length, 0);
  for (int t : tops)
    for (int p = 1; p <= length; ++p) h[p - 1] = std::max(h[p - 1], 100 - 10 * std::abs(p - t));
  return h;
}
}  // namespace

TEST(ReasignPeaks, MovesOntoTheTopOfItsChannel) {
  const struct {
    const char* what;
    std::vector<int> tops;
    std::vector<small::RPeak> peaks;
    std::vector<int> after;  // Ptr2Smpl of each base afterwards
  } cases[] = {
      {"rising, 2 left of the top", {20}, {{18, 'A'}}, {20}},
      {"falling, 3 right of the top", {20}, {{23, 'a'}}, {20}},
      {"on the top", {20}, {{20, 'A'}}, {20}},
      {"top 6 away: too far", {20}, {{14, 'A'}}, {14}},
      {"target carries a base", {20}, {{18, 'A'}, {20, 'C'}}, {18, 20}},
      {"left edge: falling with S - 5 < 2", {2}, {{6, 'A'}, {20, 'A'}}, {6, 20}},
      {"near the left edge, rising", {8}, {{6, 'A'}}, {8}},
      {"right edge: S + 5 > NoOfSamples - 1", {40}, {{10, 'A'}, {36, 'A'}}, {10, 36}},
      {"edge skipped, next base still moves", {2, 20}, {{5, 'A'}, {18, 'A'}}, {5, 20}},
      {"letter without channel", {20}, {{18, 'N'}}, {18}},
      // The next base's peak lies between: moving would put base 1 past it.
      {"would pass the next peak", {20}, {{17, 'A'}, {19, 'C'}}, {17, 19}},
      {"would pass the previous peak", {20}, {{21, 'C'}, {23, 'A'}}, {21, 23}},
      {"both neighbours rise", {10, 30}, {{8, 'A'}, {20, 'C'}, {32, 'A'}}, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    TRamLog log;
    TVyreAbstractQV s(&log);
    small::Build(s, Domes(40, c.tops), c.peaks);
    s.ReasignPeaks();
    for (int i = 1; i <= s.NoOfBases(); ++i) {
      EXPECT_EQ(s.getPtr2Smpl(i), c.after[i - 1]) << c.what << " base " << i;
      EXPECT_EQ(s.getSample(s.getPtr2Smpl(i)).Ptr2Base, i) << c.what;
      if (i > 1) {
        EXPECT_LT(s.getPtr2Smpl(i - 1), s.getPtr2Smpl(i)) << c.what;
      }
    }
    int linked = 0;
    for (int p = 1; p <= s.NoOfSamples(); ++p) linked += s.getSample(p).Ptr2Base != 0;
    EXPECT_EQ(linked, s.NoOfBases()) << c.what;  // the old positions were released
  }
}

// Links that are not exactly one per base at its peak (a stray link before the peak, or
// between the peak and the top) still leave the base's link on the top alone.
TEST(ReasignPeaks, MovesPastStrayLinks) {
  for (const int stray : {3, 19}) {
    TRamLog log;
    TVyreAbstractQV s(&log);
    small::Build(s, Domes(40, {20, 32}), {{18, 'A'}, {34, 'A'}});
    RSample r = s.getSample(stray);
    r.Ptr2Base = 2;
    s.setSample(stray, r);
    s.ReasignPeaks();
    EXPECT_EQ(s.getPtr2Smpl(1), 20) << stray;
    EXPECT_EQ(s.getPtr2Smpl(2), 32) << stray;
    EXPECT_EQ(s.getSample(20).Ptr2Base, 1) << stray;
    EXPECT_EQ(s.getSample(18).Ptr2Base, 0) << stray;
    EXPECT_EQ(s.getSample(32).Ptr2Base, 2) << stray;
  }
}

// The eight-bases-a-step search against the one-by-one path: random domes in all four
// channels (plateaus included), peaks on tops, on slopes up to 7 positions away and at
// both ends of the trace, letters with and without a channel, in and out of order, and
// every base at every place of a block.
TEST(ReasignPeaks, EightAtATimeAsOneByOne) {
  std::mt19937 rng(24);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char kLetters[] = "ACGTacgtNn-x";
  int movedAll = 0;
  for (int trial = 0; trial < 64; ++trial) {
    const int last = pick(20, 400);
    AChromaMX trace(static_cast<std::size_t>(last) + 1);
    for (int ch = 0; ch < 4; ++ch)
      for (int tops = pick(1, last / 6 + 1); tops > 0; --tops) {
        const int top = pick(1, last), height = pick(50, 2000), fall = pick(1, 300), flat = pick(0, 2);
        for (int s = 1; s <= last; ++s) {
          const int d = std::max(0, std::abs(s - top) - flat);
          const int h = std::max(0, height - fall * d);
          std::uint16_t& v = trace[static_cast<std::size_t>(s)].*kChannelHeight[ch];
          v = static_cast<std::uint16_t>(std::max<int>(v, h));
        }
      }
    // Peaks at distinct positions, mostly rising with the base number, the ends included.
    std::vector<int> peaks;
    for (int s = pick(0, 2) == 0 ? 1 : pick(1, 8); s <= last; s += pick(1, 12)) peaks.push_back(s);
    if (pick(0, 1) == 0 && peaks.back() != last) peaks.push_back(last);
    if (pick(0, 3) == 0 && peaks.size() > 3) std::swap(peaks[1], peaks[peaks.size() / 2]);
    const int n = static_cast<int>(peaks.size());
    std::vector<RCell5> cells(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      cells[static_cast<std::size_t>(i)].Base = LetterCode(kLetters[pick(0, pick(0, 3) == 0 ? 11 : 3)]);
      cells[static_cast<std::size_t>(i)].Ptr2Smpl = peaks[static_cast<std::size_t>(i) - 1];
    }
    std::vector<std::pair<int, int>> order;
    for (int i = 1; i <= n; ++i) order.push_back({peaks[static_cast<std::size_t>(i) - 1], i});
    std::sort(order.begin(), order.end());
    for (auto [s, i] : order) trace.SetBase(s, i);

    AChromaMX oneTrace = trace;
    std::vector<RCell5> oneCells = cells;
    const int moved = ReassignPeaks(cells, trace);
    EXPECT_EQ(moved, ReassignPeaksBaseline(oneCells, oneTrace)) << trial;
    for (int i = 1; i <= n; ++i)
      EXPECT_EQ(cells[static_cast<std::size_t>(i)].Ptr2Smpl, oneCells[static_cast<std::size_t>(i)].Ptr2Smpl)
          << trial << " base " << i;
    ASSERT_EQ(trace.Links().size(), oneTrace.Links().size()) << trial;
    for (std::size_t l = 0; l < trace.Links().size(); ++l) {
      EXPECT_EQ(trace.Links()[l].Pos, oneTrace.Links()[l].Pos) << trial;
      EXPECT_EQ(trace.Links()[l].Base, oneTrace.Links()[l].Base) << trial;
    }
    movedAll += moved;
  }
  EXPECT_GT(movedAll, 100);  // the cases reach the moves, not only the early refusals
}
