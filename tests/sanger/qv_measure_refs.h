// Checks shared by the QV agreement tests: float results equal bit for bit, and the
// per-sample measures of one base equal plain per-base references of each measure.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "kestro/numeric_helpers.h"
#include "sanger/dome.h"
#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Smallest over largest spacing of the peaks in the window of half-width 3, in percent.
inline float PeakSpacingMeasure(const TTraceView& v, int i) {
  int L, R;
  BaseWindow(i, v.NoOfBases(), 3, L, R);
  int dmin = INT_MAX, dmax = 0;
  for (int j = i - L; j <= i + R - 1; ++j) {
    const int d = v.Peak(j + 1) - v.Peak(j);
    dmin = std::min(dmin, d);
    dmax = std::max(dmax, d);
  }
  if (dmax <= 0) dmax = 1;
  return static_cast<float>(static_cast<double>(dmin) / dmax * 100);
}

// Height of the base's own channel at its peak; 0 for another letter or no peak.
inline int OwnPeakHeightOf(const TTraceView& v, int j) {
  const int ch = ChannelOfLetter(v.Letter(j));
  const int p = v.Peak(j);
  if (ch < 0 || p < 1 || p > v.NoOfSamples()) return 0;
  return ChannelHeight(v.trace[static_cast<size_t>(p)], ch);
}

// 100 - uncalled / called x 100 over the window of half-width w.
inline float UnCaRMeasure(const TTraceView& v, const TUncalledHeights& u, int i, int w) {
  const char letter = v.Letter(i);
  if (letter == 'N' || letter == 'n') return 0;
  int L, R;
  BaseWindow(i, v.NoOfBases(), w, L, R);
  int called = 1;
  for (int j = i - L; j <= i + R; ++j) called = std::max(called, OwnPeakHeightOf(v, j));
  const int own = ChannelOfLetter(letter);
  int uncalled =
      own < 0 ? 0 : u.RangeMax(own, std::max(v.Peak(i - L) + 2, 1), std::min(v.Peak(i + R) - 2, v.NoOfSamples()));
  if (uncalled == 0) uncalled = 1;
  return static_cast<float>(100 - static_cast<double>(uncalled) / called * 100);
}

// The own peak's height in percent of the average, at most 100.
inline float PeakHeightMeasure(const TTraceView& v, int i, int average) {
  return static_cast<float>(std::min(PercentInt64(OwnPeakHeightOf(v, i), average), 100.0));
}

inline float BackgroundMeasure(const TTraceView& v, const RWorkTraces& w, int i) {
  if (ChannelOfLetter(v.Letter(i)) < 0) return 0;
  float m = Noise2SignalPercent(v, w, i);
  if (m <= 0) m = 0.1f;
  return static_cast<float>(std::min(0.0059 * m * m - 1.5537 * m + 71, 100.0));
}

// How far the peak rises above the higher of its dome's margins, in percent of the peak.
inline float AmplitudeMeasure(const TTraceView& v, const RWorkTraces& w, int i) {
  const int ch = ChannelOfLetter(v.Letter(i));
  if (ch < 0) return 1.0f;
  const RTrace& X = w.ByNo(ch + 1);
  const int S = v.Peak(i);
  const auto& H = X.Height;
  int p = H[static_cast<size_t>(S)];
  const int f = std::max(H[static_cast<size_t>(GetDomeStart(v, S, X))], H[static_cast<size_t>(GetDomeEnd(v, S, X))]);
  if (p == 0) p = 1;
  if (p < f) return 0;
  return static_cast<float>(static_cast<double>(p - f) * 100 / p);
}

inline void ExpectMeasuresOfBase(const TQvData& d, const TTraceView& v, const RWorkTraces& w,
                                 const TUncalledHeights& u, int average, int i) {
  EXPECT_TRUE(SameBits(d[i].PeakSp, PeakSpacingMeasure(v, i)));
  EXPECT_TRUE(SameBits(d[i].UnCaR7, UnCaRMeasure(v, u, i, 3)));
  EXPECT_TRUE(SameBits(d[i].UnCaR3, UnCaRMeasure(v, u, i, 1)));
  EXPECT_TRUE(SameBits(d[i].PeakHeight, PeakHeightMeasure(v, i, average)));
  EXPECT_TRUE(SameBits(d[i].Background, BackgroundMeasure(v, w, i)));
  EXPECT_TRUE(SameBits(d[i].Amplitude, AmplitudeMeasure(v, w, i)));
}
