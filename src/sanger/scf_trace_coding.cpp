#include "sanger/scf_trace_coding.h"

#include <cstring>

#include "sanger/cpu_features.h"
#include "sanger/file_bytes.h"

// The 32-byte helpers below are inlined into the AVX2 function only, so no call ever
// passes such a vector by the baseline convention the compiler warns about.
#pragma GCC diagnostic ignored "-Wpsabi"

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

// The block coder, for vectors of 16 bytes (two trace positions) or 32 bytes (four).
// Interleaved positions are coded as they lie, against the same channel one and two
// positions back (the loads at -1 and -2 positions), byte-swapped, and only then split
// into channels by unpacks that work within each 16-byte lane; a 32-byte vector ends
// up with its lanes interleaved, which one permutation of 32-bit pairs mends.
template <int Bytes>
struct RVectors;
template <>
struct RVectors<16> {
  using V16 = std::uint16_t __attribute__((vector_size(16)));
  using V32 = std::uint32_t __attribute__((vector_size(16)));
  using V64 = std::uint64_t __attribute__((vector_size(16)));
};
template <>
struct RVectors<32> {
  using V16 = std::uint16_t __attribute__((vector_size(32)));
  using V32 = std::uint32_t __attribute__((vector_size(32)));
  using V64 = std::uint64_t __attribute__((vector_size(32)));
};

template <int Bytes>
struct RCoder {
  using V16 = typename RVectors<Bytes>::V16;
  using V32 = typename RVectors<Bytes>::V32;
  using V64 = typename RVectors<Bytes>::V64;
  static constexpr std::size_t kPerVector = Bytes / sizeof(RTracePoint);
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
  // Interleaves the low (high) halves of the 16-bit values of x and y, lane by lane.
  __attribute__((always_inline)) static V16 Low16(const V16& x, const V16& y) {
    if constexpr (Bytes == 16) return __builtin_shufflevector(x, y, 0, 8, 1, 9, 2, 10, 3, 11);
    else return __builtin_shufflevector(x, y, 0, 16, 1, 17, 2, 18, 3, 19, 8, 24, 9, 25, 10, 26, 11, 27);
  }
  __attribute__((always_inline)) static V16 High16(const V16& x, const V16& y) {
    if constexpr (Bytes == 16) return __builtin_shufflevector(x, y, 4, 12, 5, 13, 6, 14, 7, 15);
    else return __builtin_shufflevector(x, y, 4, 20, 5, 21, 6, 22, 7, 23, 12, 28, 13, 29, 14, 30, 15, 31);
  }
  __attribute__((always_inline)) static V64 Low64(const V16& x, const V16& y) {
    const V64 a = reinterpret_cast<V64>(x), b = reinterpret_cast<V64>(y);
    if constexpr (Bytes == 16) return __builtin_shufflevector(a, b, 0, 2);
    else return __builtin_shufflevector(a, b, 0, 4, 2, 6);
  }
  __attribute__((always_inline)) static V64 High64(const V16& x, const V16& y) {
    const V64 a = reinterpret_cast<V64>(x), b = reinterpret_cast<V64>(y);
    if constexpr (Bytes == 16) return __builtin_shufflevector(a, b, 1, 3);
    else return __builtin_shufflevector(a, b, 1, 5, 3, 7);
  }
  __attribute__((always_inline)) static void Store(std::uint8_t* dst, const V64& x) {
    V32 v = reinterpret_cast<V32>(x);
    if constexpr (Bytes == 32) v = __builtin_shufflevector(v, v, 0, 4, 1, 5, 2, 6, 3, 7);
    std::memcpy(dst, &v, sizeof v);
  }

  // Codes positions from.. in whole blocks (from >= 2); returns where it stopped.
  __attribute__((always_inline)) static std::size_t Run(const RTracePoint* in, std::size_t from, std::size_t n,
                                                        std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                                                        std::uint8_t* t) {
    std::size_t k = from;
    for (; k + kBlock <= n; k += kBlock) {
      const RTracePoint* p = in + k;
      const V16 d0 = Coded(p), d1 = Coded(p + kPerVector), d2 = Coded(p + 2 * kPerVector),
                d3 = Coded(p + 3 * kPerVector);
      // Lane by lane: e0 = a0 a2 c0 c2 g0 g2 t0 t2, e1 = a1 a3 ..., f0 = a0..a3 c0..c3,
      // f1 = g0..g3 t0..t3 (positions numbered within the lane's share).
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
// 32-byte vectors exist for AVX2 only; built for the baseline, the same shuffles would
// fall apart into single values, so each width is compiled for its own target.
__attribute__((target("avx2"))) std::size_t RunAvx2(const RTracePoint* in, std::size_t from, std::size_t n,
                                                   std::uint8_t* a, std::uint8_t* c, std::uint8_t* g,
                                                   std::uint8_t* t) {
  return RCoder<32>::Run(in, from, n, a, c, g, t);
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
  k = RCoder<16>::Run(in, k, n, a, c, g, t);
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
