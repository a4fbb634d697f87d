// The trace keeps its base numbers as a sorted list of linked positions; every change
// must leave it equal to a plain array of `RSample` records changed the same way.
#include "sanger/chroma_mx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "sanger/cell_trace_ops.h"

namespace {

using ARecords = std::vector<RSample>;

// The nearest base as a walk over every position: at distance 1, 2, ... left first.
int NearestBaseByWalk(const ARecords& r, int sample) {
  const int s = static_cast<int>(r.size()) - 1;
  for (int d = 1;; ++d) {
    const bool leftIn = sample - d >= 1, rightIn = sample + d <= s;
    if (!leftIn && !rightIn) return -1;
    if (leftIn && r[sample - d].Ptr2Base > 0) return r[sample - d].Ptr2Base;
    if (rightIn && r[sample + d].Ptr2Base > 0) return r[sample + d].Ptr2Base;
  }
}

void ExpectSame(const AChromaMX& t, const ARecords& want, int step) {
  const ARecords got = t.Records();
  ASSERT_EQ(got.size(), want.size()) << "step " << step;
  for (size_t s = 0; s < want.size(); ++s) {
    ASSERT_EQ(std::memcmp(&got[s], &want[s], sizeof(RSample)), 0) << "step " << step << " position " << s;
    ASSERT_EQ(t.Base(static_cast<int>(s)), want[s].Ptr2Base) << "step " << step << " position " << s;
  }
  const auto links = t.Links();
  for (size_t k = 0; k < links.size(); ++k) {
    ASSERT_NE(links[k].Base, 0) << "step " << step;
    if (k > 0) {
      ASSERT_LT(links[k - 1].Pos, links[k].Pos) << "step " << step;
    }
  }
  for (int s = 1; s < static_cast<int>(want.size()); ++s)
    ASSERT_EQ(NearestBase(t, s), NearestBaseByWalk(want, s)) << "step " << step << " position " << s;
  // A search from any index finds what the whole search finds.
  for (int s = -1; s <= static_cast<int>(want.size()) + 1; ++s)
    for (size_t hint = 0; hint <= links.size() + 2; ++hint)
      ASSERT_EQ(FirstLinkFrom(links, s, hint), FirstLinkFrom(links, s)) << "step " << step << " hint " << hint;
}

}  // namespace

TEST(ChromaMX, RandomChangesMatchAPlainRecordArray) {
  std::mt19937 rng(31);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 40; ++round) {
    ARecords want(static_cast<size_t>(pick(0, 40)));
    AChromaMX t(want.size());
    for (int step = 0; step < 300; ++step) {
      const int size = static_cast<int>(want.size());
      const int s = size > 0 ? pick(0, size - 1) : 0;
      switch (pick(0, 9)) {
        case 0:
        case 1: {  // a link set or removed, negative numbers included
          if (size == 0) break;
          const int b = pick(0, 2) == 0 ? 0 : pick(-2, 30);
          want[static_cast<size_t>(s)].Ptr2Base = b;
          t.SetBase(s, b);
          break;
        }
        case 2: {  // a base moved to a free position
          if (size == 0) break;
          const int to = pick(0, size - 1), b = pick(0, 1) ? want[static_cast<size_t>(s)].Ptr2Base : pick(1, 30);
          if (b == 0 || want[static_cast<size_t>(to)].Ptr2Base != 0) break;
          if (want[static_cast<size_t>(s)].Ptr2Base == b) want[static_cast<size_t>(s)].Ptr2Base = 0;
          want[static_cast<size_t>(to)].Ptr2Base = b;
          // Any hint gives the same move: the link's own index, a random one or none.
          const std::size_t own = FirstLinkFrom(t.Links(), s);
          const int hint = pick(0, 2);
          if (hint == 0) t.MoveBase(s, to, b, own);
          else if (hint == 1) t.MoveBase(s, to, b, static_cast<std::size_t>(pick(0, size)));
          else t.MoveBase(s, to, b);
          break;
        }
        case 3: {  // a position inserted, a copy of the heights it displaces
          const size_t q = static_cast<size_t>(pick(0, size));
          RSample copy = q < want.size() ? want[q] : RSample{};
          copy.Ptr2Base = 0;
          want.insert(want.begin() + static_cast<std::ptrdiff_t>(q), copy);
          t.InsertPosition(q);
          break;
        }
        case 4:
          if (want.size() > 1) std::reverse(want.begin() + 1, want.end());
          t.ReversePositions();
          break;
        case 5: {  // grown or cut
          const size_t n = static_cast<size_t>(std::max(0, size + pick(-8, 8)));
          want.resize(n);
          t.resize(n);
          break;
        }
        case 6: {  // the links of one base dropped
          const int b = pick(-2, 30);
          for (RSample& r : want)
            if (r.Ptr2Base == b) r.Ptr2Base = 0;
          t.RemoveLinksIf([b](const RTraceLink& l) { return l.Base == b; });
          break;
        }
        case 7: {  // a whole record written
          if (size == 0) break;
          const RSample r{static_cast<std::uint16_t>(pick(0, 65535)), static_cast<std::uint16_t>(pick(0, 9)),
                          static_cast<std::uint16_t>(pick(0, 9)), static_cast<std::uint16_t>(pick(0, 9)),
                          pick(0, 1) ? 0 : pick(-1, 30)};
          want[static_cast<size_t>(s)] = r;
          t.SetRecord(s, r);
          break;
        }
        case 8: {  // grown or cut for overwriting, every grown position then written
          const size_t n = static_cast<size_t>(std::max(0, size + pick(-8, 8)));
          want.resize(n);
          t.ResizeForOverwrite(n);
          for (size_t q = static_cast<size_t>(size); q < n; ++q) {
            const auto h = static_cast<std::uint16_t>(pick(0, 65535));
            want[q] = RSample{h, h, 7, 9, 0};
            t[q] = RTracePoint{h, h, 7, 9};
          }
          break;
        }
        default:  // through the records and back
          t = AChromaMX::FromRecords(want);
          break;
      }
      ExpectSame(t, want, step);
      if (HasFatalFailure()) return;
    }
  }
}

// Rising peaks linked at once: as SetBase base by base (element 0 of the cells skipped).
TEST(ChromaMX, RisingPeaksLinkedAtOnceAsOneByOne) {
  for (const std::vector<int>& peaks : {std::vector<int>{}, {1}, {2, 3, 9}, {1, 4, 5, 6, 30, 31}}) {
    std::vector<RCell5> cells(peaks.size() + 1);
    cells[0].Ptr2Smpl = 7;
    for (std::size_t i = 0; i < peaks.size(); ++i) cells[i + 1].Ptr2Smpl = peaks[i];
    AChromaMX once(40), each(40);
    once.LinkRisingPeaks(cells);
    for (std::size_t i = 1; i < cells.size(); ++i) each.SetBase(cells[i].Ptr2Smpl, static_cast<std::int32_t>(i));
    ASSERT_EQ(once.Links().size(), peaks.size());
    for (std::size_t l = 0; l < peaks.size(); ++l) {
      EXPECT_EQ(once.Links()[l].Pos, each.Links()[l].Pos);
      EXPECT_EQ(once.Links()[l].Base, each.Links()[l].Base);
    }
  }
}
