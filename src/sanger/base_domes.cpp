#include "sanger/base_domes.h"

#include <algorithm>

#include "sanger/cpu_features.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"
#include "sanger/u16_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BASE_DOMES_WIDE 1
#endif

namespace {
// PeaksInOrder's tests of bases i..n (link[i] the link base i should have, prev the peak
// of base i - 1): whether any fails. A stretch of bases is folded into one flag, so a base
// costs no branch.
bool AnyOutOfOrder(const RCell5* cells, const RTraceLink* link, int i, int n, int N, int prev) {
  while (i <= n) {
    bool bad = false;
    for (const int end = std::min(n, i + 63); i <= end; ++i) {
      const int p = cells[i].Ptr2Smpl;
      bad |= (p <= prev) | (p > N) | (link[i].Pos != p) | (link[i].Base != i);
      prev = p;
    }
    if (bad) return true;
  }
  return false;
}

#if defined(BASE_DOMES_WIDE)
// The same eight bases at a time: their peaks gathered from the cells, their links split
// into positions and bases.
[[gnu::target("avx2")]] bool AnyOutOfOrderEight(const RCell5* cells, const RTraceLink* link, int n, int N) {
  static_assert(sizeof(RCell5) % sizeof(std::int32_t) == 0 && sizeof(RTraceLink) == 2 * sizeof(std::int32_t));
  constexpr int kStride = sizeof(RCell5) / sizeof(std::int32_t);
  const int* peaks = &cells[0].Ptr2Smpl;
  const __m256i step = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), stride = _mm256_set1_epi32(kStride);
  const __m256i last = _mm256_set1_epi32(N), before = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i prev = _mm256_setzero_si256();  // lane 7: the peak of the base before
  int i = 1;
  for (; i + 7 <= n;) {
    __m256i ok = _mm256_set1_epi32(-1);
    for (const int end = std::min(n - 7, i + 56); i <= end; i += 8) {
      const __m256i index = _mm256_add_epi32(_mm256_set1_epi32(i), step);
      const __m256i p = _mm256_i32gather_epi32(peaks, _mm256_mullo_epi32(index, stride), 4);
      const __m256 l0 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(link + i)));
      const __m256 l1 = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(link + i + 4)));
      const __m256i pos = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(l0, l1, 0x88)), 0xD8);
      const __m256i base = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(l0, l1, 0xDD)), 0xD8);
      // Each lane's peak before it: the lane on its left, lane 0 the previous block's last.
      const __m256i left = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(p, before),
                                              _mm256_permutevar8x32_epi32(prev, before), 1);
      ok = _mm256_and_si256(ok, _mm256_and_si256(_mm256_cmpeq_epi32(p, pos), _mm256_cmpeq_epi32(base, index)));
      ok = _mm256_and_si256(ok, _mm256_andnot_si256(_mm256_cmpgt_epi32(p, last), _mm256_cmpgt_epi32(p, left)));
      prev = p;
    }
    if (_mm256_movemask_epi8(ok) != -1) return true;
  }
  return AnyOutOfOrder(cells, link, i, n, N, i > 1 ? cells[i - 1].Ptr2Smpl : 0);
}
#endif
}  // namespace

bool PeaksInOrder(const TTraceView& v) {
  // Rising peaks, each linked back, and no other position of 1..N linked: the links of
  // 1..N are then exactly the peaks, in the same order.
  const int n = v.NoOfBases(), N = v.NoOfSamples();
  const size_t first = FirstLinkFrom(v.links, 1);
  if (n < 1) return first == FirstLinkFrom(v.links, N + 1);
  if (v.links.size() - first < static_cast<size_t>(n)) return false;  // a base without its link
  const RTraceLink* link = v.links.data() + first - 1;
#if defined(BASE_DOMES_WIDE)
  // Gather indexes stay within 32 bits.
  const bool bad = CpuHasAvx2() && n < (1 << 24) ? AnyOutOfOrderEight(v.cells.data(), link, n, N)
                                                  : AnyOutOfOrder(v.cells.data(), link, 1, n, N, 0);
#else
  const bool bad = AnyOutOfOrder(v.cells.data(), link, 1, n, N, 0);
#endif
  return !bad && first + static_cast<size_t>(n) == FirstLinkFrom(v.links, N + 1);
}

namespace {
// The walks of GetDomeStart and GetDomeEnd from S: down the rise to its foot (S for a
// rise from position 1), and to the first local minimum on the right (S for none). Sixteen
// and then eight positions are tested at once, so a walk ends without a mispredicted
// branch per step.
// FootOfRise's walk from k down, once fewer than 17 positions are left.
[[gnu::always_inline]] inline int FootOfRiseBelow17(const std::uint16_t* H, int k, int S) {
  using namespace u16lanes;
  // Lane j tests position k-7+j (from 2 up): H[k-8+j] < H[k-7+j] or not.
  for (; k >= 9; k -= 8) {
    const unsigned stops = Bits(LessEq(Load(H + k - 7), Load(H + k - 8)));
    if (stops) return k - 7 + (31 - __builtin_clz(stops));
  }
  while (k >= 2 && H[k - 1] < H[k]) --k;
  return k >= 2 ? k : S;
}

[[gnu::always_inline]] inline int FootOfRise(const std::uint16_t* H, int S) {
  using namespace u16lanes;
  int k = S;
  // Sixteen positions first, so that most rises end within one step: bit j tests
  // position k-15+j (from 2 up).
  for (; k >= 17; k -= 16) {
    const unsigned stops = Bits16(LessEq(Load(H + k - 15), Load(H + k - 16)), LessEq(Load(H + k - 7), Load(H + k - 8)));
    if (stops) return k - 15 + (31 - __builtin_clz(stops));
  }
  return FootOfRiseBelow17(H, k, S);
}

// FirstValley's walk from k on, once fewer than 17 positions are left.
[[gnu::always_inline]] inline int FirstValleyNear(const std::uint16_t* H, int N, int S, int k) {
  using namespace u16lanes;
  // Lane j tests position k+j (up to N-2).
  for (; k + 9 <= N; k += 8) {
    const Lanes mid = Load(H + k + 1);
    const unsigned valleys = Bits(And(LessEq(mid, Load(H + k)), LessEq(mid, Load(H + k + 2))));
    if (valleys) return k + __builtin_ctz(valleys) + 1;
  }
  while (k <= N - 2 && !((H[k] >= H[k + 1]) & (H[k + 1] <= H[k + 2]))) ++k;
  return k <= N - 2 ? k + 1 : S;
}

[[gnu::always_inline]] inline int FirstValley(const std::uint16_t* H, int N, int S) {
  using namespace u16lanes;
  int k = S;
  // Sixteen positions first: bit j tests position k+j (up to N-2).
  for (; k + 17 <= N; k += 16) {
    const Lanes mid = Load(H + k + 1), mid8 = Load(H + k + 9);
    const unsigned valleys = Bits16(And(LessEq(mid, Load(H + k)), LessEq(mid, Load(H + k + 2))),
                                    And(LessEq(mid8, Load(H + k + 8)), LessEq(mid8, Load(H + k + 10))));
    if (valleys) return k + __builtin_ctz(valleys) + 1;
  }
  return FirstValleyNear(H, N, S, k);
}

#if defined(BASE_DOMES_WIDE)
// The same walks with the sixteen positions in one AVX2 register: a test's two bits in
// the byte mask stand for one position.
[[gnu::target("avx2"), gnu::always_inline]] inline int FootOfRiseWide(const std::uint16_t* H, int S) {
  int k = S;
  for (; k >= 17; k -= 16) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(H + k - 15));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(H + k - 16));
    const auto stops = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_subs_epu16(at, before), _mm256_setzero_si256())));
    if (stops) return k - 15 + ((31 - __builtin_clz(stops)) >> 1);
  }
  return FootOfRiseBelow17(H, k, S);
}

[[gnu::target("avx2"), gnu::always_inline]] inline int FirstValleyWide(const std::uint16_t* H, int N, int S) {
  int k = S;
  for (; k + 17 <= N; k += 16) {
    const __m256i mid = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(H + k + 1));
    // Zero where mid is at most both neighbours.
    const __m256i above = _mm256_or_si256(
        _mm256_subs_epu16(mid, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(H + k))),
        _mm256_subs_epu16(mid, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(H + k + 2))));
    const auto valleys =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(above, _mm256_setzero_si256())));
    if (valleys) return k + (__builtin_ctz(valleys) >> 1) + 1;
  }
  return FirstValleyNear(H, N, S, k);
}
#endif

// The margins once a neighbouring peak has had its say: prev is the nearest peak left of
// S of a base that stops the dome (0 for none), next the nearest right of it (0 for none).
int DomeStartAt(int margin, int S, int prev) {
  if (S == 1) return margin;
  if (prev > 0 && margin <= prev) {
    margin = prev + (prev - margin) / 2;
    if (margin <= prev) margin = prev + 1;
  }
  return std::min(margin, S);
}

int DomeEndAt(int margin, int S, int next) {
  if (next > 0 && margin >= next) {
    margin = next - (margin - next) / 2;
    if (margin >= next) margin = next - 1;
  }
  return std::max(margin, S);
}
}  // namespace

void BaseDomeSpans(const TTraceView& v, const RWorkTraces& w, std::vector<RDomeSpan>& out) {
  const int n = v.NoOfBases();
  out.assign(static_cast<size_t>(n) + 1, RDomeSpan{});
  for (int i = 1; i <= n; ++i) {
    const int ch = ChannelOfLetter(v.Letter(i));
    if (ch < 0) continue;
    const RTrace& X = w.ByNo(ch + 1);
    const int S = v.Peak(i);
    Require(S >= 1 && S <= v.NoOfSamples());
    out[i] = {GetDomeStart(v, S, X), GetDomeEnd(v, S, X)};
  }
}

bool DomeRecordsApply(const TTraceView& v, const RWorkTraces& w, bool peaksInOrder) {
  const size_t size = v.trace.size();
  return peaksInOrder && size > 0 && w.A.Height.size() == size && w.C.Height.size() == size &&
         w.G.Height.size() == size && w.T.Height.size() == size;
}

namespace {
// The three channels other than each channel.
constexpr int kOtherChannels[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};

// Both sums of eight positions from k, own's lanes already masked where they must not count.
[[gnu::always_inline]] inline void AddEight(u16lanes::Sums& area, u16lanes::Sums& noise, u16lanes::Lanes own,
                                            const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
                                            int k) {
  using namespace u16lanes;
  area.Add(own);
  noise.Add(Min(own, Max(Max(Load(x + k), Load(y + k)), Load(z + k))));
}
}  // namespace

#if defined(BASE_DOMES_WIDE)
namespace {
using W = __m256i;
using u16lanes::BelowSixteen;
using u16lanes::Load16;

// Both sums of sixteen positions from k into 32-bit lanes, own's lanes already masked.
[[gnu::target("avx2"), gnu::always_inline]] inline void AddSixteen(W& area, W& noise, W own, const std::uint16_t* x,
                                                                   const std::uint16_t* y, const std::uint16_t* z,
                                                                   int k) {
  const W zero = _mm256_setzero_si256();
  const W top = _mm256_max_epu16(_mm256_max_epu16(_mm256_loadu_si256(reinterpret_cast<const W*>(x + k)),
                                                   _mm256_loadu_si256(reinterpret_cast<const W*>(y + k))),
                                 _mm256_loadu_si256(reinterpret_cast<const W*>(z + k)));
  const W shared = _mm256_min_epu16(own, top);
  area = _mm256_add_epi32(area, _mm256_add_epi32(_mm256_unpacklo_epi16(own, zero), _mm256_unpackhi_epi16(own, zero)));
  noise = _mm256_add_epi32(noise,
                           _mm256_add_epi32(_mm256_unpacklo_epi16(shared, zero), _mm256_unpackhi_epi16(shared, zero)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t Total(W v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_add_epi32(s, _mm_srli_si128(s, 8));
  s = _mm_add_epi32(s, _mm_srli_si128(s, 4));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(s));
}

// The lanes of v less 32768 each, as signed values, added in pairs into eight 32-bit
// lanes: one multiply-add instead of widening both halves.
[[gnu::target("avx2"), gnu::always_inline]] inline W OffsetPairSums(W v) {
  return _mm256_madd_epi16(_mm256_xor_si256(v, _mm256_set1_epi16(static_cast<short>(0x8000))),
                           _mm256_set1_epi16(1));
}

// The totals of the eight 32-bit lanes of a and of b, taken in together.
[[gnu::target("avx2"), gnu::always_inline]] inline void TotalsLessOffset(W a, W b, std::int64_t& ta,
                                                                       std::int64_t& tb) {
  const W pairs = _mm256_hadd_epi32(a, b);  // a0+a1 a2+a3 b0+b1 b2+b3, then the same of lanes 4..7
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  s = _mm_hadd_epi32(s, s);
  ta = _mm_cvtsi128_si32(s);
  tb = _mm_extract_epi32(s, 1);
}

// Sums of a dome of up to 32 positions with 32 readable: two blocks, masked, and no loop.
[[gnu::target("avx2"), gnu::always_inline]] inline void ShortDomeSums(const std::uint16_t* h, const std::uint16_t* x,
                                                                   const std::uint16_t* y, const std::uint16_t* z,
                                                                   int count, std::int64_t& area,
                                                                   std::int64_t& noise) {
  W lo, hi;
  u16lanes::BelowThirtyTwo(count, lo, hi);
  const W own0 = _mm256_and_si256(Load16(h), lo), own1 = _mm256_and_si256(Load16(h + 16), hi);
  const W shared0 = _mm256_min_epu16(own0, _mm256_max_epu16(_mm256_max_epu16(Load16(x), Load16(y)), Load16(z)));
  const W shared1 =
      _mm256_min_epu16(own1, _mm256_max_epu16(_mm256_max_epu16(Load16(x + 16), Load16(y + 16)), Load16(z + 16)));
  TotalsLessOffset(_mm256_add_epi32(OffsetPairSums(own0), OffsetPairSums(own1)),
                   _mm256_add_epi32(OffsetPairSums(shared0), OffsetPairSums(shared1)), area, noise);
  area += 32 * 32768;
  noise += 32 * 32768;
}

// Any other dome, sixteen positions at a time while they can be read.
[[gnu::target("avx2"), gnu::noinline]] void LongDomeSums(const std::uint16_t* h, const std::uint16_t* x,
                                                         const std::uint16_t* y, const std::uint16_t* z, int count,
                                                         int room, std::int64_t& area, std::int64_t& noise) {
  area = noise = 0;
  int k = 0;
  // Sixteen positions from k are readable while k < room - 15.
  const int whole = std::min(count, room - 15);
  while (k < whole) {
    // 32-bit partial sums, taken in before they could overflow.
    W a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
    const int end = std::min(whole, k + 65536);
    for (; k + 16 <= end; k += 16) AddSixteen(a, b, _mm256_loadu_si256(reinterpret_cast<const W*>(h + k)), x, y, z, k);
    if (k < end) {
      const W below = BelowSixteen(count - k);
      AddSixteen(a, b, _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const W*>(h + k)), below), x, y, z, k);
      k += 16;
    }
    area += Total(a);
    noise += Total(b);
  }
  for (; k < count; ++k) {
    area += h[k];
    noise += std::min(h[k], std::max(std::max(x[k], y[k]), z[k]));
  }
}

[[gnu::target("avx2"), gnu::always_inline]] inline void DomeSumsSixteenAt(const std::uint16_t* h, const std::uint16_t* x,
                                                                       const std::uint16_t* y, const std::uint16_t* z,
                                                                       int count, int room, std::int64_t& area,
                                                                       std::int64_t& noise) {
  if (count <= 32 && room >= 32) return ShortDomeSums(h, x, y, z, count, area, noise);
  LongDomeSums(h, x, y, z, count, room, area, noise);
}

[[gnu::target("avx2")]] void DomeSumsSixteen(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y,
                                             const std::uint16_t* z, int count, int room, std::int64_t& area,
                                             std::int64_t& noise) {
  DomeSumsSixteenAt(h, x, y, z, count, room, area, noise);
}

}  // namespace
#endif

bool WideDomeSums() {
#if defined(BASE_DOMES_WIDE)
  return CpuHasAvx2();
#else
  return false;
#endif
}

void DomeSums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
              int count, int room, std::int64_t& area, std::int64_t& noise) {
  DomeSums(h, x, y, z, count, room, area, noise, WideDomeSums());
}

namespace {
void DomeSumsEight(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
                   int count, int room, std::int64_t& area, std::int64_t& noise) {
  using namespace u16lanes;
  area = noise = 0;
  int k = 0;
  // Eight positions from k are readable while k < room - 7.
  const int whole = std::min(count, room - 7);
  while (k < whole) {
    // 32-bit partial sums, taken in before they could overflow.
    Sums a, b;
    const int end = std::min(whole, k + 65536);
    for (; k + 8 <= end; k += 8) AddEight(a, b, Load(h + k), x, y, z, k);
    if (k < end) {
      AddEight(a, b, And(Load(h + k), Below(count - k)), x, y, z, k);
      k += 8;
    }
    area += a.Total();
    noise += b.Total();
  }
  for (; k < count; ++k) {
    area += h[k];
    noise += std::min(h[k], std::max(std::max(x[k], y[k]), z[k]));
  }
}


void DomeAreaAndTopEight(const std::uint16_t* H, int size, int DS, int DE, std::int64_t& area, int& top) {
  using namespace u16lanes;
  area = 0;
  top = 0;
  if (DS <= 0 || DE < DS) return;
  const int count = DE - DS + 1, whole = std::min(count, size - DS - 7);
  int k = 0;
  if (whole > 0) {
    // Eight positions at a time while they can be read; 32-bit sums taken in in time.
    Lanes m = Zero();
    while (k < whole) {
      Sums a;
      for (const int end = std::min(whole, k + 65536); k < end; k += 8) {
        const Lanes h = And(Load(H + DS + k), Below(count - k));
        a.Add(h);
        m = Max(m, h);
      }
      area += a.Total();
    }
    std::uint16_t tops[4];
    Max4(m, m, m, m, tops);
    top = tops[0];
  }
  for (; k < count; ++k) {
    area += H[DS + k];
    top = std::max<int>(top, H[DS + k]);
  }
}

#if defined(BASE_DOMES_WIDE)
[[gnu::target("avx2"), gnu::always_inline]] inline W ZeroExtendedSum(W a, W b) {
  const W zero = _mm256_setzero_si256();
  return _mm256_add_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(a, zero), _mm256_unpackhi_epi16(a, zero)),
                          _mm256_add_epi32(_mm256_unpacklo_epi16(b, zero), _mm256_unpackhi_epi16(b, zero)));
}

// Domes of up to 32 positions with 32 readable: two blocks, masked, and no loop; longer
// ones eight positions at a time.
[[gnu::target("avx2"), gnu::always_inline]] inline void DomeAreaAndTopSixteenAt(const std::uint16_t* H, int size,
                                                                             int DS, int DE, std::int64_t& area,
                                                                             int& top) {
  const int count = DE - DS + 1;
  if (DS <= 0 || DE < DS || count > 32 || size - DS < 32) return DomeAreaAndTopEight(H, size, DS, DE, area, top);
  const W a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const W*>(H + DS)), BelowSixteen(count));
  const W b = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const W*>(H + DS + 16)), BelowSixteen(count - 16));
  area = Total(ZeroExtendedSum(a, b));
  const W m = _mm256_max_epu16(a, b);
  __m128i t = _mm_max_epu16(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
  t = _mm_max_epu16(t, _mm_srli_si128(t, 8));
  t = _mm_max_epu16(t, _mm_srli_si128(t, 4));
  t = _mm_max_epu16(t, _mm_srli_si128(t, 2));
  top = _mm_extract_epi16(t, 0);
}

[[gnu::target("avx2")]] void DomeAreaAndTopSixteen(const std::uint16_t* H, int size, int DS, int DE,
                                                   std::int64_t& area, int& top) {
  DomeAreaAndTopSixteenAt(H, size, DS, DE, area, top);
}
#endif

// {GetDomeStart, GetDomeEnd} of a peak at S in channel H of size positions, with the
// stops prev and next (see FourDomesBetweenStops).
[[gnu::always_inline]] inline RDomeSpan SpanBetweenStops(const std::uint16_t* H, int size, int S, int prev, int next) {
  return {DomeStartAt(FootOfRise(H, S), S, prev), DomeEndAt(FirstValley(H, size - 1, S), S, next)};
}

#if defined(BASE_DOMES_WIDE)
[[gnu::target("avx2")]] void FourDomesSixteen(const std::uint16_t* const H[4], const int size[4], int S,
                                              const int prev[4], const int next[4], RDomeSpan span[4],
                                              std::int64_t area[4], int top[4]) {
  for (int c = 0; c < 4; ++c) {
    span[c] = {DomeStartAt(FootOfRiseWide(H[c], S), S, prev[c]),
               DomeEndAt(FirstValleyWide(H[c], size[c] - 1, S), S, next[c])};
    DomeAreaAndTopSixteenAt(H[c], size[c], span[c].DS, span[c].DE, area[c], top[c]);
  }
}
#endif
}  // namespace

void DomeAreaAndTop(const std::uint16_t* H, int size, int DS, int DE, std::int64_t& area, int& top, bool wide) {
#if defined(BASE_DOMES_WIDE)
  if (wide && WideDomeSums()) return DomeAreaAndTopSixteen(H, size, DS, DE, area, top);
#else
  (void)wide;
#endif
  DomeAreaAndTopEight(H, size, DS, DE, area, top);
}

void DomeSums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
              int count, int room, std::int64_t& area, std::int64_t& noise, bool wide) {
#if defined(BASE_DOMES_WIDE)
  if (wide && WideDomeSums()) return DomeSumsSixteen(h, x, y, z, count, room, area, noise);
#else
  (void)wide;
#endif
  DomeSumsEight(h, x, y, z, count, room, area, noise);
}

namespace {
unsigned char LetterByte(const RCell5& c) { return static_cast<unsigned char>(CellLetter(c)); }
}  // namespace

namespace {
// Bringing the record of a base of channel ch (-1 for none) with its peak at S up to date,
// prev and next its stopping peaks, in two steps, so that each path makes the walks its
// own way in between. First: whether the walks must be made afresh (never for ch < 0,
// whose record is cleared).
[[gnu::always_inline]] inline bool RecordWantsWalks(RDomeRecord& r, int ch, int S, std::uint32_t fill) {
  if (ch < 0) {
    r = RDomeRecord{};
    r.fill = fill;
    return false;
  }
  const bool sameWalks = r.fill == fill && r.S == S && r.ch == ch;
  r.fill = fill;
  r.S = S;
  r.ch = ch;
  return !sameWalks;
}

// Then, with the walks in place: whether the span is new and wants its sums.
[[gnu::always_inline]] inline bool RecordWantsSums(RDomeRecord& r, int S, int prev, int next, bool newWalks) {
  if (r.ch < 0 || (!newWalks && r.prev == prev && r.next == next)) return false;
  r.prev = prev;
  r.next = next;
  r.span = {DomeStartAt(r.foot, S, prev), DomeEndAt(r.valley, S, next)};
  return true;
}

// Left to right: each record brought up to date and, when its span is new, summed at once,
// with the walks and sums of Steps (built into each caller for its own processor).
template <class Steps>
[[gnu::always_inline]] inline void RecordsWith(const RCell5* cells, int n, int N, const std::uint16_t* const H[4],
                                               const int* nextStop, std::uint32_t fill, TDomeRecords& io) {
  // By channel: its own heights, then the other three.
  const std::uint16_t* byChannel[4][4];
  for (int c = 0; c < 4; ++c) {
    byChannel[c][0] = H[c];
    for (int k = 0; k < 3; ++k) byChannel[c][k + 1] = H[kOtherChannels[c][k]];
  }
  const int room = N + 1;
  TDomeStops before;
  for (int i = 1; i <= n; ++i) {
    const unsigned char b = LetterByte(cells[i]);
    const int S = cells[i].Ptr2Smpl;
    RDomeRecord& r = io[static_cast<size_t>(i)];
    const int ch = TDomeStops::ChannelOf(b);
    const bool walks = RecordWantsWalks(r, ch, S, fill);
    if (walks) {
      r.foot = Steps::Foot(H[ch], S);
      r.valley = Steps::Valley(H[ch], N, S);
    }
    if (RecordWantsSums(r, S, before.Of(b), nextStop[i], walks)) {
      const int DS = r.span.DS;
      const std::uint16_t* const* p = byChannel[r.ch];
      Steps::Sums(p[0] + DS, p[1] + DS, p[2] + DS, p[3] + DS, r.span.DE - DS + 1, room - DS, r.area, r.noise);
    }
    before.Note(b, S);
  }
}

// The walks and sums eight positions at a time.
struct EightSteps {
  [[gnu::always_inline]] static int Foot(const std::uint16_t* H, int S) { return FootOfRise(H, S); }
  [[gnu::always_inline]] static int Valley(const std::uint16_t* H, int N, int S) { return FirstValley(H, N, S); }
  [[gnu::always_inline]] static void Sums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y,
                                          const std::uint16_t* z, int count, int room, std::int64_t& area,
                                          std::int64_t& noise) {
    DomeSumsEight(h, x, y, z, count, room, area, noise);
  }
};

// The records eight positions at a time.
void RecordsEight(const RCell5* cells, int n, int N, const std::uint16_t* const H[4], const int* nextStop,
                  std::uint32_t fill, TDomeRecords& io) {
  RecordsWith<EightSteps>(cells, n, N, H, nextStop, fill, io);
}

#if defined(BASE_DOMES_WIDE)
// Not always_inline: GCC refuses to inline AVX2 code into the template's own (plain) body
// even where that body is then inlined into an AVX2 caller, so RecordsSixteen flattens.
struct WideSteps {
  [[gnu::target("avx2")]] static int Foot(const std::uint16_t* H, int S) { return FootOfRiseWide(H, S); }
  [[gnu::target("avx2")]] static int Valley(const std::uint16_t* H, int N, int S) { return FirstValleyWide(H, N, S); }
  [[gnu::target("avx2")]] static void Sums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y,
                                           const std::uint16_t* z, int count, int room, std::int64_t& area,
                                           std::int64_t& noise) {
    DomeSumsSixteenAt(h, x, y, z, count, room, area, noise);
  }
};

// The same sixteen positions at a time (LongDomeSums stays a call: it is noinline).
[[gnu::target("avx2"), gnu::flatten]] void RecordsSixteen(const RCell5* cells, int n, int N,
                                                          const std::uint16_t* const H[4], const int* nextStop,
                                                          std::uint32_t fill, TDomeRecords& io) {
  RecordsWith<WideSteps>(cells, n, N, H, nextStop, fill, io);
}
#endif
}  // namespace

void BaseDomeRecords(const TTraceView& v, const RWorkTraces& w, TDomeRecords& io) {
  BaseDomeRecords(v, w, io, WideDomeSums());
}

void BaseDomeRecords(const TTraceView& v, const RWorkTraces& w, TDomeRecords& io, bool wide) {
  const int n = v.NoOfBases(), N = v.NoOfSamples();
  const std::uint16_t* H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  io.Reserve(n);
  const RCell5* cells = v.cells.data();
  // Right to left: the nearest stopping peak after each base.
  thread_local std::vector<int> nextStop;
  if (nextStop.size() < static_cast<size_t>(n) + 1) nextStop.resize(static_cast<size_t>(n) + 1);
  int* next = nextStop.data();
  TDomeStops after;
  for (int i = n; i >= 1; --i) {
    const unsigned char b = LetterByte(cells[i]);
    next[i] = after.Of(b);
    after.Note(b, cells[i].Ptr2Smpl);
  }
  // Left to right: the nearest stopping peak before, then the record unless it stands.
#if defined(BASE_DOMES_WIDE)
  if (wide && WideDomeSums()) return RecordsSixteen(cells, n, N, H, next, io.Fill(), io);
#else
  (void)wide;
#endif
  RecordsEight(cells, n, N, H, next, io.Fill(), io);
}

void FourDomesBetweenStops(const RWorkTraces& w, int S, const int prev[4], const int next[4], RDomeSpan span[4],
                           std::int64_t area[4], int top[4]) {
  const RTrace* all[4] = {&w.A, &w.C, &w.G, &w.T};
  const std::uint16_t* H[4];
  int size[4];
  for (int c = 0; c < 4; ++c) {
    H[c] = all[c]->Height.data();
    size[c] = static_cast<int>(all[c]->Height.size());
  }
#if defined(BASE_DOMES_WIDE)
  if (WideDomeSums()) return FourDomesSixteen(H, size, S, prev, next, span, area, top);
#endif
  for (int c = 0; c < 4; ++c) {
    span[c] = SpanBetweenStops(H[c], size[c], S, prev[c], next[c]);
    DomeAreaAndTopEight(H[c], size[c], span[c].DS, span[c].DE, area[c], top[c]);
  }
}
