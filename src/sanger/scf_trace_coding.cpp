#include "sanger/scf_trace_coding.h"

#include <cstring>

#include "sanger/cpu_features.h"
#include "sanger/file_bytes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The second difference of position k of one channel (zero before the first position).
template <std::uint16_t RTracePoint::*Channel>
inline std::uint16_t CodeAt(const RTracePoint* in, std::size_t k) {
  const unsigned v = in[k].*Channel, v1 = k >= 1 ? in[k - 1].*Channel : 0u, v2 = k >= 2 ? in[k - 2].*Channel : 0u;
  return static_cast<std::uint16_t>(v - 2 * v1 + v2);
}

void CodeOneByOne(const RTracePoint* in, std::size_t from, std::size_t to, std::uint8_t* a, std::uint8_t* c,
                  std::uint8_t* g, std::uint8_t* t) {
  for (std::size_t k = from; k < to; ++k) {
    PutBe16(a + 2 * k, CodeAt<&RTracePoint::HeightA>(in, k));
    PutBe16(c + 2 * k, CodeAt<&RTracePoint::HeightC>(in, k));
    PutBe16(g + 2 * k, CodeAt<&RTracePoint::HeightG>(in, k));
    PutBe16(t + 2 * k, CodeAt<&RTracePoint::HeightT>(in, k));
  }
}

// The block coder in 16-byte vectors (two trace positions), as any x86-64 processor
// runs it. Interleaved positions are coded as they lie, against the same channel one and
// two positions back (the loads at -1 and -2 positions), byte-swapped, and only then
// split into channels by unpacks.
struct RCoder {
  using V16 = std::uint16_t __attribute__((vector_size(16)));
  using V64 = std::uint64_t __attribute__((vector_size(16)));
  static constexpr std::size_t kPerVector = 16 / sizeof(RTracePoint);
  static constexpr std::size_t kBlock = 4 * kPerVector;  // positions per step

  __attribute__((always_inline)) static V16 Load(const RTracePoint* p) {
    V16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  __attribute__((always_inline)) static V16 Coded(const RTracePoint* p) {
    const V16 v = Load(p), v1 = Load(p - 1), v2 = Load(p - 2);
    const V16 d = v - (v1 + v1) + v2;
    return (d << 8) | (d >> 8);
  }
  // Interleaves the low (high) halves of the 16-bit values of x and y.
  __attribute__((always_inline)) static V16 Low16(const V16& x, const V16& y) {
    return __builtin_shufflevector(x, y, 0, 8, 1, 9, 2, 10, 3, 11);
  }
  __attribute__((always_inline)) static V16 High16(const V16& x, const V16& y) {
    return __builtin_shufflevector(x, y, 4, 12, 5, 13, 6, 14, 7, 15);
  }
  __attribute__((always_inline)) static V64 Low64(const V16& x, const V16& y) {
    return __builtin_shufflevector(reinterpret_cast<V64>(x), reinterpret_cast<V64>(y), 0, 2);
  }
  __attribute__((always_inline)) static V64 High64(const V16& x, const V16& y) {
    return __builtin_shufflevector(reinterpret_cast<V64>(x), reinterpret_cast<V64>(y), 1, 3);
  }
  __attribute__((always_inline)) static void Store(std::uint8_t* dst, const V64& x) { std::memcpy(dst, &x, sizeof x); }

  // Codes positions from.. in whole blocks (from >= 2); returns where it stopped.
  __attribute__((always_inline)) static std::size_t Run(const RTracePoint* in, std::size_t from, std::size_t n,
                                                        std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                                                        std::uint8_t* t) {
    std::size_t k = from;
    for (; k + kBlock <= n; k += kBlock) {
      const RTracePoint* p = in + k;
      const V16 d0 = Coded(p), d1 = Coded(p + kPerVector), d2 = Coded(p + 2 * kPerVector),
                d3 = Coded(p + 3 * kPerVector);
      // e0 = a0 a2 c0 c2 g0 g2 t0 t2, e1 = a1 a3 ..., f0 = a0..a3 c0..c3,
      // f1 = g0..g3 t0..t3 (positions numbered from k).
      const V16 e0 = Low16(d0, d1), e1 = High16(d0, d1), e2 = Low16(d2, d3), e3 = High16(d2, d3);
      const V16 f0 = Low16(e0, e1), f1 = High16(e0, e1), f2 = Low16(e2, e3), f3 = High16(e2, e3);
      Store(a + 2 * k, Low64(f0, f2));
      Store(c + 2 * k, High64(f0, f2));
      Store(g + 2 * k, Low64(f1, f3));
      Store(t + 2 * k, High64(f1, f3));
    }
    return k;
  }
};

#if defined(__x86_64__)
// Sixteen positions a step in 32-byte vectors (four positions each, two to a 16-byte
// lane). A byte shuffle within each lane swaps the bytes of the coded values and gathers
// each channel's two values of a lane at once (a0 a1 c0 c1 g0 g1 t0 t1); pairs of 32 and
// 64 bits then join the four vectors' shares of each channel, whose lanes hold alternate
// pairs of positions, which one permutation of 32-bit pairs puts in order.
__attribute__((target("avx2"))) std::size_t RunAvx2(const RTracePoint* in, std::size_t from, std::size_t n,
                                                   std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                                                   std::uint8_t* t) {
  const __m256i split = _mm256_setr_epi8(1, 0, 9, 8, 3, 2, 11, 10, 5, 4, 13, 12, 7, 6, 15, 14, 1, 0, 9, 8, 3, 2, 11,
                                         10, 5, 4, 13, 12, 7, 6, 15, 14);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  std::size_t k = from;
  for (; k + 16 <= n; k += 16) {
    __m256i s[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      const RTracePoint* p = in + k + 4 * static_cast<std::size_t>(q);
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 1));
      const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 2));
      const __m256i d = _mm256_add_epi16(_mm256_sub_epi16(v, _mm256_add_epi16(v1, v1)), v2);
      s[q] = _mm256_shuffle_epi8(d, split);
    }
    const __m256i ac01 = _mm256_unpacklo_epi32(s[0], s[1]), gt01 = _mm256_unpackhi_epi32(s[0], s[1]);
    const __m256i ac23 = _mm256_unpacklo_epi32(s[2], s[3]), gt23 = _mm256_unpackhi_epi32(s[2], s[3]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a + 2 * k),
                        _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(ac01, ac23), order));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(c + 2 * k),
                        _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(ac01, ac23), order));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(g + 2 * k),
                        _mm256_permutevar8x32_epi32(_mm256_unpacklo_epi64(gt01, gt23), order));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 2 * k),
                        _mm256_permutevar8x32_epi32(_mm256_unpackhi_epi64(gt01, gt23), order));
  }
  return k;
}
#endif

void Encode(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
            std::uint8_t* t, bool wide) {
  const std::size_t head = n < 2 ? n : 2;  // the positions with zeros before them
  CodeOneByOne(in, 0, head, a, c, g, t);
  std::size_t k = head;
#if defined(__x86_64__)
  if (wide) k = RunAvx2(in, k, n, a, c, g, t);
#else
  (void)wide;
#endif
  k = RCoder::Run(in, k, n, a, c, g, t);
  CodeOneByOne(in, k, n, a, c, g, t);
}

}  // namespace

void ScfEncodeTrace16(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                      std::uint8_t* t) {
  Encode(in, n, a, c, g, t, CpuHasAvx2());
}

void ScfEncodeTrace16Baseline(const RTracePoint* in, std::size_t n, std::uint8_t* a, std::uint8_t* c,
                              std::uint8_t* g, std::uint8_t* t) {
  Encode(in, n, a, c, g, t, false);
}
