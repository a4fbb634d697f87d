// Eight unsigned 16-bit lanes for the trace walks and window maxima: SSE2 registers where
// the compiler targets them (every x86-64), plain arrays elsewhere. Only the operations
// those routines need, each with the meaning of the scalar code it stands for.
#pragma once
#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace u16lanes {

#if defined(__SSE2__)
struct Lanes {
  __m128i v;
};
inline Lanes Load(const std::uint16_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void Store(Lanes a, std::uint16_t* p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v); }
inline Lanes Zero() { return {_mm_setzero_si128()}; }
// All ones in lanes k < count (count may lie outside 0..8).
inline Lanes Below(int count) {
  const int c = std::clamp(count, 0, 8);
  return {_mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(c)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7))};
}
inline Lanes And(Lanes a, Lanes b) { return {_mm_and_si128(a.v, b.v)}; }
// b where a is zero, 0 elsewhere (lanes of a all ones or zero).
inline Lanes AndNot(Lanes a, Lanes b) { return {_mm_andnot_si128(a.v, b.v)}; }
// All ones where a <= b.
inline Lanes LessEq(Lanes a, Lanes b) { return {_mm_cmpeq_epi16(_mm_subs_epu16(a.v, b.v), _mm_setzero_si128())}; }
inline Lanes Max(Lanes a, Lanes b) { return {_mm_add_epi16(a.v, _mm_subs_epu16(b.v, a.v))}; }
inline Lanes Min(Lanes a, Lanes b) { return {_mm_sub_epi16(a.v, _mm_subs_epu16(a.v, b.v))}; }
// Bit k set where lane k is all ones (lanes of all ones or zero only).
inline unsigned Bits(Lanes m) {
  const __m128i packed = _mm_packs_epi16(m.v, _mm_setzero_si128());
  return static_cast<unsigned>(_mm_movemask_epi8(packed));
}
// Bits(lo) | Bits(hi) << 8.
inline unsigned Bits16(Lanes lo, Lanes hi) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lo.v, hi.v)));
}
// The largest lane of each of a, b, c, d.
inline void Max4(Lanes a, Lanes b, Lanes c, Lanes d, std::uint16_t out[4]) {
  const Lanes ab = Max({_mm_unpacklo_epi16(a.v, b.v)}, {_mm_unpackhi_epi16(a.v, b.v)});
  const Lanes cd = Max({_mm_unpacklo_epi16(c.v, d.v)}, {_mm_unpackhi_epi16(c.v, d.v)});
  const Lanes abcd = Max({_mm_unpacklo_epi32(ab.v, cd.v)}, {_mm_unpackhi_epi32(ab.v, cd.v)});
  const Lanes m = Max(abcd, {_mm_srli_si128(abcd.v, 8)});
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), m.v);
}
// Sums of lanes in 32 bits: four partial sums, added up at the end.
struct Sums {
  __m128i v = _mm_setzero_si128();
  void Add(Lanes a) {
    const __m128i z = _mm_setzero_si128();
    v = _mm_add_epi32(v, _mm_add_epi32(_mm_unpacklo_epi16(a.v, z), _mm_unpackhi_epi16(a.v, z)));
  }
  std::uint32_t Total() const {
    __m128i s = _mm_add_epi32(v, _mm_srli_si128(v, 8));
    s = _mm_add_epi32(s, _mm_srli_si128(s, 4));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(s));
  }
};
#else
struct Lanes {
  std::uint16_t v[8];
};
inline Lanes Load(const std::uint16_t* p) {
  Lanes r;
  std::copy(p, p + 8, r.v);
  return r;
}
inline void Store(Lanes a, std::uint16_t* p) { std::copy(a.v, a.v + 8, p); }
inline Lanes Zero() { return Lanes{}; }
inline Lanes Below(int count) {
  Lanes r;
  for (int k = 0; k < 8; ++k) r.v[k] = k < count ? 0xFFFF : 0;
  return r;
}
inline Lanes And(Lanes a, Lanes b) {
  for (int k = 0; k < 8; ++k) a.v[k] &= b.v[k];
  return a;
}
inline Lanes AndNot(Lanes a, Lanes b) {
  for (int k = 0; k < 8; ++k) a.v[k] = static_cast<std::uint16_t>(~a.v[k] & b.v[k]);
  return a;
}
inline Lanes LessEq(Lanes a, Lanes b) {
  for (int k = 0; k < 8; ++k) a.v[k] = a.v[k] <= b.v[k] ? 0xFFFF : 0;
  return a;
}
inline Lanes Max(Lanes a, Lanes b) {
  for (int k = 0; k < 8; ++k) a.v[k] = std::max(a.v[k], b.v[k]);
  return a;
}
inline Lanes Min(Lanes a, Lanes b) {
  for (int k = 0; k < 8; ++k) a.v[k] = std::min(a.v[k], b.v[k]);
  return a;
}
inline unsigned Bits(Lanes m) {
  unsigned b = 0;
  for (int k = 0; k < 8; ++k) b |= (m.v[k] ? 1u : 0u) << k;
  return b;
}
inline unsigned Bits16(Lanes lo, Lanes hi) { return Bits(lo) | Bits(hi) << 8; }
inline void Max4(Lanes a, Lanes b, Lanes c, Lanes d, std::uint16_t out[4]) {
  const Lanes* all[4] = {&a, &b, &c, &d};
  for (int x = 0; x < 4; ++x) out[x] = *std::max_element(all[x]->v, all[x]->v + 8);
}
struct Sums {
  std::uint32_t v = 0;
  void Add(Lanes a) {
    for (std::uint16_t x : a.v) v += x;
  }
  std::uint32_t Total() const { return v; }
};
#endif

// x where x <= limit, 0 elsewhere.
inline Lanes UpTo(Lanes x, Lanes limit) { return And(LessEq(x, limit), x); }

}  // namespace u16lanes

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// Sixteen lanes in an AVX2 register, for code that runs only where CpuHasAvx2().
namespace u16lanes {
// Thirty-two lanes of ones, then thirty-two of zeros: a mask of the first c lanes is one
// unaligned load from element 32 - c.
alignas(64) inline constexpr std::uint16_t kOnesThenZeros[64] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// Sixteen lanes from p, unaligned.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Load16(const std::uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// All ones in lanes k < count (count may lie outside 0..16).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BelowSixteen(int count) {
  const int c = count < 0 ? 0 : count > 16 ? 16 : count;  // std::clamp may stay a call here
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kOnesThenZeros + 32 - c));
}
// The same for thirty-two lanes, as the first sixteen (lo) and the next (hi).
[[gnu::target("avx2"), gnu::always_inline]] inline void BelowThirtyTwo(int count, __m256i& lo, __m256i& hi) {
  const std::uint16_t* at = kOnesThenZeros + 32 - (count < 0 ? 0 : count > 32 ? 32 : count);
  lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 16));
}
}  // namespace u16lanes
#endif
