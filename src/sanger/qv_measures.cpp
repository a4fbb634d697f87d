#include "sanger/qv_measures.h"

#include <algorithm>
#include <climits>

#include "kestro/numeric_helpers.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"

namespace {
bool IsN(char c) { return c == 'N' || c == 'n'; }

// Height of the base's own channel at its peak; 0 for another letter or no peak.
int OwnPeakHeight(const TTraceView& v, int j) {
  const int ch = ChannelOfLetter(v.Letter(j));
  const int p = v.Peak(j);
  if (ch < 0 || p < 1 || p > v.NoOfSamples()) return 0;
  return ChannelHeight(v.trace[p], ch);
}

int CalledPeakMax(const TTraceView& v, int i, int L, int R) {
  int best = 1;
  for (int j = i - L; j <= i + R; ++j) best = std::max(best, OwnPeakHeight(v, j));
  return best;
}

// Largest height of another channel that stays at or below the base's own channel.
int UncalledPeakMax(const TTraceView& v, int i, int L, int R) {
  const int own = ChannelOfLetter(v.Letter(i));
  const int from = std::max(v.Peak(i - L) + 2, 1);
  const int to = std::min(v.Peak(i + R) - 2, v.NoOfSamples());
  int best = 0;
  if (own >= 0) {  // with no own channel only heights of 0 would count
    for (int s = from; s <= to; ++s) {
      const RSample& r = v.trace[s];
      const int limit = ChannelHeight(r, own);
      for (int ch = 0; ch < 4; ++ch) {
        const int h = ChannelHeight(r, ch);
        if (ch != own && h <= limit && h > best) best = h;
      }
    }
  }
  return best == 0 ? 1 : best;
}

int PeakPosition(const TTraceView& v, int i) {
  const int S = v.Peak(i);
  Require(S >= 1 && S <= v.NoOfSamples());
  return S;
}
}  // namespace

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

float PeakSpacingMeasure(const TTraceView& v, int i) {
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

float UnCaRMeasure(const TTraceView& v, int i, int w) {
  if (IsN(v.Letter(i))) return 0;
  int L, R;
  BaseWindow(i, v.NoOfBases(), w, L, R);
  const int called = CalledPeakMax(v, i, L, R);
  const int uncalled = UncalledPeakMax(v, i, L, R);
  return static_cast<float>(100 - static_cast<double>(uncalled) / called * 100);
}

int AveragePeakHeight(const TTraceView& v) {
  Require(v.NoOfSamples() > 0);
  const int n = v.NoOfBases();
  if (n < 1) return 0;
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) {
    if (v.Letter(i) == '-') continue;
    const int s = std::clamp(v.Peak(i), 1, v.NoOfSamples());
    sum += HighestHeight(v.trace[s]);
  }
  return static_cast<int>(sum / n);
}

float PeakHeightMeasure(const TTraceView& v, int i, int average) {
  const double pct = PercentInt64(OwnPeakHeight(v, i), average);
  return static_cast<float>(std::min(pct, 100.0));
}

float Noise2SignalPercent(const TTraceView& v, const RWorkTraces& w, int BasePos) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  const int ch = ChannelOfLetter(v.Letter(BasePos));
  if (ch < 0) return 0;
  const RTrace& X = w.ByNo(ch + 1);
  int DS, DE;
  const std::int64_t a = DomeArea(v, PeakPosition(v, BasePos), X, DE, DS);
  if (a == 0) return 0;
  std::int64_t noise = 0;
  for (int s = DS; s <= DE; ++s) {
    const RSample& r = v.trace[s];
    int other = 0;
    for (int c = 0; c < 4; ++c)
      if (c != ch) other = std::max<int>(other, ChannelHeight(r, c));
    noise += std::min<int>(X.Height[s], other);
  }
  return static_cast<float>(static_cast<double>(noise) / static_cast<double>(a) * 100);
}

float BackgroundMeasure(const TTraceView& v, const RWorkTraces& w, int i) {
  if (ChannelOfLetter(v.Letter(i)) < 0) return 0;
  float m = Noise2SignalPercent(v, w, i);
  if (m <= 0) m = 0.1f;
  const double b = 0.0059 * m * m - 1.5537 * m + 71;
  return static_cast<float>(std::min(b, 100.0));
}

float AmplitudeMeasure(const TTraceView& v, const RWorkTraces& w, int i) {
  const int ch = ChannelOfLetter(v.Letter(i));
  if (ch < 0) return 1.0f;
  const RTrace& X = w.ByNo(ch + 1);
  const int S = PeakPosition(v, i);
  int p = X.Height[S];
  if (p == 0) p = 1;
  const int DS = GetDomeStart(v, S, X), DE = GetDomeEnd(v, S, X);
  const int f = std::max(X.Height[DS], X.Height[DE]);
  if (p < f) return 0;
  return static_cast<float>(static_cast<double>(p - f) * 100 / p);
}

TQvData ComputeQvData(const TTraceView& v, const RWorkTraces& w) {
  const int n = v.NoOfBases();
  TQvData d(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) d[i].PeakSp = PeakSpacingMeasure(v, i);
  for (int i = 1; i <= n; ++i) {
    d[i].UnCaR7 = UnCaRMeasure(v, i, 3);
    d[i].UnCaR3 = UnCaRMeasure(v, i, 1);
    d[i].UnCaR = std::min(static_cast<float>((static_cast<double>(d[i].UnCaR7) + d[i].UnCaR3) / 2), 100.0f);
  }
  const int average = AveragePeakHeight(v);
  for (int i = 1; i <= n; ++i) d[i].PeakHeight = PeakHeightMeasure(v, i, average);
  for (int i = 1; i <= n; ++i) d[i].Background = BackgroundMeasure(v, w, i);
  for (int i = 1; i <= n; ++i) d[i].Amplitude = AmplitudeMeasure(v, w, i);
  return d;
}

int QvFromMeasures(const RTempQvData& d, char letter, const RQvChoice& choice) {
  if (IsN(letter)) return 0;
  float q = -777.0f;
  if (choice.PeakSp) q = d.PeakSp;
  else if (choice.UnCaR) q = d.UnCaR;
  else if (choice.PeakHeight) q = d.PeakHeight;
  else if (choice.Background) q = d.Background;
  else if (choice.Amplitude) q = d.Amplitude;
  else if (choice.Combined)
    q = std::min({d.PeakHeight, d.Background, d.Amplitude, d.PeakSp, d.UnCaR});
  q = std::clamp(q, 0.0f, 100.0f);
  return RoundHalfUp(q);
}
