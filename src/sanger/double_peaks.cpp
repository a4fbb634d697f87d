/*
 * Searches under one called base for the largest dome of another channel that passes the area and
 * overlap limits. FindSecondaryPeak measures the called dome, scans the other three channels for
 * local maxima on both sides of the called peak, and weighs each candidate dome against the
 * percentages in REngSNP. The called base needs a neighbour on each side, since PeakDistance
 * refuses an index outside 1..NoOfBases.
 */
#include "sanger/double_peaks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kestro/numeric_helpers.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"

// 2.5 has the even floor 2 and stays 2, 3.5 goes from 3 to 4, and -2.5 goes from its floor -3 to
// -2.
std::int64_t RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double diff = x - f;
  double r = f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r += 1;
  return static_cast<std::int64_t>(r);
}

int PeakDistance(const TTraceView& v, int A, int B) {
  if (A < 1) FailInvariant(std::to_string(A));
  Require(A < B && B <= v.NoOfBases());
  return v.Peak(B) - v.Peak(A);
}

namespace {
// One side may be level but not both: in 5, 9, 9, 5 both nines pass, while the inside of a longer
// flat top does not.
bool IsPeak(const XTrace& H, int j) {
  return (H[j - 1] <= H[j] && H[j] > H[j + 1]) || (H[j - 1] < H[j] && H[j] >= H[j + 1]);
}

// The part of the second dome SS..SE that lies under the main dome MS..ME.
std::int64_t DomeOverlap(int MS, int ME, int SS, int SE, const RTrace& M, const RTrace& X) {
  if (SS > MS && SE < ME) return TraceOverlap(SS, SE, M, X);
  if (SE > MS && SE <= ME) return TraceOverlap(MS, SE, M, X);
  if (SS < ME && SS >= MS) return TraceOverlap(SS, ME, M, X);
  // Reached when the second dome covers the whole main one: main 100..120 under 90..130 sums
  // 100..120. Domes apart from each other fall through to 0.
  if (SS <= MS && SE >= ME) return TraceOverlap(MS, ME, M, X);
  return 0;
}
}  // namespace

RSecondPeak FindSecondaryPeak(const TTraceView& v, const RWorkTraces& w, int Index, const REngSNP& e,
                              double smallDomeArea) {
  Require(Index >= 1 && Index <= v.NoOfBases());
  const char L = UpCaseAscii(v.Letter(Index));
  const int own = ChannelNo(L);
  Require(own >= 0);
  RSecondPeak result;
  const RTrace& M = w.ByBase(L);
  const int P = v.Peak(Index);
  const int MS = DomeStartOnPlateau(v, P, M), ME = DomeEndOnPlateau(v, P, M);
  std::int64_t mainArea = 0;
  // Unusable margins leave mainArea at 0, which the test below turns away for any smallDomeArea
  // from 0 up, before the area is used as a divisor.
  if (MS > 0 && ME > 0) {
    Require(ME >= MS);
    for (int s = MS; s <= ME; ++s) mainArea += M.Height[s];
  }
  if (static_cast<double>(mainArea) <= smallDomeArea) return result;

  // With peaks at 100, 112 and 122 and a ScanDistance of 50, lo is 112 - 6 = 106 and hi is 112 + 5
  // = 117, so positions 107..116 are scanned.
  const std::int64_t left = static_cast<std::int64_t>(PeakDistance(v, Index - 1, Index)) * e.ScanDistance;
  const std::int64_t right = static_cast<std::int64_t>(PeakDistance(v, Index, Index + 1)) * e.ScanDistance;
  const std::int64_t lo = P - RoundHalfEven(static_cast<double>(left) / 100);
  const std::int64_t hi = P + RoundHalfEven(static_cast<double>(right) / 100);
  const int from = static_cast<int>(std::max<std::int64_t>(lo + 1, 1));
  // Stops one short of the last sample because IsPeak also reads j + 1.
  const int to = static_cast<int>(std::min<std::int64_t>(hi - 1, v.NoOfSamples() - 1));

  std::int64_t best = 0;
  for (int no = 1; no <= 4; ++no) {
    // own counts channels from 0, no from 1.
    if (no == own + 1) continue;
    const RTrace& X = w.ByNo(no);
    for (int j = from; j <= to; ++j) {
      if (!IsPeak(X.Height, j)) continue;
      int SS, SE;
      const std::int64_t secArea = DomeArea(v, j, X, SE, SS);
      if (secArea == 0) continue;  // no dome found: nothing to compare
      const std::int64_t overlap = DomeOverlap(MS, ME, SS, SE, M, X);
      const float overlapPct = static_cast<float>(static_cast<double>(overlap) * 100 / static_cast<double>(secArea));
      const float areaPct = static_cast<float>(static_cast<double>(secArea) / static_cast<double>(mainArea) * 100);
      // The unrounded percentages are compared, so 49.6 fails a limit of 50 although it would be
      // reported as 50. Of equal areas the first one found stays.
      if (secArea > best && overlapPct >= e.OverlapArea && areaPct >= e.AreaRatio) {
        best = secArea;
        result.Found = true;
        result.Other = X.Color;
        result.AreaRatio = ClampToByte(RoundHalfUp(areaPct));
        result.Overlap = ClampToByte(RoundHalfUp(overlapPct));
      }
    }
  }
  return result;
}
