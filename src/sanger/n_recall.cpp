#include "sanger/n_recall.h"

#include <algorithm>

#include "sanger/base_domes.h"
#include "sanger/dome.h"
#include "sanger/invariant.h"

namespace {
void RequireN(const TTraceView& v, const RWorkTraces& w, int BasePos) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  Require(v.Letter(BasePos) == 'N' || v.Letter(BasePos) == 'n');
  Require(w.Filled());
}

// The choice among the four channels' domes, dome(no, DS, DE) giving channel no's (1..4).
template <class DomeOf>
char BestDome(const RWorkTraces& w, char own, double smallDomeArea, DomeOf dome, int& DomeStart, int& DomeEnd) {
  char result = own;
  std::int64_t best = 0;
  for (int no = 1; no <= 4; ++no) {
    const RTrace& X = w.ByNo(no);
    int DS, DE;
    dome(no, DS, DE);
    // DomeArea, DomeAverageHeight and DomeMaxHeight from one pass over the dome.
    std::int64_t a = 0;
    int top = 0;
    if (DS > 0 && DE >= DS)
      for (int s = DS; s <= DE; ++s) {
        a += X.Height[s];
        top = std::max<int>(top, X.Height[s]);
      }
    if (static_cast<double>(a) <= smallDomeArea) continue;
    const std::int64_t mean = DE > DS ? a / (DE - DS) : 0;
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
  auto dome = [&](int no, int& DS, int& DE) {
    DS = GetDomeStart(v, S, w.ByNo(no));
    DE = GetDomeEnd(v, S, w.ByNo(no));
  };
  return BestDome(w, v.Letter(BasePos), smallDomeArea, dome, DomeStart, DomeEnd);
}

char BestTraceBetweenStops(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                           const int prev[4], const int next[4], int& DomeStart, int& DomeEnd) {
  RequireN(v, w, BasePos);
  const int S = v.Peak(BasePos);
  Require(S >= 1 && S <= v.NoOfSamples());
  auto dome = [&](int no, int& DS, int& DE) {
    const RDomeSpan d = DomeBetweenStops(w, no - 1, S, prev[no - 1], next[no - 1]);
    DS = d.DS;
    DE = d.DE;
  };
  return BestDome(w, v.Letter(BasePos), smallDomeArea, dome, DomeStart, DomeEnd);
}
