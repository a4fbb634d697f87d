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
inline RChannelLanes TransposeHeights8(const RTracePoint* in) {
  __m128i s[8];
  for (int j = 0; j < 8; ++j) s[j] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + j));
  const __m128i s01 = _mm_unpacklo_epi16(s[0], s[1]), s23 = _mm_unpacklo_epi16(s[2], s[3]);
  const __m128i s45 = _mm_unpacklo_epi16(s[4], s[5]), s67 = _mm_unpacklo_epi16(s[6], s[7]);
  const __m128i ac03 = _mm_unpacklo_epi32(s01, s23), gt03 = _mm_unpackhi_epi32(s01, s23);
  const __m128i ac47 = _mm_unpacklo_epi32(s45, s67), gt47 = _mm_unpackhi_epi32(s45, s67);
  return {_mm_unpacklo_epi64(ac03, ac47), _mm_unpackhi_epi64(ac03, ac47), _mm_unpacklo_epi64(gt03, gt47),
          _mm_unpackhi_epi64(gt03, gt47)};
}
#endif
