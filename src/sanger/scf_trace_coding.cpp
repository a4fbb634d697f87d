#include "sanger/scf_trace_coding.h"

#include <bit>
#include <cstring>

#include "sanger/file_bytes.h"
#include "sanger/trace_lanes.h"

namespace {

// One channel's running state: the two values before the next (zero before the first).
struct RLast2 {
  std::uint16_t v1 = 0, v2 = 0;
  std::uint16_t Code(std::uint16_t v) {
    const auto d = static_cast<std::uint16_t>(v - 2 * v1 + v2);
    v2 = v1;
    v1 = v;
    return d;
  }
};

#if defined(__SSE2__)
// Second differences of eight values v, the eight before them in before, byte-swapped.
inline __m128i CodeBlock(__m128i v, __m128i before) {
  const __m128i p1 = _mm_or_si128(_mm_slli_si128(v, 2), _mm_srli_si128(before, 14));
  const __m128i p2 = _mm_or_si128(_mm_slli_si128(v, 4), _mm_srli_si128(before, 12));
  const __m128i d = _mm_add_epi16(_mm_sub_epi16(v, _mm_add_epi16(p1, p1)), p2);
  return _mm_or_si128(_mm_slli_epi16(d, 8), _mm_srli_epi16(d, 8));
}
#endif

}  // namespace

void ScfEncodeTrace16(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                      std::uint8_t* t) {
  std::size_t k = 0;
  RLast2 la, lc, lg, lt;
#if defined(__SSE2__)
  // Eight samples at a time, each channel coded against the eight values before it.
  __m128i pa = _mm_setzero_si128(), pc = pa, pg = pa, pt = pa;
  for (; k + 8 <= n; k += 8) {
    const RChannelLanes v = TransposeHeights8(in + k);
    const __m128i va = v.A, vc = v.C, vg = v.G, vt = v.T;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 2 * k), CodeBlock(va, pa));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + 2 * k), CodeBlock(vc, pc));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + 2 * k), CodeBlock(vg, pg));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 2 * k), CodeBlock(vt, pt));
    pa = va, pc = vc, pg = vg, pt = vt;
  }
  if (k > 0) {
    la = {in[k - 1].HeightA, in[k - 2].HeightA};
    lc = {in[k - 1].HeightC, in[k - 2].HeightC};
    lg = {in[k - 1].HeightG, in[k - 2].HeightG};
    lt = {in[k - 1].HeightT, in[k - 2].HeightT};
  }
#endif
  for (; k < n; ++k) {
    PutBe16(a + 2 * k, la.Code(in[k].HeightA));
    PutBe16(c + 2 * k, lc.Code(in[k].HeightC));
    PutBe16(g + 2 * k, lg.Code(in[k].HeightG));
    PutBe16(t + 2 * k, lt.Code(in[k].HeightT));
  }
}
