#include "assembler/best_cell.h"

#include <algorithm>
#include <vector>

#include "assembler/align_scan.h"
#include "kestro/parallel_for.h"

namespace {
constexpr int kPad = kRowPad;

// Row j's scores, the same values the direction-filling rows give; returns the maximum of
// the cells from Counted on.
ALIGN_KERNEL_CLONES
std::int32_t ScoreRow32(const unsigned char* a, unsigned char bj, int m, int counted,
                        std::int32_t match, std::int32_t mismatch, std::int32_t gap,
                        const std::int32_t* prev, std::int32_t* cur, std::int32_t* floored) {
  for (int i = 1; i <= m; ++i) {
    const std::int32_t d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const std::int32_t u = prev[i] + gap;
    const std::int32_t e = u > d ? u : d;
    floored[i] = e > 0 ? e : 0;
  }
  floored[0] = 0;
  PrefixMaxScan(floored, cur, m, gap);
  std::int32_t top = 0;
  for (int i = counted; i <= m; ++i) top = cur[i] > top ? cur[i] : top;
  return top;
}

template <class S>
S ScoreRow(const unsigned char* a, unsigned char bj, int m, int counted, S match, S mismatch,
           S gap, const S* prev, S* cur) {
  S top = 0;
  for (int i = 1; i <= m; ++i) {
    const S d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const S h = std::max({d, S(prev[i] + gap), S(cur[i - 1] + gap), S(0)});
    cur[i] = h;
    if (i >= counted) top = h > top ? h : top;
  }
  return top;
}

struct TStripe {
  int From = 0;   // the zero column the scores start from
  int First = 1;  // the first column whose cells count
  int Last = 0;   // the last column
};

// The last best cell among the stripe's columns. Its cells score as in the whole matrix
// when no best path into them starts left of From.
template <class S>
TBestCell BestCellIn(const std::string& A, const std::string& B, const REngScor& Scor, TStripe st) {
  const int m = st.Last - st.From, n = static_cast<int>(B.size()), counted = st.First - st.From;
  const unsigned char* a = reinterpret_cast<const unsigned char*>(A.data()) + st.From;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(B.data());
  const size_t width = static_cast<size_t>(m) + 1 + kPad;
  std::vector<S> rows(3 * width, S(0));
  S* prev = rows.data();
  S* cur = prev + width;
  S* floored = cur + width;
  TBestCell best{0, n, st.Last};
  for (int j = 1; j <= n; ++j) {
    S rowTop;
    if constexpr (sizeof(S) == 4)
      rowTop = ScoreRow32(a, b[j - 1], m, counted, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur, floored);
    else
      rowTop = ScoreRow<S>(a, b[j - 1], m, counted, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur);
    if (rowTop >= best.Score) best = {rowTop, j, st.From + LastIndexOf(cur, m, rowTop)};
    std::swap(prev, cur);
  }
  return best;
}

bool Later(const TBestCell& x, const TBestCell& y) {
  if (x.Score != y.Score) return x.Score > y.Score;
  if (x.Row != y.Row) return x.Row > y.Row;
  return x.Col > y.Col;
}
}  // namespace

std::int64_t ColumnSpan(const REngScor& Scor, std::int64_t j) {
  const std::int64_t gain = std::max(Scor.Match, Scor.NonMatch), gap = -static_cast<std::int64_t>(Scor.GapOpen);
  if (gain <= 0 || gap <= 0) return 0;
  return std::min<std::int64_t>(j + j * gain / gap + 2, std::int64_t{1} << 32);
}

// Each stripe starts its scores a path's reach left of its first column, so every cell it
// counts is exact; the stripes' last best cells then give the whole matrix's.
template <class S>
TBestCell FindBestCell(const std::string& A, const std::string& B, const REngScor& Scor,
                       const RAlignSplit& Split) {
  const int m = static_cast<int>(A.size());
  const std::int64_t reach = ColumnSpan(Scor, static_cast<std::int64_t>(B.size()));
  int stripes = std::min(Split.Threads, m / std::max(1, Split.MinColumns));
  if (reach == 0 || stripes < 2) return BestCellIn<S>(A, B, Scor, {0, 1, m});
  const int width = (m + stripes - 1) / stripes;
  std::vector<TBestCell> found(static_cast<size_t>(stripes));
  ParallelFor(found.size(), stripes, [&](std::size_t k) {
    const int first = 1 + static_cast<int>(k) * width, last = std::min(m, (static_cast<int>(k) + 1) * width);
    const int from = static_cast<int>(std::max<std::int64_t>(0, first - 1 - reach));
    found[k] = BestCellIn<S>(A, B, Scor, {from, first, last});
  });
  TBestCell best = found[0];
  for (const TBestCell& c : found)
    if (Later(c, best)) best = c;
  return best;
}

template TBestCell FindBestCell<std::int32_t>(const std::string&, const std::string&, const REngScor&,
                                             const RAlignSplit&);
template TBestCell FindBestCell<std::int64_t>(const std::string&, const std::string&, const REngScor&,
                                             const RAlignSplit&);
