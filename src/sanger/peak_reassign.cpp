#include "sanger/peak_reassign.h"

#include <bit>
#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "sanger/base_domes.h"
#include "sanger/cpu_features.h"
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

// Moves base i's peak from S to k, a top of its channel nearby (1 <= k < last), unless
// k lies at or past a neighbouring base's peak or carries a base; whether it moved. cells
// has n + 1 elements; own is where base i's link is expected.
[[gnu::always_inline]] inline bool MoveOnto(RCell5* cells, int n, int last, AChromaMX& trace, std::size_t own, int i,
                                            int S, int k) {
  const int before = i > 1 ? cells[i - 1].Ptr2Smpl : 0;
  const int after = i < n ? cells[i + 1].Ptr2Smpl : last + 1;
  if (k <= before || (after > 0 && k >= after)) return false;
  // The usual move: base i's own link, with the link beside it on k's side at k (which
  // carries a base then) or past it (the link moves in place).
  const std::span<RTraceLink> links = trace.LinksToRenumber();
  if (own < links.size() && links[own].Pos == S && links[own].Base == i) {
    const bool up = k > S;
    const int beside =
        up ? (own + 1 == links.size() ? last + 1 : links[own + 1].Pos) : (own == 0 ? 0 : links[own - 1].Pos);
    if (beside == k) return false;
    if (up ? beside > k : beside < k) {
      links[own].Pos = k;
      cells[i].Ptr2Smpl = k;
      return true;
    }
  }
  const std::size_t at = FirstLinkAt(links, k, S, i, own);
  if (at < links.size() && links[at].Pos == k) return false;  // k carries a base
  trace.MoveBase(S, k, i, own);
  cells[i].Ptr2Smpl = k;
  return true;
}

// The whole move of base i's peak onto the nearby top of its channel; points has last + 1
// elements.
[[gnu::always_inline]] inline bool MoveToTop(RCell5* cells, int n, const RTracePoint* points, int last,
                                             AChromaMX& trace, std::size_t own, int i) {
  const int ch = TDomeStops::ChannelOf(static_cast<unsigned char>(CellLetter(cells[i])));
  if (ch < 0) return false;
  const int S = cells[i].Ptr2Smpl;
  const int k = NearbyTop(points, last, S, ch);
  if (k == 0 || k == S) return false;
  return MoveOnto(cells, n, last, trace, own, i, S, k);
}

#if defined(__x86_64__)
// The 16-bit heights in the 4-byte words at byte offsets `at` (lanes whose mask is set;
// 0 in the others), shifted down by `half`.
__attribute__((target("avx2"))) inline __m256i HeightsAt(const int* words, __m256i at, __m256i half, __m256i mask) {
  const __m256i w = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), words, at, mask, 1);
  return _mm256_and_si256(_mm256_srlv_epi32(w, half), _mm256_set1_epi32(0xFFFF));
}

// NearbyTop for the eight bases whose cells start at `cells`: bit j set for base j when
// it finds a top k other than the peak S (S[j] and k[j] then hold them). Most peaks sit
// on their tops already, and the others lie one or two positions from them.
__attribute__((target("avx2"))) unsigned TopsEight(const RCell5* cells, const RTracePoint* points, int last, int* S,
                                                   int* k) {
  static_assert(sizeof(RCell5) == 40 && offsetof(RCell5, Base) == 0 && offsetof(RCell5, Ptr2Smpl) == 24);
  const __m256i cell = _mm256_setr_epi32(0, 10, 20, 30, 40, 50, 60, 70);  // in 4-byte words
  const int* words = reinterpret_cast<const int*>(cells);
  // The letter's byte with its case folded (a and A alike, as ChannelOf takes them).
  const __m256i folded = _mm256_and_si256(_mm256_i32gather_epi32(words, cell, 4), _mm256_set1_epi32(0xDF));
  const __m256i peak = _mm256_i32gather_epi32(words + 6, cell, 4);
  const __m256i isA = _mm256_cmpeq_epi32(folded, _mm256_set1_epi32('A'));
  const __m256i isC = _mm256_cmpeq_epi32(folded, _mm256_set1_epi32('C'));
  const __m256i isG = _mm256_cmpeq_epi32(folded, _mm256_set1_epi32('G'));
  const __m256i isT = _mm256_cmpeq_epi32(folded, _mm256_set1_epi32('T'));
  const __m256i ch = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(isC, _mm256_set1_epi32(1)),
                                                     _mm256_and_si256(isG, _mm256_set1_epi32(2))),
                                     _mm256_and_si256(isT, _mm256_set1_epi32(3)));
  // 2 <= S < last: positions S - 1..S + 1 lie in the trace (S < last < 2^27, so 8 * S
  // fits the 32-bit offsets).
  const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(peak, _mm256_set1_epi32(1)),
                                          _mm256_cmpgt_epi32(_mm256_set1_epi32(last), peak));
  const __m256i lanes =
      _mm256_and_si256(inside, _mm256_or_si256(_mm256_or_si256(isA, isC), _mm256_or_si256(isG, isT)));
  // The 4-byte word of S's point that holds the channel (A and C, or G and T), the upper
  // half for C and T: no read past the last point.
  const __m256i at = _mm256_add_epi32(_mm256_slli_epi32(peak, 3),
                                      _mm256_slli_epi32(_mm256_and_si256(ch, _mm256_set1_epi32(2)), 1));
  const __m256i half = _mm256_slli_epi32(_mm256_and_si256(ch, _mm256_set1_epi32(1)), 4);
  const int* words4 = reinterpret_cast<const int*>(points);
  const __m256i a = HeightsAt(words4, _mm256_sub_epi32(at, _mm256_set1_epi32(8)), half, lanes);
  const __m256i b = HeightsAt(words4, at, half, lanes);
  __m256i h = HeightsAt(words4, _mm256_add_epi32(at, _mm256_set1_epi32(8)), half, lanes);
  const __m256i rising = _mm256_and_si256(_mm256_cmpgt_epi32(b, a), _mm256_cmpgt_epi32(h, b));
  const __m256i falling = _mm256_and_si256(_mm256_cmpgt_epi32(a, b), _mm256_cmpgt_epi32(b, h));
  // A walk needs its 5 steps inside the trace: S + 6 <= last rising, S - 6 >= 1 falling.
  const __m256i up = _mm256_and_si256(_mm256_and_si256(lanes, rising),
                                      _mm256_cmpgt_epi32(_mm256_set1_epi32(last - 5), peak));
  const __m256i down =
      _mm256_and_si256(_mm256_and_si256(lanes, falling), _mm256_cmpgt_epi32(peak, _mm256_set1_epi32(6)));
  __m256i walking = _mm256_or_si256(up, down);
  if (_mm256_testz_si256(walking, walking)) return 0;
  // Down a falling slope the walk steps back. From k = S + 1 (S - 1 falling) each step
  // compares the height at k + 1 (k - 1) with the height h at k.
  const __m256i step = _mm256_blendv_epi8(_mm256_set1_epi32(-1), _mm256_set1_epi32(1), up);
  const __m256i stride = _mm256_slli_epi32(step, 3);
  h = _mm256_blendv_epi8(h, a, down);
  __m256i top = _mm256_setzero_si256();
  __m256i pos = _mm256_add_epi32(peak, step);
  __m256i off = _mm256_add_epi32(at, _mm256_add_epi32(stride, stride));
  for (int j = 2; j <= 6; ++j) {
    const __m256i next = HeightsAt(words4, off, half, walking);
    const __m256i found = _mm256_andnot_si256(_mm256_cmpgt_epi32(next, h), walking);  // next <= h
    top = _mm256_blendv_epi8(top, pos, found);
    walking = _mm256_andnot_si256(found, walking);
    if (_mm256_testz_si256(walking, walking)) break;
    h = next;
    pos = _mm256_add_epi32(pos, step);
    off = _mm256_add_epi32(off, stride);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(S), peak);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(k), top);
  const __m256i moved = _mm256_xor_si256(_mm256_cmpeq_epi32(top, _mm256_setzero_si256()), _mm256_set1_epi32(-1));
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(moved)));
}
#endif

int Reassign(std::span<RCell5> span, AChromaMX& trace, bool wide) {
  RCell5* const cells = span.data();
  const int n = span.empty() ? 0 : static_cast<int>(span.size()) - 1;
  const int last = trace.empty() ? 0 : static_cast<int>(trace.size()) - 1;
  // MoveToTop changes the links only: the points stay where they are.
  const RTracePoint* const points = trace.data();
  // With every base linked at its peak, in order, base i's link is the i-th from the
  // first past position 0: the search for a position near its peak starts there.
  const std::size_t first = FirstLinkFrom(trace.Links(), 1) - 1;
  int moved = 0;
  int i = 1;
#if defined(__x86_64__)
  // Eight bases a step searched for a top nearby; the few that find one are moved one by one.
  // The search reads the points through 32-bit byte offsets: traces below 2^27 points only.
  if (wide && last < (1 << 27))
    for (; i + 7 <= n; i += 8) {
      alignas(32) int S[8], k[8];
      for (unsigned bits = TopsEight(cells + i, points, last, S, k); bits != 0; bits &= bits - 1) {
        const int j = std::countr_zero(bits), b = i + j;
        moved += MoveOnto(cells, n, last, trace, first + static_cast<std::size_t>(b), b, S[j], k[j]);
      }
    }
#else
  (void)wide;
#endif
  for (; i <= n; ++i) moved += MoveToTop(cells, n, points, last, trace, first + static_cast<std::size_t>(i), i);
  return moved;
}
}  // namespace

int ReassignPeaks(std::span<RCell5> cells, AChromaMX& trace) { return Reassign(cells, trace, CpuHasAvx2()); }

int ReassignPeaksBaseline(std::span<RCell5> cells, AChromaMX& trace) { return Reassign(cells, trace, false); }
