#include "sanger/qv_measures.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kestro/numeric_helpers.h"
#include "sanger/base_domes.h"
#include "sanger/cpu_features.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"
#include "sanger/u16_lanes.h"
#include "sanger/uncalled_windows.h"

namespace {
bool IsN(char c) { return c == 'N' || c == 'n'; }

// Scratch kept from one sample to the next: grown when too short, never cleared (every
// element read is written first).
template <class V>
void GrowTo(V& v, size_t size) {
  if (v.size() < size) v.resize(size);
}

int CalledPeakMax(const int* own, int i, int L, int R) {
  int best = 1;
  for (int j = i - L; j <= i + R; ++j) best = std::max(best, own[j]);
  return best;
}

// Largest height of another channel that stays at or below the base's own channel (0
// for none).
int UncalledPeakMax(const TTraceView& v, const TUncalledHeights& u, int i, int L, int R) {
  const int own = ChannelOfLetter(v.Letter(i));
  // With no own channel only heights of 0 would count.
  return own < 0 ? 0
                 : u.RangeMax(own, std::max(v.Peak(i - L) + 2, 1), std::min(v.Peak(i + R) - 2, v.NoOfSamples()));
}

// The heights of a trace position as one word, channel c in bits 16c..16c+15.
inline std::uint64_t PointWord(const RTracePoint& s) {
  static_assert(sizeof(RTracePoint) == 8 && offsetof(RTracePoint, HeightC) == 2 &&
                offsetof(RTracePoint, HeightG) == 4 && offsetof(RTracePoint, HeightT) == 6);
  std::uint64_t x;
  std::memcpy(&x, &s, sizeof x);
  return x;
}

// The height of channel ch (0..3) at s.
inline int ChannelHeightOf(const RTracePoint& s, int ch) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::uint16_t>(PointWord(s) >> (16 * ch));
  else
    return s.*kChannelHeight[ch];
}

// HighestHeight without a branch.
inline int HighestOf(const RTracePoint& s) {
#if defined(__SSE2__)
  // The four heights as signed lanes (less 32768), their largest by two swaps.
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i h = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&s)), bias);
  h = _mm_max_epi16(h, _mm_shufflelo_epi16(h, _MM_SHUFFLE(1, 0, 3, 2)));
  h = _mm_max_epi16(h, _mm_shufflelo_epi16(h, _MM_SHUFFLE(2, 3, 0, 1)));
  return static_cast<std::uint16_t>(_mm_cvtsi128_si32(h) ^ 0x8000);
#else
  return std::max(std::max(s.HeightA, s.HeightC), std::max(s.HeightG, s.HeightT));
#endif
}

int PeakPosition(const TTraceView& v, int i) {
  const int S = v.Peak(i);
  Require(S >= 1 && S <= v.NoOfSamples());
  return S;
}
}  // namespace

namespace {
// Largest of x, y, z that does not exceed limit (0 when none does).
inline std::uint16_t LargestUpTo(std::uint16_t limit, std::uint16_t x, std::uint16_t y, std::uint16_t z) {
  const std::uint16_t a = x <= limit ? x : 0, b = y <= limit ? y : 0, c = z <= limit ? z : 0;
  return std::max(std::max(a, b), c);
}

// out[k] = LargestUpTo(own[k], x[k], y[k], z[k]) for k < count; fixed-size chunks so the
// compiler turns each into vector code.
void LargestUpToAll(const std::uint16_t* __restrict own, const std::uint16_t* __restrict x,
                    const std::uint16_t* __restrict y, const std::uint16_t* __restrict z,
                    std::uint16_t* __restrict out, size_t count) {
  constexpr size_t kChunk = 32;
  size_t k = 0;
  for (; k + kChunk <= count; k += kChunk)
    for (size_t j = k; j < k + kChunk; ++j) out[j] = LargestUpTo(own[j], x[j], y[j], z[j]);
  for (; k < count; ++k) out[k] = LargestUpTo(own[k], x[k], y[k], z[k]);
}
}  // namespace

void TUncalledHeights::Assign(const RWorkTraces& w) {
  const size_t size = w.A.Height.size();
  const std::uint16_t* h[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  for (int c = 0; c < 4; ++c) {
    FAt[c].resize(size);
    const std::uint16_t* o[3];
    for (int x = 0, k = 0; x < 4; ++x)
      if (x != c) o[k++] = h[x];
    LargestUpToAll(h[c], o[0], o[1], o[2], FAt[c].data(), size);
    FBlock[c].assign(size / kBlock + 1, 0);
    const std::uint16_t* at = FAt[c].data();
    std::uint16_t* block = FBlock[c].data();
    size_t s = 0;
    for (; s + kBlock <= size; s += kBlock) {
      std::uint16_t m = 0;
      for (size_t j = 0; j < kBlock; ++j) m = std::max(m, at[s + j]);
      block[s / kBlock] = m;
    }
    for (; s < size; ++s) block[s / kBlock] = std::max(block[s / kBlock], at[s]);
  }
}

int TUncalledHeights::RangeMax(int c, int from, int to) const {
  const std::vector<std::uint16_t>& at = FAt[c];
  std::uint16_t m = 0;
  int s = from;
  for (; s <= to && s % kBlock != 0; ++s) m = std::max(m, at[s]);
  for (; s + kBlock - 1 <= to; s += kBlock) m = std::max(m, FBlock[c][s / kBlock]);
  for (; s <= to; ++s) m = std::max(m, at[s]);
  return m;
}

void BaseWindow(int i, int n, int w, int& L, int& R) {
  if (w < i && i < n - w) {
    L = w;
    R = w;
  } else if (i <= w) {
    L = i - 1;
    R = w;
  } else {
    L = w;
    R = n - i;
  }
}

int AveragePeakHeight(const TTraceView& v) {
  Require(v.NoOfSamples() > 0);
  const int n = v.NoOfBases();
  if (n < 1) return 0;
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) {
    if (v.Letter(i) == '-') continue;
    sum += HighestHeight(v.trace[static_cast<size_t>(std::clamp(v.Peak(i), 1, v.NoOfSamples()))]);
  }
  return static_cast<int>(sum / n);
}

namespace {
float PeakHeightFromOwn(int own, int average) {
  // At or above the average the percent, rounded however, is at least 100.
  if (average > 0 && own >= average) return 100.0f;
  // PercentInt64's arithmetic, without building its failure message for every base.
  const double pct = average > 0 ? static_cast<double>(static_cast<long double>(own) * 100.0L /
                                                       static_cast<long double>(average))
                                 : PercentInt64(own, average);
  return static_cast<float>(std::min(pct, 100.0));
}

// The dome of a called A, C, G or T in its own channel X (ch 0..3), found once for both
// the background and the amplitude measure.
struct RBaseDome {
  const RTrace* X = nullptr;
  int ch = -1, S = 0, DS = 0, DE = 0;
};

// The dome of a base of channel ch (-1 for none) with its peak at S, whose margins are
// known.
RBaseDome BaseDomeOf(const RWorkTraces& w, int ch, int S, const RDomeSpan& span) {
  RBaseDome d;
  d.ch = ch;
  if (d.ch < 0) return d;
  d.X = &w.ByNo(d.ch + 1);
  d.S = S;
  d.DS = span.DS;
  d.DE = span.DE;
  return d;
}

RBaseDome BaseDome(const TTraceView& v, const RWorkTraces& w, int i) {
  RBaseDome d;
  d.ch = ChannelOfLetter(v.Letter(i));
  if (d.ch < 0) return d;
  d.X = &w.ByNo(d.ch + 1);
  d.S = PeakPosition(v, i);
  d.DS = GetDomeStart(v, d.S, *d.X);
  d.DE = GetDomeEnd(v, d.S, *d.X);
  return d;
}

// The percent of NoiseInDome from the dome's sums.
float NoisePercent(std::int64_t area, std::int64_t noise) {
  if (area == 0) return 0;
  return static_cast<float>(static_cast<double>(noise) / static_cast<double>(area) * 100);
}

float BackgroundOfNoise(float m) {
  if (m <= 0) m = 0.1f;
  const double b = 0.0059 * m * m - 1.5537 * m + 71;
  return static_cast<float>(std::min(b, 100.0));
}

// Percent of the dome's area that the highest other channel shares with it.
float NoiseInDome(const RWorkTraces& w, const RBaseDome& d) {
  if (d.ch < 0 || d.DS <= 0 || d.DE <= 0 || d.DE < d.DS) return 0;
  const std::uint16_t* all[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  static constexpr int kOthers[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const int* o = kOthers[d.ch];
  std::int64_t area = 0, noise = 0;
  const size_t size = std::min({w.A.Height.size(), w.C.Height.size(), w.G.Height.size(), w.T.Height.size()});
  DomeSums(d.X->Height.data() + d.DS, all[o[0]] + d.DS, all[o[1]] + d.DS, all[o[2]] + d.DS, d.DE - d.DS + 1,
           static_cast<int>(size) - d.DS, area, noise);
  return NoisePercent(area, noise);
}

float BackgroundOfDome(const RWorkTraces& w, const RBaseDome& d) {
  if (d.ch < 0) return 0;
  return BackgroundOfNoise(NoiseInDome(w, d));
}

// Amplitude from the heights at the peak and at the dome's margins.
float AmplitudeOfHeights(int p, int atStart, int atEnd) {
  if (p == 0) p = 1;
  const int f = std::max(atStart, atEnd);
  if (p < f) return 0;
  return static_cast<float>(static_cast<double>(p - f) * 100 / p);
}

float AmplitudeOfDome(const RBaseDome& d) {
  if (d.ch < 0) return 1.0f;
  const auto& H = d.X->Height;
  return AmplitudeOfHeights(H[static_cast<size_t>(d.S)], H[static_cast<size_t>(d.DS)], H[static_cast<size_t>(d.DE)]);
}
}  // namespace

float Noise2SignalPercent(const TTraceView& v, const RWorkTraces& w, int BasePos) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  const RBaseDome d = BaseDome(v, w, BasePos);
  return d.ch < 0 ? 0 : NoiseInDome(w, d);
}

namespace {
float PeakSpacingOf(const int* peak, int n, int i) {
  int L, R;
  BaseWindow(i, n, 3, L, R);
  int dmin = INT_MAX, dmax = 0;
  for (int j = i - L; j <= i + R - 1; ++j) {
    const int d = peak[j + 1] - peak[j];
    dmin = std::min(dmin, d);
    dmax = std::max(dmax, d);
  }
  if (dmax <= 0) dmax = 1;
  return static_cast<float>(static_cast<double>(dmin) / dmax * 100);
}

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define QV_COLUMN_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QV_COLUMN_CLONES
#define QV_COLUMN_CLONES
#endif
}  // namespace

namespace qv_columns {
// For bases 3 < i < n - 3: the smallest and the largest (1 for none above 0) distance
// between neighbouring peaks of bases i-3..i+3, and the largest own peak (at least 1) of
// bases i-1..i+1 and i-3..i+3. One straight loop for the vectorizer, cloned for AVX2.
QV_COLUMN_CLONES
void NeighbourColumns(const int* __restrict p, const int* __restrict o, int n, int* __restrict mn,
                      int* __restrict mx, int* __restrict c3, int* __restrict c7) {
  for (int i = 4; i < n - 3; ++i) {
    const int d0 = p[i - 2] - p[i - 3], d1 = p[i - 1] - p[i - 2], d2 = p[i] - p[i - 1];
    const int d3 = p[i + 1] - p[i], d4 = p[i + 2] - p[i + 1], d5 = p[i + 3] - p[i + 2];
    mn[i] = std::min(std::min(std::min(d0, d1), std::min(d2, d3)), std::min(d4, d5));
    const int top = std::max(std::max(std::max(d0, d1), std::max(d2, d3)), std::max(d4, d5));
    mx[i] = top <= 0 ? 1 : top;
    const int m3 = std::max(std::max(o[i - 1], o[i]), std::max(o[i + 1], 1));
    c3[i] = m3;
    c7[i] = std::max(std::max(std::max(o[i - 3], o[i - 2]), std::max(o[i + 2], o[i + 3])), m3);
  }
}

// The peak spacing measure of bases 3 < i < n - 3 from their neighbour columns.
QV_COLUMN_CLONES
void SpacingColumn(const int* __restrict mn, const int* __restrict mx, int n, float* __restrict sp) {
  for (int i = 4; i < n - 3; ++i) sp[i] = static_cast<float>(static_cast<double>(mn[i]) / mx[i] * 100);
}
}  // namespace qv_columns

namespace {
// What the measures read of each base, by base number (element 0 unused), taken from the
// cells once: their peaks, channels (-1 for none), N or not, own peak heights and
// AveragePeakHeight; and what depends on the neighbours alone, as whole columns: the
// peak spacing measure, and for bases with three neighbours or more on either side
// (3 < i < n - 3) the largest own peak (at least 1) of the bases i-3..i+3 and i-1..i+1.
struct RBaseColumns {
  std::vector<int> peak, own, called7, called3, lo, hi;
  std::vector<std::int8_t> channel;
  std::vector<std::uint8_t> isN;
  std::vector<float> peakSp;
  int averagePeakHeight = 0;

  void Fill(const TTraceView& v) {
    Require(v.NoOfSamples() > 0);
    const int n = v.NoOfBases();
    const size_t size = static_cast<size_t>(n) + 1;
    for (auto* c : {&peak, &own, &called7, &called3, &lo, &hi}) GrowTo(*c, size);
    GrowTo(channel, size);
    GrowTo(isN, size);
    GrowTo(peakSp, size);
    std::int64_t highest = 0;
    // Plain pointers, so that neither the columns' addresses nor the view's are read
    // again after every store.
    int *pk = peak.data(), *ow = own.data();
    std::int8_t* chs = channel.data();
    std::uint8_t* ns = isN.data();
    const RCell5* cells = v.cells.data();
    const RTracePoint* trace = v.trace.data();
    const int samples = v.NoOfSamples();
    for (int j = 1; j <= n; ++j) {
      const char l = CellLetter(cells[j]);
      const unsigned char b = static_cast<unsigned char>(l);
      // ChannelOfLetter and N or n by table.
      const int p = cells[j].Ptr2Smpl, ch = TDomeStops::ChannelOf(b);
      pk[j] = p;
      chs[j] = static_cast<std::int8_t>(ch);
      ns[j] = TDomeStops::StopsAll(b);
      // The point at the peak, clamped to the trace, read once for the own channel's
      // height and for AveragePeakHeight's sum.
      const int clamped = std::clamp(p, 1, samples);
      const RTracePoint& at = trace[clamped];
      const int height = ChannelHeightOf(at, ch & 3);
      ow[j] = ch >= 0 && clamped == p ? height : 0;
      highest += l == '-' ? 0 : HighestOf(at);
    }
    averagePeakHeight = n < 1 ? 0 : static_cast<int>(highest / n);
    FillNeighbourColumns(n);
  }

private:
  void FillNeighbourColumns(int n) {
    const int* p = peak.data();
    int *mn = lo.data(), *mx = hi.data();
    float* sp = peakSp.data();
    qv_columns::NeighbourColumns(p, own.data(), n, mn, mx, called3.data(), called7.data());
    qv_columns::SpacingColumn(mn, mx, n, sp);
    // The bases with fewer than three neighbours on a side: 1..3 and n-3..n.
    for (int i = 1; i <= std::min(3, n); ++i) sp[i] = PeakSpacingOf(p, n, i);
    for (int i = std::max(4, n - 3); i <= n; ++i) sp[i] = PeakSpacingOf(p, n, i);
  }
};

// Background and amplitude of base i from its dome record.
inline void DomeMeasuresOfRecord(const std::uint16_t* const H[4], const RDomeRecord& r, RTempQvData& m) {
  if (r.ch < 0) {
    m.Background = 0;
    m.Amplitude = 1.0f;
    return;
  }
  const std::uint16_t* h = H[r.ch];
  m.Background = BackgroundOfNoise(NoisePercent(r.area, r.noise));
  m.Amplitude = AmplitudeOfHeights(h[r.S], h[r.span.DS], h[r.span.DE]);
}

// The measures of base i that come from the columns.
inline void ColumnMeasuresOfBase(const qv_columns::RMeasureColumns& c, int i, RTempQvData& m) {
  m.PeakSp = c.PeakSp[i];
  m.UnCaR7 = c.UnCaR7[i];
  m.UnCaR3 = c.UnCaR3[i];
  m.UnCaR = c.UnCaR[i];
  m.PeakHeight = c.PeakHeight[i];
}

// Every measure of base i: those of the columns and those of its dome record.
inline void MeasuresOfBase(const qv_columns::RMeasureColumns& c, const std::uint16_t* const H[4],
                           const RDomeRecord& r, int i, RTempQvData& m) {
  ColumnMeasuresOfBase(c, i, m);
  DomeMeasuresOfRecord(H, r, m);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QV_DOME_MEASURES_WIDE 1
// A record's heights at its peak and at its dome's margins, as AmplitudeOfHeights reads
// them (a peak of 0 counts as 1); 1, 0, 0 for a record without a channel, whose measures
// are set apart.
inline void RecordHeights(const std::uint16_t* const H[4], const RDomeRecord& r, int& p, int& s, int& e) {
  if (r.ch < 0) [[unlikely]] {
    p = 1;
    s = e = 0;
    return;
  }
  const std::uint16_t* h = H[r.ch];
  p = h[r.S];
  s = h[r.span.DS];
  e = h[r.span.DE];
}

// Background and amplitude of the four bases of r[0..3], the plain routines' double
// arithmetic lane by lane, in the same order and without contraction; false (nothing
// written) when an area or a noise sum is too large for the exact conversion used.
[[gnu::target("avx2")]] inline bool MeasuresOfFour(const qv_columns::RMeasureColumns& c, const std::uint16_t* const H[4],
                                                  const RDomeRecord* r, int i, RTempQvData* m) {
  static_assert(offsetof(RDomeRecord, noise) == offsetof(RDomeRecord, area) + 8);
  auto sums = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r[k].area)); };
  const __m256i x02 = _mm256_inserti128_si256(_mm256_castsi128_si256(sums(0)), sums(2), 1);
  const __m256i x13 = _mm256_inserti128_si256(_mm256_castsi128_si256(sums(1)), sums(3), 1);
  const __m256i area = _mm256_unpacklo_epi64(x02, x13), noise = _mm256_unpackhi_epi64(x02, x13);
  // Sums of heights are never negative; below 2^52 they convert exactly as the bits of
  // 2^52 + x less 2^52.
  const __m256i over = _mm256_set1_epi64x(static_cast<std::int64_t>(~((std::uint64_t{1} << 52) - 1)));
  if (!_mm256_testz_si256(_mm256_or_si256(area, noise), over)) [[unlikely]]
    return false;
  const __m256i bits = _mm256_set1_epi64x(0x4330000000000000);
  const __m256d two52 = _mm256_set1_pd(4503599627370496.0);
  const __m256d a = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(area, bits)), two52);
  const __m256d z = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(noise, bits)), two52);
  // NoisePercent: 0 for an empty area.
  const __m256d zero = _mm256_setzero_pd();
  __m256d pct = _mm256_mul_pd(_mm256_div_pd(z, a), _mm256_set1_pd(100));
  pct = _mm256_blendv_pd(pct, zero, _mm256_cmp_pd(a, zero, _CMP_EQ_OQ));
  // BackgroundOfNoise, from the percent as a float.
  __m128 mf = _mm256_cvtpd_ps(pct);
  mf = _mm_blendv_ps(mf, _mm_set1_ps(0.1f), _mm_cmple_ps(mf, _mm_setzero_ps()));
  const __m256d md = _mm256_cvtps_pd(mf);
  const __m256d sq = _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(0.0059), md), md);
  __m256d b = _mm256_add_pd(_mm256_sub_pd(sq, _mm256_mul_pd(_mm256_set1_pd(1.5537), md)), _mm256_set1_pd(71));
  b = _mm256_min_pd(_mm256_set1_pd(100.0), b);  // std::min(b, 100.0)
  __m128 background = _mm256_cvtpd_ps(b);
  // AmplitudeOfHeights.
  int p[4], s[4], e[4];
  for (int k = 0; k < 4; ++k) RecordHeights(H, r[k], p[k], s[k], e[k]);
  const __m128i P = _mm_max_epi32(_mm_setr_epi32(p[0], p[1], p[2], p[3]), _mm_set1_epi32(1));
  const __m128i F = _mm_max_epi32(_mm_setr_epi32(s[0], s[1], s[2], s[3]), _mm_setr_epi32(e[0], e[1], e[2], e[3]));
  const __m256d q = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(P, F)), _mm256_set1_pd(100)),
                                  _mm256_cvtepi32_pd(P));
  __m128 amplitude = _mm_blendv_ps(_mm256_cvtpd_ps(q), _mm_setzero_ps(), _mm_castsi128_ps(_mm_cmpgt_epi32(F, P)));
  // Records without a channel.
  const __m128 none = _mm_castsi128_ps(
      _mm_cmpgt_epi32(_mm_setzero_si128(), _mm_setr_epi32(r[0].ch, r[1].ch, r[2].ch, r[3].ch)));
  background = _mm_blendv_ps(background, _mm_setzero_ps(), none);
  amplitude = _mm_blendv_ps(amplitude, _mm_set1_ps(1.0f), none);
  // The four bases' measures as rows: PeakSp, UnCaR, UnCaR7, UnCaR3 from the first
  // four fields on, PeakHeight, Background, Amplitude from the fifth.
  __m128 sp = _mm_loadu_ps(c.PeakSp + i), un = _mm_loadu_ps(c.UnCaR + i);
  __m128 u7 = _mm_loadu_ps(c.UnCaR7 + i), u3 = _mm_loadu_ps(c.UnCaR3 + i);
  __m128 ph = _mm_loadu_ps(c.PeakHeight + i), rest = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(sp, un, u7, u3);
  _MM_TRANSPOSE4_PS(ph, background, amplitude, rest);
  const __m128 head[4] = {sp, un, u7, u3}, tail[4] = {ph, background, amplitude, rest};
  static_assert(sizeof(RTempQvData) == 28 && offsetof(RTempQvData, UnCaR) == 4 &&
                offsetof(RTempQvData, UnCaR7) == 8 && offsetof(RTempQvData, UnCaR3) == 12 &&
                offsetof(RTempQvData, PeakHeight) == 16 && offsetof(RTempQvData, Background) == 20 &&
                offsetof(RTempQvData, Amplitude) == 24);
  for (int k = 0; k < 4; ++k) {
    _mm_storeu_ps(&m[k].PeakSp, head[k]);
    _mm_storel_pi(reinterpret_cast<__m64*>(&m[k].PeakHeight), tail[k]);
    _mm_store_ss(&m[k].Amplitude, _mm_movehl_ps(tail[k], tail[k]));
  }
  return true;
}

[[gnu::target("avx2")]] void MeasuresWide(const qv_columns::RMeasureColumns& c, const std::uint16_t* const H[4],
                                          const RDomeRecord* records, int n, RTempQvData* d) {
  int i = 1;
  for (; i + 3 <= n; i += 4)
    if (!MeasuresOfFour(c, H, records + i, i, d + i)) [[unlikely]]
      for (int k = i; k < i + 4; ++k) MeasuresOfBase(c, H, records[k], k, d[k]);
  for (; i <= n; ++i) MeasuresOfBase(c, H, records[i], i, d[i]);
}
#endif

// The largest uncalled heights of the UnCaR windows of base i (0 for none), by base
// number; the largest own peaks of the windows are the neighbour columns' called7 and
// called3, filled in here for the bases near the ends.
struct RUnCaRColumns {
  std::vector<int> u7, u3;

  void Size(int n) {
    for (auto* c : {&u7, &u3}) GrowTo(*c, static_cast<size_t>(n) + 1);
  }
};

// Both windows of every base from the window maxima taken once per sample.
void UnCaRByWindows(RBaseColumns& b, const TUncalledWindows& u, int n, RUnCaRColumns& out) {
  int *u7 = out.u7.data(), *u3 = out.u3.data(), *c7 = b.called7.data(), *c3 = b.called3.data();
  const int *peak = b.peak.data(), *own = b.own.data();
  u.InteriorMaxima(peak, b.channel.data(), n, u7, u3);
  auto edge = [&](int i) {
    const int c = b.channel[static_cast<size_t>(i)];
    int L7, R7, L3, R3;
    BaseWindow(i, n, 3, L7, R7);
    BaseWindow(i, n, 1, L3, R3);
    u7[i] = c < 0 ? 0 : u.WindowMax(peak, c, i, L7, R7);
    c7[i] = CalledPeakMax(own, i, L7, R7);
    u3[i] = c < 0 ? 0 : u.WindowMax(peak, c, i, L3, R3);
    c3[i] = CalledPeakMax(own, i, L3, R3);
  };
  for (int i = 1; i <= std::min(3, n); ++i) edge(i);
  for (int i = std::max(4, n - 3); i <= n; ++i) edge(i);
}

// The same through the uncalled heights, window by window.
void UnCaRByRanges(const TTraceView& v, RBaseColumns& b, const TUncalledHeights& u, RUnCaRColumns& out) {
  const int n = v.NoOfBases();
  for (int i = 1; i <= n; ++i) {
    int L7, R7, L3, R3;
    BaseWindow(i, n, 3, L7, R7);
    BaseWindow(i, n, 1, L3, R3);
    const size_t k = static_cast<size_t>(i);
    out.u7[k] = UncalledPeakMax(v, u, i, L7, R7);
    b.called7[k] = CalledPeakMax(b.own.data(), i, L7, R7);
    out.u3[k] = UncalledPeakMax(v, u, i, L3, R3);
    b.called3[k] = CalledPeakMax(b.own.data(), i, L3, R3);
  }
}
}  // namespace

namespace qv_columns {
void MeasuresOfBases(const RMeasureColumns& c, const std::uint16_t* const H[4], const RDomeRecord* records, int n,
                     RTempQvData* d, bool wide) {
#if defined(QV_DOME_MEASURES_WIDE)
  if (wide) return MeasuresWide(c, H, records, n, d);
#else
  (void)wide;
#endif
  for (int i = 1; i <= n; ++i) MeasuresOfBase(c, H, records[i], i, d[i]);
}

// The float measures that come from whole columns, for bases 1..n: UnCaR7, UnCaR3 and
// UnCaR (0 for an N; an uncalled maximum of 0 counts as 1), and with average > 0 the
// peak height measure. Straight loops for
// the vectorizer, cloned for AVX2; each value is the same double arithmetic as the
// per-base routines.
QV_COLUMN_CLONES
void UnCaRColumn(const int* __restrict u7, const int* __restrict c7, const int* __restrict u3,
                 const int* __restrict c3, const std::uint8_t* __restrict isN, int n, float* __restrict r7,
                 float* __restrict r3, float* __restrict r) {
  for (int i = 1; i <= n; ++i) {
    const float a = static_cast<float>(100 - static_cast<double>(std::max(u7[i], 1)) / c7[i] * 100);
    const float b = static_cast<float>(100 - static_cast<double>(std::max(u3[i], 1)) / c3[i] * 100);
    const float a0 = isN[i] ? 0.0f : a, b0 = isN[i] ? 0.0f : b;
    const float m = static_cast<float>((static_cast<double>(a0) + b0) / 2);
    r7[i] = a0;
    r3[i] = b0;
    r[i] = 100.0f < m ? 100.0f : m;
  }
}

// For own heights of 0..65535 and an average of 1..65535 the quotient in double gives the
// same float as PercentInt64's long double (checked over every pair).
QV_COLUMN_CLONES
void PeakHeightColumn(const int* __restrict own, int n, int average, float* __restrict out) {
  for (int i = 1; i <= n; ++i) {
    // At or above the average the quotient is at least 100, so the limit alone gives 100.
    const double pct = static_cast<double>(own[i]) * 100.0 / static_cast<double>(average);
    out[i] = static_cast<float>(std::min(pct, 100.0));
  }
}
}  // namespace qv_columns

void ComputeQvData(const TTraceView& v, const RWorkTraces& w, TQvData& d) {
  thread_local TDomeRecords records;
  records.Forget();
  ComputeQvData(v, w, d, records);
  if (records.Size() > (1u << 16)) records = TDomeRecords();
}

void ComputeQvData(const TTraceView& v, const RWorkTraces& w, TQvData& d, TDomeRecords& records) {
  const int n = v.NoOfBases();
  d.resize(static_cast<size_t>(n) + 1);
  d[0] = {};
  // Kept per thread so a folder of traces reuses the tables' memory.
  thread_local RBaseColumns columns;
  thread_local TUncalledHeights uncalled;
  thread_local TUncalledWindows windows;
  thread_local std::vector<RDomeSpan> domes;
  thread_local RUnCaRColumns uncar;
  thread_local std::vector<float> measures[4];
  columns.Fill(v);
  uncar.Size(n);
  const bool inOrder = PeaksInOrder(v);
  // The windows need peaks in order, and 7 bases so that every window lies within 1..n.
  if (inOrder && n >= 7) {
    windows.Assign(v, w);
    UnCaRByWindows(columns, windows, n, uncar);
  } else {
    uncalled.Assign(w);
    UnCaRByRanges(v, columns, uncalled, uncar);
  }
  for (auto& m : measures) GrowTo(m, static_cast<size_t>(n) + 1);
  float *r7 = measures[0].data(), *r3 = measures[1].data(), *r = measures[2].data(), *ph = measures[3].data();
  qv_columns::UnCaRColumn(uncar.u7.data(), columns.called7.data(), uncar.u3.data(), columns.called3.data(),
                          columns.isN.data(), n, r7, r3, r);
  const int average = columns.averagePeakHeight;
  if (average > 0) {
    qv_columns::PeakHeightColumn(columns.own.data(), n, average, ph);
  } else {
    for (int i = 1; i <= n; ++i) ph[i] = PeakHeightFromOwn(columns.own[static_cast<size_t>(i)], average);
  }
  const qv_columns::RMeasureColumns c{columns.peakSp.data(), r, r7, r3, ph};
  if (DomeRecordsApply(v, w, inOrder)) {
    BaseDomeRecords(v, w, records);
    const std::uint16_t* H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
    qv_columns::MeasuresOfBases(c, H, &records[0], n, d.data(), CpuHasAvx2());
  } else {
    for (int i = 1; i <= n; ++i) ColumnMeasuresOfBase(c, i, d[static_cast<size_t>(i)]);
    BaseDomeSpans(v, w, domes);
    for (int i = 1; i <= n; ++i) {
      const RBaseDome dome = BaseDomeOf(w, columns.channel[static_cast<size_t>(i)],
                                        columns.peak[static_cast<size_t>(i)], domes[static_cast<size_t>(i)]);
      d[static_cast<size_t>(i)].Background = BackgroundOfDome(w, dome);
      d[static_cast<size_t>(i)].Amplitude = AmplitudeOfDome(dome);
    }
  }
  if (w.A.Height.size() > (1u << 20)) {
    columns = RBaseColumns();
    uncar = RUnCaRColumns();
    for (auto& m : measures) std::vector<float>().swap(m);
    uncalled = TUncalledHeights();
    windows = TUncalledWindows();
    std::vector<RDomeSpan>().swap(domes);
  }
}

void SetCombinedQvs(const RTempQvData* d, RCell5* cells, int n) {
  int i = 1;
#if defined(__SSE2__)
  static_assert(sizeof(RTempQvData) == 28 && offsetof(RTempQvData, UnCaR) == 4 &&
                offsetof(RTempQvData, UnCaR3) == 12 && offsetof(RTempQvData, PeakHeight) == 16 &&
                offsetof(RTempQvData, Background) == 20 && offsetof(RTempQvData, Amplitude) == 24);
  const __m128 zero = _mm_setzero_ps(), hundred = _mm_set1_ps(100.0f);
  const __m128d half = _mm_set1_pd(0.5);
  for (; i + 3 <= n; i += 4) {
    // Four fields from PeakSp and four from UnCaR3 of each base, turned into one vector
    // a measure.
    const RTempQvData* m = d + i;
    const __m128 a0 = _mm_loadu_ps(&m[0].PeakSp), a1 = _mm_loadu_ps(&m[1].PeakSp);
    const __m128 a2 = _mm_loadu_ps(&m[2].PeakSp), a3 = _mm_loadu_ps(&m[3].PeakSp);
    const __m128 b0 = _mm_loadu_ps(&m[0].UnCaR3), b1 = _mm_loadu_ps(&m[1].UnCaR3);
    const __m128 b2 = _mm_loadu_ps(&m[2].UnCaR3), b3 = _mm_loadu_ps(&m[3].UnCaR3);
    const __m128 s01 = _mm_unpacklo_ps(a0, a1), s23 = _mm_unpacklo_ps(a2, a3);  // PeakSp, UnCaR
    const __m128 sp = _mm_movelh_ps(s01, s23), un = _mm_movehl_ps(s23, s01);
    const __m128 h01 = _mm_unpacklo_ps(b0, b1), h23 = _mm_unpacklo_ps(b2, b3);  // UnCaR3, PeakHeight
    const __m128 ph = _mm_movehl_ps(h23, h01);
    const __m128 g01 = _mm_unpackhi_ps(b0, b1), g23 = _mm_unpackhi_ps(b2, b3);  // Background, Amplitude
    const __m128 bg = _mm_movelh_ps(g01, g23), am = _mm_movehl_ps(g23, g01);
    // CombinedMeasure: minps(x, m) is x < m ? x : m.
    __m128 q = _mm_min_ps(bg, ph);
    q = _mm_min_ps(am, q);
    q = _mm_min_ps(sp, q);
    q = _mm_min_ps(un, q);
    // QvOfMeasure.
    const __m128 c = _mm_min_ps(_mm_max_ps(q, zero), hundred);
    const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(c), half));
    const __m128i hi = _mm_cvttpd_epi32(_mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), half));
    alignas(16) int qv[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(qv), _mm_unpacklo_epi64(lo, hi));
    for (int k = 0; k < 4; ++k) {
      RCell5& cell = cells[i + k];
      cell.QV = static_cast<std::uint8_t>(IsN(CellLetter(cell)) ? 0 : qv[k]);  // QvOfBase
    }
  }
#endif
  for (; i <= n; ++i) cells[i].QV = static_cast<std::uint8_t>(QvOfBase(CombinedMeasure(d[i]), CellLetter(cells[i])));
}

TQvData ComputeQvData(const TTraceView& v, const RWorkTraces& w) {
  TQvData d;
  ComputeQvData(v, w, d);
  return d;
}
