#include "sanger/end_trim.h"

RGoodRange TrimRange(std::span<const RCell5> cells, const REngTrim& e, bool qvExist) {
  const int n = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  if (!qvExist || e.GoodQVTresh <= 1) return {1, n};
  const int W = e.WindLength;
  const double t = static_cast<double>(W) * e.GoodBasesNr / 100;
  const int threshold = e.GoodQVTresh;
  const RCell5* cell = cells.data();
  auto good = [cell, threshold](int i) { return static_cast<int>(cell[i].QV >= threshold); };
  // Good bases among from..to.
  auto goodIn = [&](int from, int to) {
    int count = 0;
    for (int i = from; i <= to; ++i) count += good(i);
    return count;
  };
  const RGoodRange lastTwo{n - 1, n};

  // The windows of W + 1 bases are counted only where the scans from the ends look at
  // them, each from the one before by the base that enters and the base that leaves.
  int f = 1;
  while (f <= n && !good(f)) ++f;
  if (f > n) return lastTwo;
  int s = f;
  if (s <= n - W) {
    int count = goodIn(s, s + W);
    while (count < t) {
      if (++s > n - W) break;
      count += good(s + W) - good(s - 1);
    }
  }
  if (s > n - W) return lastTwo;
  int start = s;
  while (start <= n && !good(start)) ++start;
  if (start > n) start = s;

  int last = n;
  while (last >= 1 && !good(last)) --last;
  int end = last;
  if (last >= W + 1) {
    int w = last;
    int count = goodIn(w - W, w);
    while (count < t) {
      if (--w < W + 1) break;
      count += good(w - W) - good(w + 1);
    }
    end = w >= W + 1 ? w : last;
  }
  while (end > 1 && !good(end)) --end;
  return {start, end};
}
