#include "sanger/n_recall.h"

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
    int DS, DE;
    const std::int64_t a = DomeArea(v, S, X, DE, DS);
    if (static_cast<double>(a) <= smallDomeArea) continue;
    const std::int64_t score = (DomeAverageHeight(DS, DE, X) + DomeMaxHeight(DS, DE, X) + a) / 3;
    if (score > best) {
      best = score;
      result = X.Color;
      DomeStart = DS;
      DomeEnd = DE;
    }
  }
  return result;
}
