/*
 * Converts a trace between interleaved points and one array per channel, in both directions, and
 * manages the working copies of the channels. The splits and merges handle whole vector blocks
 * first, and a scalar loop carries on from the same index k. RWorkTraces sizes its arrays before
 * filling them from position 1 on. Its storage circulates through per-thread spares: Staging lends
 * them to an importer, Size swaps them into the working set, and Free may put storage back for the
 * next computation on that thread.
 */
#include "sanger/trace_view.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "sanger/cpu_features.h"
#include "sanger/file_bytes.h"

#include "sanger/trace_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void SplitChannels(const RTracePoint* in, std::size_t n, std::uint16_t* a, std::uint16_t* c, std::uint16_t* g,
                   std::uint16_t* t) {
  // Shared by both loops: with n = 19 the vector loop takes samples 0..15 and the scalar loop
  // 16..18. Without SSE2 the scalar loop takes them all.
  std::size_t k = 0;
#if defined(__SSE2__)
  // Eight samples at a time: one 16-byte store per channel instead of eight 2-byte ones.
  for (; k + 8 <= n; k += 8) {
    const RChannelLanes v = TransposeHeights8(in + k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + k), v.A);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + k), v.C);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + k), v.G);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + k), v.T);
  }
#endif
  for (; k < n; ++k) {
    a[k] = in[k].HeightA;
    c[k] = in[k].HeightC;
    g[k] = in[k].HeightG;
    t[k] = in[k].HeightT;
  }
}

#if defined(__SSE2__)
namespace {
// Eight samples' heights into out[0..8): the four channels' vectors interleaved, two
// samples to each 16-byte store.
inline void StoreInterleaved8(__m128i va, __m128i vc, __m128i vg, __m128i vt, RTracePoint* out) {
  // ac03 is a0 c0 a1 c1 a2 c2 a3 c3 and gt03 is g0 t0 g1 t1 and so on. Unpacking those as 32-bit
  // pairs gives a0 c0 g0 t0 a1 c1 g1 t1, two complete points in memory order.
  const __m128i ac03 = _mm_unpacklo_epi16(va, vc), ac47 = _mm_unpackhi_epi16(va, vc);
  const __m128i gt03 = _mm_unpacklo_epi16(vg, vt), gt47 = _mm_unpackhi_epi16(vg, vt);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(ac03, gt03));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2), _mm_unpackhi_epi32(ac03, gt03));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpacklo_epi32(ac47, gt47));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi32(ac47, gt47));
}

inline __m128i LoadBe16x8(const std::uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Swaps the bytes of each 16-bit lane: the file bytes 12 34 load as 0x3412, and the shifts give
  // 0x1200 and 0x0034, joined to 0x1234.
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}
}  // namespace
#endif

#if defined(__x86_64__)
namespace {
// Sixteen samples a step: the byte swap by one shuffle, the interleaving by unpacks
// within each 16-byte lane (lane 0 holds samples 0..7, lane 1 samples 8..15), whose
// 32-byte results one permutation of halves puts back in sample order.
__attribute__((target("avx2"))) std::size_t MergeBe16Avx2(const std::uint8_t* const be[4], std::size_t all,
                                                         RTracePoint* out, std::uint16_t* const native[4]) {
  // The shuffle works inside each 16-byte lane, so the same index pattern stands here twice.
  const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7,
                                        6, 9, 8, 11, 10, 13, 12, 15, 14);
  const __m256i* const in[4] = {reinterpret_cast<const __m256i*>(be[0]), reinterpret_cast<const __m256i*>(be[1]),
                                 reinterpret_cast<const __m256i*>(be[2]), reinterpret_cast<const __m256i*>(be[3])};
  // The working channels' pointers held apart from the arrays the stores might alias.
  std::uint16_t* const na = native ? native[0] : nullptr;
  std::uint16_t* const nc = native ? native[1] : nullptr;
  std::uint16_t* const ng = native ? native[2] : nullptr;
  std::uint16_t* const nt = native ? native[3] : nullptr;
  std::size_t k = 0;
  // Stops at the last whole block of 16 and returns the index reached, from which the caller goes
  // on with narrower steps.
  for (; k + 16 <= all; k += 16) {
    const std::size_t v = k / 16;
    const __m256i va = _mm256_shuffle_epi8(_mm256_loadu_si256(in[0] + v), swap);
    const __m256i vc = _mm256_shuffle_epi8(_mm256_loadu_si256(in[1] + v), swap);
    const __m256i vg = _mm256_shuffle_epi8(_mm256_loadu_si256(in[2] + v), swap);
    const __m256i vt = _mm256_shuffle_epi8(_mm256_loadu_si256(in[3] + v), swap);
    // One test covers the four pointers, since they are set together or are all null.
    if (na) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(na + k), va);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(nc + k), vc);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(ng + k), vg);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(nt + k), vt);
    }
    const __m256i ac03 = _mm256_unpacklo_epi16(va, vc), ac47 = _mm256_unpackhi_epi16(va, vc);
    const __m256i gt03 = _mm256_unpacklo_epi16(vg, vt), gt47 = _mm256_unpackhi_epi16(vg, vt);
    // Because unpacks stay within lanes, x01 holds samples 0, 1 and 8, 9, and x23 holds 2, 3 and
    // 10, 11. Selector 0x20 joins the low halves into samples 0..3, and 0x31 the high halves into
    // 8..11.
    const __m256i x01 = _mm256_unpacklo_epi32(ac03, gt03), x23 = _mm256_unpackhi_epi32(ac03, gt03);
    const __m256i x45 = _mm256_unpacklo_epi32(ac47, gt47), x67 = _mm256_unpackhi_epi32(ac47, gt47);
    __m256i* const o = reinterpret_cast<__m256i*>(out + k);
    _mm256_storeu_si256(o, _mm256_permute2x128_si256(x01, x23, 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(x45, x67, 0x20));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(x01, x23, 0x31));
    _mm256_storeu_si256(o + 3, _mm256_permute2x128_si256(x45, x67, 0x31));
  }
  return k;
}
}  // namespace
#endif

namespace {
void MergeBe16(const std::uint8_t* const be[4], const std::uint64_t count[4], std::size_t n, RTracePoint* out,
               std::uint16_t* const native[4], bool wide) {
  std::size_t all = n;  // samples that every channel holds
  // A null channel counts as 0 samples, which keeps the vector loops from reading it. With n = 100
  // and counts 100, 100, 90, 100, all is 90: AVX2 covers 0..79, SSE2 80..87, and the scalar loop
  // 88..99, where G is 0 from 90 on.
  for (int ch = 0; ch < 4; ++ch) all = std::min<std::uint64_t>(all, be[ch] ? count[ch] : 0);
  std::size_t k = 0;
#if defined(__x86_64__)
  if (wide) k = MergeBe16Avx2(be, all, out, native);
#else
  (void)wide;
#endif
#if defined(__SSE2__)
  const std::uint8_t *a = be[0], *c = be[1], *g = be[2], *t = be[3];
  const auto store = [](std::uint16_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); };
  if (native) {
    std::uint16_t *na = native[0], *nc = native[1], *ng = native[2], *nt = native[3];
    for (; k + 8 <= all; k += 8) {
      const __m128i va = LoadBe16x8(a + 2 * k), vc = LoadBe16x8(c + 2 * k);
      const __m128i vg = LoadBe16x8(g + 2 * k), vt = LoadBe16x8(t + 2 * k);
      store(na + k, va), store(nc + k, vc), store(ng + k, vg), store(nt + k, vt);
      StoreInterleaved8(va, vc, vg, vt, out + k);
    }
  }
  // When native is given, the loop above has already used up the whole blocks and this one does
  // nothing.
  for (; k + 8 <= all; k += 8)
    StoreInterleaved8(LoadBe16x8(a + 2 * k), LoadBe16x8(c + 2 * k), LoadBe16x8(g + 2 * k), LoadBe16x8(t + 2 * k),
                      out + k);
#endif
  for (; k < n; ++k) {
    std::uint16_t h[4];
    for (int ch = 0; ch < 4; ++ch) {
      // The null test comes first, then the count of this channel alone, so a short channel gives
      // zeros while the others still deliver their samples.
      h[ch] = be[ch] && k < count[ch] ? Be16At(be[ch], k) : 0;
      if (native) native[ch][k] = h[ch];
    }
    out[k] = {h[0], h[1], h[2], h[3]};
  }
}
}  // namespace

void MergeBe16Channels(const std::uint8_t* const be[4], const std::uint64_t count[4], std::size_t n,
                       RTracePoint* out, std::uint16_t* const native[4]) {
  // The processor is asked at run time because MergeBe16Avx2 is compiled for AVX2 whatever the
  // rest of the build targets; running it on a processor without AVX2 would fault.
  MergeBe16(be, count, n, out, native, CpuHasAvx2());
}

void MergeBe16ChannelsBaseline(const std::uint8_t* const be[4], const std::uint64_t count[4], std::size_t n,
                               RTracePoint* out, std::uint16_t* const native[4]) {
  MergeBe16(be, count, n, out, native, false);
}

void MergeChannels(const std::uint16_t* a, const std::uint16_t* c, const std::uint16_t* g, const std::uint16_t* t,
                   std::size_t n, RTracePoint* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // The transposition of SplitChannels: eight samples' heights from one 16-byte load per
  // channel.
  for (; k + 8 <= n; k += 8) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + k));
    const __m128i vg = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + k));
    const __m128i vt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k));
    StoreInterleaved8(va, vc, vg, vt, out + k);
  }
#endif
  for (; k < n; ++k) {
    out[k].HeightA = a[k];
    out[k].HeightC = c[k];
    out[k].HeightG = g[k];
    out[k].HeightT = t[k];
  }
}

RTrace ExtractChannel(std::span<const RTracePoint> trace, char letter) {
  RTrace t;
  const int ch = ChannelOfLetter(letter);
  // An unknown letter returns before Height is sized, which is how the caller gets an empty
  // channel.
  if (ch < 0) return t;
  t.Color = kChannelLetters[ch];
  t.Height.resize(trace.size());
  for (size_t s = 1; s < trace.size(); ++s) t.Height[s] = ChannelHeight(trace[s], ch);
  return t;
}

namespace {
// Storage of freed working channels, kept per thread for the next computation (up to a
// size; larger channels are given back).
constexpr size_t kKeptChannel = 1u << 20;
// Indexed by channel number 0..3, like the arrays in RWorkTraces. Being thread-local, the spares
// need no lock, but a staged pointer is taken over without a copy only by a Fill on the same
// thread.
thread_local XTrace tSpare[4];
}  // namespace

void RWorkTraces::Size(std::span<const RTracePoint> trace) {
  RTrace* all[4] = {&A, &C, &G, &T};
  for (int ch = 0; ch < 4; ++ch) {
    all[ch]->Color = kChannelLetters[ch];
    // Takes the spare only when it is the larger of the two; the previous storage becomes the
    // spare. A swap moves no elements, so pointers handed out by Staging now point into Height.
    if (all[ch]->Height.capacity() < tSpare[ch].capacity()) all[ch]->Height.swap(tSpare[ch]);
    // Every element but 0 is written by the callers; a spare keeps its length, so
    // resizing mostly fills nothing.
    all[ch]->Height.resize(trace.size());
    // Reused storage may still hold a height from an earlier trace here, and the fills start at
    // element 1.
    if (!trace.empty()) all[ch]->Height[0] = 0;
  }
}

void RWorkTraces::Fill(std::span<const RTracePoint> trace) {
  Size(trace);
  // A trace of one element has no positions, and for an empty one size() - 1 would wrap.
  if (trace.size() > 1)
    SplitChannels(trace.data() + 1, trace.size() - 1, A.Height.data() + 1, C.Height.data() + 1,
                  G.Height.data() + 1, T.Height.data() + 1);
}

std::array<std::uint16_t*, 4> RWorkTraces::Staging(std::size_t traceSize) {
  std::array<std::uint16_t*, 4> out{};
  for (int ch = 0; ch < 4; ++ch) {
    // traceSize includes the unused element 0, so 101 leaves room for 100 heights. The pointers
    // start at element 1, which makes index 0 of a staged channel trace position 1.
    tSpare[ch].resize(traceSize);
    out[ch] = traceSize > 0 ? tSpare[ch].data() + 1 : nullptr;
  }
  return out;
}

void RWorkTraces::Fill(std::span<const RTracePoint> trace, const std::uint16_t* const channels[4]) {
  Size(trace);
  if (trace.size() < 2) return;
  // Both the index of the last position and the number of heights to copy: 100 for a trace of 101
  // elements.
  const size_t last = trace.size() - 1;
  RTrace* all[4] = {&A, &C, &G, &T};
  // Plain copies: far cheaper than picking the heights out of the interleaved trace.
  // Staged channels already lie where Size put the spare storage.
  for (int ch = 0; ch < 4; ++ch)
    if (channels[ch] != all[ch]->Height.data() + 1)
      std::memcpy(all[ch]->Height.data() + 1, channels[ch], last * sizeof(std::uint16_t));
  // Has to follow the copies, which would otherwise put the importer's older end values back. With
  // a single position s is 1 twice, and the same heights are simply written again.
  for (size_t s : {size_t{1}, last}) {
    A.Height[s] = trace[s].HeightA;
    C.Height[s] = trace[s].HeightC;
    G.Height[s] = trace[s].HeightG;
    T.Height[s] = trace[s].HeightT;
  }
}

void RWorkTraces::Free() {
  int ch = 0;
  for (RTrace* t : {&A, &C, &G, &T}) {
    // Keeps the larger storage as the spare, up to the limit. After the swap Height holds the old,
    // smaller spare, so the line below frees whichever of the two was not kept and leaves Filled()
    // false.
    if (t->Height.capacity() > tSpare[ch].capacity() && t->Height.capacity() <= kKeptChannel)
      tSpare[ch].swap(t->Height);
    XTrace().swap(t->Height);
    ++ch;
  }
}

const RTrace& RWorkTraces::ByNo(int TraceNo) const {
  // Static, so the returned reference stays valid. ByBase reaches it for an unknown letter, whose
  // channel number -1 becomes 0.
  static const RTrace kEmpty;
  switch (TraceNo) {
    case 1: return A;
    case 2: return C;
    case 3: return G;
    case 4: return T;
    default: return kEmpty;
  }
}
