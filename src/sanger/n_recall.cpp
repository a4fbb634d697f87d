#include "sanger/n_recall.h"

#include <algorithm>

#include "sanger/dome.h"
#include "sanger/invariant.h"

char BestTraceForBase(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                      int& DomeStart, int& DomeEnd) {
  Require(BasePos >= 1 && BasePos <= v.NoOfBases());
  char result = v.Letter(BasePos);
  Require(result == 'N' || result == 'n');
  Require(w.Filled());
  const int S = v.Peak(BasePos);
  std::int64_t best = 0;
  for (int no = 1; no <= 4; ++no) {
    const RTrace& X = w.ByNo(no);
    const int DS = GetDomeStart(v, S, X), DE = GetDomeEnd(v, S, X);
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
