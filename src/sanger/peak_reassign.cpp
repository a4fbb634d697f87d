#include "sanger/peak_reassign.h"

#include "sanger/base_domes.h"
#include "sanger/trace_view.h"

namespace {
constexpr int kMaxShift = 5;

// The top of channel ch (0..3) reached from S, or 0 when S is no slope or the top is too
// far; points has last + 1 elements.
int NearbyTop(const RTracePoint* points, int last, int S, int ch) {
  if (S < 2 || S + 1 > last) return 0;
  // The channel read straight from each point, not through a copy of its four heights.
  const std::uint16_t RTracePoint::*height = kChannelHeight[ch];
  auto H = [&](int s) { return points[s].*height; };
  const int a = H(S - 1), b = H(S), c = H(S + 1);
  if (a < b && b < c) {
    if (S + kMaxShift > last - 1) return 0;
    for (int k = S; k <= S + kMaxShift; ++k)
      if (H(k + 1) <= H(k)) return k;
  } else if (a > b && b > c) {
    if (S - kMaxShift < 2) return 0;
    for (int k = S; k >= S - kMaxShift; --k)
      if (H(k - 1) <= H(k)) return k;
  }
  return 0;
}

// FirstLinkFrom(links, k) for a position k next to S, the peak of base i, whose link is
// expected at index own: when it is there, the answer is own's neighbour or own itself
// unless another link lies between S and k.
std::size_t FirstLinkAt(std::span<const RTraceLink> links, int k, int S, int i, std::size_t own) {
  if (own < links.size() && links[own].Pos == S && links[own].Base == i) {
    if (k > S && (own + 1 == links.size() || links[own + 1].Pos >= k)) return own + 1;
    if (k < S && (own == 0 || links[own - 1].Pos < k)) return own;
  }
  return FirstLinkFrom(links, k, own);
}
}  // namespace

int ReassignPeaks(std::span<RCell5> cells, AChromaMX& trace) {
  const int n = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  const int last = trace.empty() ? 0 : static_cast<int>(trace.size()) - 1;
  int moved = 0;
  // With every base linked at its peak, in order, base i's link is the i-th from the
  // first past position 0: the search for a position near its peak starts there.
  const std::size_t first = FirstLinkFrom(trace.Links(), 1);
  // MoveBase changes the links only: the points stay where they are.
  const RTracePoint* points = trace.data();
  for (int i = 1; i <= n; ++i) {
    const int ch = TDomeStops::ChannelOf(static_cast<unsigned char>(CellLetter(cells[i])));
    if (ch < 0) continue;
    const int S = cells[i].Ptr2Smpl;
    const int k = NearbyTop(points, last, S, ch);
    if (k == 0 || k == S) continue;
    const int before = i > 1 ? cells[i - 1].Ptr2Smpl : 0;
    const int after = i < n ? cells[i + 1].Ptr2Smpl : last + 1;
    if (k <= before || (after > 0 && k >= after)) continue;
    const std::span<const RTraceLink> links = trace.Links();
    const std::size_t own = first + static_cast<std::size_t>(i) - 1;
    const std::size_t at = FirstLinkAt(links, k, S, i, own);
    if (at < links.size() && links[at].Pos == k) continue;  // k carries a base
    trace.MoveBase(S, k, i, own);
    cells[i].Ptr2Smpl = k;
    ++moved;
  }
  return moved;
}
