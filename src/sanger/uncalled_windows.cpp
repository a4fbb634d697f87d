#include "sanger/uncalled_windows.h"

#include <algorithm>
#include <cstring>

#include "sanger/cpu_features.h"
#include "sanger/u16_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define UNCALLED_WIDE_UNITS 1
#endif

namespace {
using namespace u16lanes;

// Scratch kept from one sample to the next: grown when too short, never cleared.
void GrowTo(std::vector<std::uint16_t>& v, size_t size) {
  if (v.size() < size) v.resize(size);
}

// The uncalled heights of the four channels at eight positions from s: in channel c the
// largest height of another channel that does not exceed c's (0 for none).
[[gnu::always_inline]] inline void Uncalled4(const std::uint16_t* const H[4], int s, Lanes out[4]) {
  const Lanes h[4] = {Load(H[0] + s), Load(H[1] + s), Load(H[2] + s), Load(H[3] + s)};
  out[0] = Max(Max(UpTo(h[1], h[0]), UpTo(h[2], h[0])), UpTo(h[3], h[0]));
  out[1] = Max(Max(UpTo(h[0], h[1]), UpTo(h[2], h[1])), UpTo(h[3], h[1]));
  out[2] = Max(Max(UpTo(h[0], h[2]), UpTo(h[1], h[2])), UpTo(h[3], h[2]));
  out[3] = Max(Max(UpTo(h[0], h[3]), UpTo(h[1], h[3])), UpTo(h[2], h[3]));
}
}  // namespace

int TUncalledWindows::UncalledAt(int c, int s) const {
  const std::uint16_t own = FH[c][s];
  std::uint16_t m = 0;
  for (int x = 0; x < 4; ++x)
    if (x != c && FH[x][s] <= own) m = std::max(m, FH[x][s]);
  return m;
}

#if defined(UNCALLED_WIDE_UNITS)
namespace {
using W = __m256i;

[[gnu::target("avx2"), gnu::always_inline]] inline W UpToW(W x, W limit) {
  return _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_min_epu16(x, limit), x), x);
}

// Uncalled4 over sixteen positions from s.
[[gnu::target("avx2"), gnu::always_inline]] inline void Uncalled4W(const std::uint16_t* const H[4], int s, W out[4]) {
  W h[4];
  for (int c = 0; c < 4; ++c) h[c] = _mm256_loadu_si256(reinterpret_cast<const W*>(H[c] + s));
  out[0] = _mm256_max_epu16(_mm256_max_epu16(UpToW(h[1], h[0]), UpToW(h[2], h[0])), UpToW(h[3], h[0]));
  out[1] = _mm256_max_epu16(_mm256_max_epu16(UpToW(h[0], h[1]), UpToW(h[2], h[1])), UpToW(h[3], h[1]));
  out[2] = _mm256_max_epu16(_mm256_max_epu16(UpToW(h[0], h[2]), UpToW(h[1], h[2])), UpToW(h[3], h[2]));
  out[3] = _mm256_max_epu16(_mm256_max_epu16(UpToW(h[0], h[3]), UpToW(h[1], h[3])), UpToW(h[2], h[3]));
}

// The uncalled heights of positions from..to (from <= to) into out, position after
// position with the four channels of each side by side (out[4 * (s - from) + c]), sixteen
// positions at a time while their reads stay within the channels (up to last); eight
// zero positions follow to.
[[gnu::target("avx2")]] void MixedUncalled(const std::uint16_t* const H[4], int from, int to, int last,
                                           std::uint16_t* out) {
  // The channels' addresses in registers, not read again after each store.
  const std::uint16_t* const ch[4] = {H[0], H[1], H[2], H[3]};
  int s = from;
  for (const int end = std::min(to, last - 15); s <= end; s += 16) {
    W u[4];
    Uncalled4W(ch, s, u);
    // Within each 128-bit half: channels 0/1 and 2/3 side by side, then all four.
    const W lo01 = _mm256_unpacklo_epi16(u[0], u[1]), hi01 = _mm256_unpackhi_epi16(u[0], u[1]);
    const W lo23 = _mm256_unpacklo_epi16(u[2], u[3]), hi23 = _mm256_unpackhi_epi16(u[2], u[3]);
    const W p0 = _mm256_unpacklo_epi32(lo01, lo23), p2 = _mm256_unpackhi_epi32(lo01, lo23);  // 0,1 | 8,9 ; 2,3 | 10,11
    const W p4 = _mm256_unpacklo_epi32(hi01, hi23), p6 = _mm256_unpackhi_epi32(hi01, hi23);  // 4,5 | 12,13 ; 6,7 | 14,15
    std::uint16_t* o = out + 4 * static_cast<size_t>(s - from);
    _mm256_storeu_si256(reinterpret_cast<W*>(o), _mm256_permute2x128_si256(p0, p2, 0x20));
    _mm256_storeu_si256(reinterpret_cast<W*>(o + 16), _mm256_permute2x128_si256(p4, p6, 0x20));
    _mm256_storeu_si256(reinterpret_cast<W*>(o + 32), _mm256_permute2x128_si256(p0, p2, 0x31));
    _mm256_storeu_si256(reinterpret_cast<W*>(o + 48), _mm256_permute2x128_si256(p4, p6, 0x31));
  }
  // Near the channels' end, where sixteen positions cannot be read: one at a time.
  for (; s <= to; ++s) {
    const std::uint16_t* h[4] = {H[0] + s, H[1] + s, H[2] + s, H[3] + s};
    for (int c = 0; c < 4; ++c) {
      std::uint16_t m = 0;
      for (int x = 0; x < 4; ++x)
        if (x != c && *h[x] <= *h[c]) m = std::max(m, *h[x]);
      out[4 * static_cast<size_t>(s - from) + static_cast<size_t>(c)] = m;
    }
  }
  std::fill_n(out + 4 * static_cast<size_t>(to + 1 - from), 32, 0);
}

// The units and stretches of bases 1..n-1 from the mixed uncalled heights (mixed holds
// position Peak(1)-1 first). A unit's first block is its first four positions; a stretch
// of four positions or more is read in blocks of four that may overlap (without a loop
// up to twelve positions), a shorter one in one block masked to it.
[[gnu::target("avx2")]] void UnitsFromMixed(const TTraceView& v, const std::uint16_t* mixed, int n,
                                            std::uint16_t* unit, std::uint16_t* gap) {
  const int origin = v.Peak(1) - 1;
  int peak = v.Peak(1);
  const RCell5* cells = v.cells.data();  // in a register, not read again after each store
  for (int j = 1; j < n; ++j) {
    const int next = cells[j + 1].Ptr2Smpl, len = next - peak;
    const std::uint16_t* at = mixed + 4 * static_cast<size_t>(peak - 1 - origin);
    peak = next;
    W g, u;
    if (len >= 7 && len <= 15) {
      // Positions 3..6, 7..10 (masked to the unit: a count of 0 to 32 lanes needs no
      // clamp) and the last four.
      const W below = _mm256_loadu_si256(reinterpret_cast<const W*>(u16lanes::kOnesThenZeros + 60 - 4 * len));
      g = _mm256_max_epu16(_mm256_max_epu16(Load16(at + 12), Load16(at + 4 * (len - 4))),
                           _mm256_and_si256(Load16(at + 28), below));
      u = _mm256_max_epu16(g, Load16(at));
    } else if (len > 15) {
      g = Load16(at + 4 * (len - 4));
      for (int k = 3; k < len - 4; k += 4) g = _mm256_max_epu16(g, Load16(at + 4 * k));
      u = _mm256_max_epu16(g, Load16(at));
    } else {
      g = _mm256_and_si256(Load16(at + 12), BelowSixteen(4 * (len - 3)));
      u = _mm256_max_epu16(g, _mm256_and_si256(Load16(at), BelowSixteen(4 * len)));
    }
    // Stretch in the low half, unit in the high half, then their four positions folded.
    W m = _mm256_max_epu16(_mm256_blend_epi32(g, u, 0xF0), _mm256_permute2x128_si256(g, u, 0x21));
    m = _mm256_max_epu16(m, _mm256_shuffle_epi32(m, 0x4E));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(gap + 4 * static_cast<size_t>(j)), _mm256_castsi256_si128(m));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(unit + 4 * static_cast<size_t>(j)), _mm256_extracti128_si256(m, 1));
  }
}

// The maxima of units j-2 .. j+2 of bases j = 3, 4, ... four bases at a time while
// bases j..j+3 are at most n-2; returns the first base not done.
[[gnu::target("avx2")]] int FiveUnitMaxima(const std::uint16_t* unit, std::uint16_t* unit5, int n) {
  int j = 3;
  for (; j + 3 <= n - 2; j += 4) {
    const std::uint16_t* row = unit + 4 * static_cast<size_t>(j - 2);
    const W m = _mm256_max_epu16(_mm256_max_epu16(_mm256_max_epu16(Load16(row), Load16(row + 4)),
                                                  _mm256_max_epu16(Load16(row + 8), Load16(row + 12))),
                                 Load16(row + 16));
    _mm256_storeu_si256(reinterpret_cast<W*>(unit5 + 4 * static_cast<size_t>(j)), m);
  }
  return j;
}
}  // namespace
#endif

bool TUncalledWindows::WideUnits() {
#if defined(UNCALLED_WIDE_UNITS)
  return CpuHasAvx2();
#else
  return false;
#endif
}

void TUncalledWindows::Assign(const TTraceView& v, const RWorkTraces& w) { Assign(v, w, WideUnits()); }

void TUncalledWindows::Assign(const TTraceView& v, const RWorkTraces& w, bool wide) {
  const std::uint16_t* const H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  std::copy(H, H + 4, FH);
  const int n = v.NoOfBases();
  const int last =
      static_cast<int>(std::min({w.A.Height.size(), w.C.Height.size(), w.G.Height.size(), w.T.Height.size()})) - 1;
  // Four rows of padding, so that the five-unit maxima below read whole rows of eight.
  // The tables only grow: every row read is written below, and rows 0 and n..n+3 are
  // the zeros no unit writes, so nothing is cleared twice.
  GrowTo(FGap, 4 * static_cast<size_t>(n));
  GrowTo(FUnit, 4 * (static_cast<size_t>(n) + 4));
  GrowTo(FUnit5, 4 * (static_cast<size_t>(n) + 2));
  std::fill_n(FUnit.begin(), 4, 0);
  std::fill_n(FUnit.begin() + 4 * static_cast<std::ptrdiff_t>(n), 16, 0);
  const Lanes fromThird = AndNot(Below(3), Below(8));
  int first = 1;
#if defined(UNCALLED_WIDE_UNITS)
  if (wide && WideUnits() && n >= 2) {
    // The units tile positions Peak(1)-1 .. Peak(n)-2: their uncalled heights taken once.
    const int from = v.Peak(1) - 1, to = v.Peak(n) - 2;
    const size_t size = 4 * (static_cast<size_t>(to - from) + 1 + 32);
    if (FMixedSize < size) {
      FMixed = std::make_unique_for_overwrite<std::uint16_t[]>(size);
      FMixedSize = size;
    }
    MixedUncalled(H, from, to, last, FMixed.get());
    UnitsFromMixed(v, FMixed.get(), n, FUnit.data(), FGap.data());
    first = n;
  }
#else
  (void)wide;
#endif
  for (int j = first; j < n; ++j) {
    // The unit Peak(j)-1 .. Peak(j+1)-2: its first three positions (position 0, before a
    // peak at 1, holds 0), then the stretch.
    const int from = v.Peak(j) - 1, len = v.Peak(j + 1) - v.Peak(j);
    std::uint16_t* unitOut = FUnit.data() + 4 * static_cast<size_t>(j);
    std::uint16_t* gapOut = FGap.data() + 4 * static_cast<size_t>(j);
    if (from + len + 7 > last) {
      // Near the trace's end, where eight positions cannot be read: one at a time.
      std::fill(unitOut, unitOut + 4, 0);
      std::fill(gapOut, gapOut + 4, 0);
      for (int t = from; t < from + len; ++t)
        for (int c = 0; c < 4; ++c) {
          const auto u = static_cast<std::uint16_t>(UncalledAt(c, t));
          unitOut[c] = std::max(unitOut[c], u);
          if (t - from >= 3) gapOut[c] = std::max(gapOut[c], u);
        }
      continue;
    }
    // Eight positions at a time.
    Lanes u[4], core[4], gap[4];
    Uncalled4(H, from, u);
    const Lanes inCore = Below(std::min(len, 3)), inGap = And(Below(len), fromThird);
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      core[c] = And(u[c], inCore);
      gap[c] = And(u[c], inGap);
    }
    for (int k = 8; k < len; k += 8) {
      Uncalled4(H, from + k, u);
      const Lanes inUnit = Below(len - k);
#pragma GCC unroll 4
      for (int c = 0; c < 4; ++c) gap[c] = Max(gap[c], And(u[c], inUnit));
    }
    Max4(gap[0], gap[1], gap[2], gap[3], gapOut);
    Max4(Max(core[0], gap[0]), Max(core[1], gap[1]), Max(core[2], gap[2]), Max(core[3], gap[3]), unitOut);
  }
  // Units j-2 .. j+2 for bases 3..n-3, four bases (sixteen lanes) or two at a time.
  const std::uint16_t* unit = FUnit.data();
  int j = 3;
#if defined(UNCALLED_WIDE_UNITS)
  if (wide && WideUnits()) j = FiveUnitMaxima(unit, FUnit5.data(), n);
#endif
  for (; j <= n - 3; j += 2) {
    const std::uint16_t* row = unit + 4 * static_cast<size_t>(j - 2);
    const Lanes m = Max(Max(Max(Load(row), Load(row + 4)), Max(Load(row + 8), Load(row + 12))), Load(row + 16));
    Store(m, FUnit5.data() + 4 * static_cast<size_t>(j));
  }
}

int TUncalledWindows::WindowMax(const int* peak, int c, int i, int L, int R) const {
  const std::uint16_t* unit = FUnit.data() + c;
  const int from = peak[i - L] + 2, last = i + R - 1;
  int m = FGap[4 * static_cast<size_t>(i - L) + static_cast<size_t>(c)];
  int j = i - L + 1;
  // Peaks rise by at least 1, so only the first two units can start before the window.
  for (; j <= last && j <= i - L + 2; ++j) {
    if (peak[j] - 1 >= from) {
      m = std::max<int>(m, unit[4 * j]);
    } else {
      const int to = peak[j + 1] - 2;
      for (int s = from; s <= to; ++s) m = std::max(m, UncalledAt(c, s));
    }
  }
  for (; j <= last; ++j) m = std::max<int>(m, unit[4 * j]);
  return m;
}

namespace {
// InteriorMax of base i into m7[i] and m3[i] (0 and 0 for channel -1).
[[gnu::always_inline]] inline void InteriorOne(const TUncalledWindows& u, const std::uint16_t* gap,
                                               const std::uint16_t* unit, const std::uint16_t* unit5, const int* peak,
                                               const std::int8_t* channel, int i, int* m7, int* m3) {
  const int c = channel[i];
  if (c < 0) {
    m7[i] = m3[i] = 0;
    return;
  }
  const size_t ci = 4 * static_cast<size_t>(i) + static_cast<size_t>(c);
  m7[i] = peak[i - 2] - peak[i - 3] >= 3 ? std::max(gap[ci - 12], unit5[ci]) : u.WindowMax(peak, c, i, 3, 3);
  m3[i] = peak[i] - peak[i - 1] >= 3 ? std::max(gap[ci - 4], unit[ci]) : u.WindowMax(peak, c, i, 1, 1);
}

#if defined(UNCALLED_WIDE_UNITS)
[[gnu::target("avx2"), gnu::always_inline]] inline W Rows4(const std::uint16_t* table, int base) {
  return _mm256_loadu_si256(reinterpret_cast<const W*>(table + 4 * static_cast<size_t>(base)));
}

// Lane b of rows (base b's row of four channels, 64 bits) shifted right by shift's lane
// b, its low 16 bits as four 32-bit values.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i OwnOfRows(W rows, W shift) {
  const W own = _mm256_and_si256(_mm256_srlv_epi64(rows, shift), _mm256_set1_epi64x(0xFFFF));
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(own, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Ints4(const int* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// InteriorMaxima four bases at a time from base 4 on, as far as four fit; returns the
// first base not done. Where all four read their tables' rows (peaks 3 or more positions
// apart where it matters), each base's row is one 64-bit lane, shifted right by 16 times
// its channel (past the row for channel -1) so that its own channel comes first; else
// the four are taken one by one.
[[gnu::target("avx2")]] int InteriorFours(const TUncalledWindows& u, const std::uint16_t* gap,
                                          const std::uint16_t* unit, const std::uint16_t* unit5, const int* peak,
                                          const std::int8_t* channel, int n, int* m7, int* m3) {
  const __m128i three = _mm_set1_epi32(3);
  int i = 4;
  for (; i + 3 < n - 3; i += 4) {
    const __m128i d7 = _mm_sub_epi32(Ints4(peak + i - 2), Ints4(peak + i - 3));
    const __m128i d3 = _mm_sub_epi32(Ints4(peak + i), Ints4(peak + i - 1));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(three, d7), _mm_cmpgt_epi32(three, d3)))) {
      for (int k = i; k < i + 4; ++k) InteriorOne(u, gap, unit, unit5, peak, channel, k, m7, m3);
      continue;
    }
    std::int32_t ch4;
    std::memcpy(&ch4, channel + i, sizeof ch4);
    const W shift = _mm256_slli_epi64(_mm256_cvtepi8_epi64(_mm_cvtsi32_si128(ch4)), 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m7 + i),
                     OwnOfRows(_mm256_max_epu16(Rows4(gap, i - 3), Rows4(unit5, i)), shift));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m3 + i),
                     OwnOfRows(_mm256_max_epu16(Rows4(gap, i - 1), Rows4(unit, i)), shift));
  }
  return i;
}
#endif
}  // namespace

void TUncalledWindows::InteriorMaxima(const int* peak, const std::int8_t* channel, int n, int* m7, int* m3) const {
  InteriorMaxima(peak, channel, n, m7, m3, WideUnits());
}

void TUncalledWindows::InteriorMaxima(const int* peak, const std::int8_t* channel, int n, int* m7, int* m3,
                                      bool wide) const {
  // The tables' addresses in registers, not read again after each store.
  const std::uint16_t *gap = FGap.data(), *unit = FUnit.data(), *unit5 = FUnit5.data();
  int i = 4;
#if defined(UNCALLED_WIDE_UNITS)
  if (wide && WideUnits()) i = InteriorFours(*this, gap, unit, unit5, peak, channel, n, m7, m3);
#else
  (void)wide;
#endif
  for (; i < n - 3; ++i) InteriorOne(*this, gap, unit, unit5, peak, channel, i, m7, m3);
}
