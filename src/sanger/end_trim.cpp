#include "sanger/end_trim.h"

#include <vector>

RGoodRange TrimRange(std::span<const RCell5> cells, const REngTrim& e, bool qvExist) {
  const int n = cells.empty() ? 0 : static_cast<int>(cells.size()) - 1;
  if (!qvExist || e.GoodQVTresh <= 1) return {1, n};
  const int W = e.WindLength;
  const double t = static_cast<double>(W) * e.GoodBasesNr / 100;
  auto good = [&](int i) { return cells[i].QV >= e.GoodQVTresh; };
  // Good bases among 1..i, so that a window's count is one subtraction; kept per thread
  // so that a folder of samples reuses it.
  thread_local std::vector<int> upTo;
  if (upTo.size() < static_cast<size_t>(n) + 1) upTo.resize(static_cast<size_t>(n) + 1);
  upTo[0] = 0;
  for (int i = 1; i <= n; ++i) upTo[static_cast<size_t>(i)] = upTo[static_cast<size_t>(i) - 1] + good(i);
  auto goodIn = [&](int from, int to) { return upTo[static_cast<size_t>(to)] - upTo[static_cast<size_t>(from) - 1]; };
  const RGoodRange lastTwo{n - 1, n};

  int f = 1;
  while (f <= n && !good(f)) ++f;
  if (f > n) return lastTwo;
  int s = f;
  while (s <= n - W && goodIn(s, s + W) < t) ++s;
  if (s > n - W) return lastTwo;
  int start = s;
  while (start <= n && !good(start)) ++start;
  if (start > n) start = s;

  int last = n;
  while (last >= 1 && !good(last)) --last;
  int end = last;
  if (last >= W + 1) {
    int w = last;
    while (w >= W + 1 && goodIn(w - W, w) < t) --w;
    end = w >= W + 1 ? w : last;
  }
  while (end > 1 && !good(end)) --end;
  return {start, end};
}
