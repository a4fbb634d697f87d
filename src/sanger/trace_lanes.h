// Eight trace positions' heights turned into one vector per channel (SSE2): the split of
// the interleaved trace that the working channels and the SCF coding share.
#pragma once
#include <cstddef>

#include "sanger/chroma_mx.h"

static_assert(offsetof(RTracePoint, HeightA) == 0 && offsetof(RTracePoint, HeightC) == 2 &&
              offsetof(RTracePoint, HeightG) == 4 && offsetof(RTracePoint, HeightT) == 6);

#if defined(__SSE2__)
#include <emmintrin.h>

struct RChannelLanes {
  __m128i A, C, G, T;
};

// The heights of in[0..8): lane j of each vector is position j's height of that channel.
// Two positions a load; unpacking the pairs twice gathers each channel's four values of
// one half (p03 = a0 a1 a2 a3 c0 c1 c2 c3, q03 = g0..g3 t0..t3), and the halves join.
inline RChannelLanes TransposeHeights8(const RTracePoint* in) {
  const auto load = [in](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j)); };
  const __m128i s01 = load(0), s23 = load(2), s45 = load(4), s67 = load(6);
  const __m128i e0 = _mm_unpacklo_epi16(s01, s23), e1 = _mm_unpackhi_epi16(s01, s23);
  const __m128i e2 = _mm_unpacklo_epi16(s45, s67), e3 = _mm_unpackhi_epi16(s45, s67);
  const __m128i p03 = _mm_unpacklo_epi16(e0, e1), q03 = _mm_unpackhi_epi16(e0, e1);
  const __m128i p47 = _mm_unpacklo_epi16(e2, e3), q47 = _mm_unpackhi_epi16(e2, e3);
  return {_mm_unpacklo_epi64(p03, p47), _mm_unpackhi_epi64(p03, p47), _mm_unpacklo_epi64(q03, q47),
          _mm_unpackhi_epi64(q03, q47)};
}
#endif
