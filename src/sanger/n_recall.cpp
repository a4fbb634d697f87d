#include "sanger/n_recall.h"

#include <algorithm>
#include <cstdint>

#include "sanger/base_domes.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"

namespace {
void RequireN(const TTraceView& v, const RWorkTraces& w, int BasePos) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  Require(v.Letter(BasePos) == 'N' || v.Letter(BasePos) == 'n');
  Require(w.Filled());
}

// The choice among the four channels' domes, dome(c, DS, DE) giving channel c's (0..3).
template <class DomeOf>
char BestDome(const RWorkTraces& w, char own, double smallDomeArea, DomeOf dome, int& DomeStart, int& DomeEnd) {
  const RTrace* all[4] = {&w.A, &w.C, &w.G, &w.T};
  char result = own;
  std::int64_t best = 0;
  const bool wide = WideDomeSums();
  for (int c = 0; c < 4; ++c) {
    const RTrace& X = *all[c];
    int DS, DE;
    dome(c, DS, DE);
    std::int64_t a;
    int top;
    DomeAreaAndTop(X.Height.data(), static_cast<int>(X.Height.size()), DS, DE, a, top, wide);
    if (static_cast<double>(a) <= smallDomeArea) continue;
    // In 32 bits where the area allows: the same quotient at a fraction of the cost.
    const std::int64_t mean = DE <= DS ? 0
                              : a <= UINT32_MAX ? static_cast<std::uint32_t>(a) / static_cast<std::uint32_t>(DE - DS)
                                                : a / (DE - DS);
    const std::int64_t score = (mean + top + a) / 3;
    if (score > best) {
      best = score;
      result = X.Color;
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
  auto dome = [&](int c, int& DS, int& DE) {
    DS = GetDomeStart(v, S, w.ByNo(c + 1));
    DE = GetDomeEnd(v, S, w.ByNo(c + 1));
  };
  return BestDome(w, v.Letter(BasePos), smallDomeArea, dome, DomeStart, DomeEnd);
}

char BestTraceBetweenStops(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                           const int prev[4], const int next[4], int& DomeStart, int& DomeEnd) {
  RequireN(v, w, BasePos);
  const int S = v.Peak(BasePos);
  Require(S >= 1 && S <= v.NoOfSamples());
  auto dome = [&](int c, int& DS, int& DE) {
    const RDomeSpan d = DomeBetweenStops(w, c, S, prev[c], next[c]);
    DS = d.DS;
    DE = d.DE;
  };
  return BestDome(w, v.Letter(BasePos), smallDomeArea, dome, DomeStart, DomeEnd);
}
