/*
 * Picks the channel that best explains a base called N. Both entry points check the same
 * preconditions, gather the span, area and top of each channel's dome and leave the choice to
 * ChooseDome. They differ in how the domes are bounded: BestTraceForBase searches outward from the
 * peak, while BestTraceBetweenStops relies on stopping peaks its caller supplies.
 */
#include "sanger/n_recall.h"

#include <algorithm>
#include <cstdint>

#include "sanger/base_domes.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"

namespace {
void RequireN(const TTraceView& v, const RWorkTraces& w, int BasePos) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  // The base must still read N, so call this before writing the new letter.
  Require(v.Letter(BasePos) == 'N' || v.Letter(BasePos) == 'n');
  Require(w.Filled());
}

// The choice among the four channels' domes (span, area and top of channel c = 0..3).
char ChooseDome(const RWorkTraces& w, char own, double smallDomeArea, const RDomeSpan span[4],
                const std::int64_t area[4], const int top[4], int& DomeStart, int& DomeEnd) {
  const RTrace* all[4] = {&w.A, &w.C, &w.G, &w.T};
  char result = own;
  std::int64_t best = 0;
  for (int c = 0; c < 4; ++c) {
    const int DS = span[c].DS, DE = span[c].DE;
    const std::int64_t a = area[c];
    // A dome exactly as large as the limit is skipped too.
    if (static_cast<double>(a) <= smallDomeArea) continue;
    // In 32 bits where the area allows: the same quotient at a fraction of the cost.
    const std::int64_t mean = DE <= DS ? 0
                              : a <= UINT32_MAX ? static_cast<std::uint32_t>(a) / static_cast<std::uint32_t>(DE - DS)
                                                : a / (DE - DS);
    // An area of 900 over 10..40 with a top of 50 has a mean of 30 and scores 980 / 3 = 326, so
    // the area usually outweighs the rest.
    const std::int64_t score = (mean + top[c] + a) / 3;
    if (score > best) {
      best = score;
      result = all[c]->Color;
      DomeStart = DS;
      DomeEnd = DE;
    }
  }
  return result;
}
}  // namespace

char BestTraceForBase(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                      int& DomeStart, int& DomeEnd) {
  RequireN(v, w, BasePos);
  const int S = v.Peak(BasePos);
  RDomeSpan span[4];
  std::int64_t area[4];
  int top[4];
  const bool wide = WideDomeSums();
  for (int c = 0; c < 4; ++c) {
    // ByNo counts from 1, and its order must match the A, C, G, T table in ChooseDome.
    const RTrace& X = w.ByNo(c + 1);
    span[c] = {GetDomeStart(v, S, X), GetDomeEnd(v, S, X)};
    DomeAreaAndTop(X.Height.data(), static_cast<int>(X.Height.size()), span[c].DS, span[c].DE, area[c], top[c], wide);
  }
  return ChooseDome(w, v.Letter(BasePos), smallDomeArea, span, area, top, DomeStart, DomeEnd);
}

char BestTraceBetweenStops(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                           const int prev[4], const int next[4], int& DomeStart, int& DomeEnd) {
  RequireN(v, w, BasePos);
  const int S = v.Peak(BasePos);
  Require(S >= 1 && S <= v.NoOfSamples());
  RDomeSpan span[4];
  std::int64_t area[4];
  int top[4];
  FourDomesBetweenStops(w, S, prev, next, span, area, top);
  return ChooseDome(w, v.Letter(BasePos), smallDomeArea, span, area, top, DomeStart, DomeEnd);
}
