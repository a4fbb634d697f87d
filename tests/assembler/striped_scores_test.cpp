// The striped score pass against a plain one on random texts: every width around the lane
// and stripe boundaries, stripes whose first columns only carry scores in, two-letter texts
// full of tied cells, and left-step chains that cross many lanes (cheap gaps).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "assembler/striped_scores.h"

namespace {
// The last best cell in scan order among the columns from counted on, row by row.
TBestCell PlainBestCell(const std::string& a, int counted, const std::string& b, int match, int mismatch, int gap) {
  const int m = static_cast<int>(a.size()), n = static_cast<int>(b.size());
  std::vector<int> prev(static_cast<size_t>(m) + 1, 0), cur(prev.size(), 0);
  TBestCell best{0, n, m};
  for (int j = 1; j <= n; ++j) {
    int top = 0, col = m;
    for (int i = 1; i <= m; ++i) {
      const int d = prev[static_cast<size_t>(i) - 1] + (a[static_cast<size_t>(i) - 1] == b[static_cast<size_t>(j) - 1] ? match : mismatch);
      cur[static_cast<size_t>(i)] =
          std::max({d, prev[static_cast<size_t>(i)] + gap, cur[static_cast<size_t>(i) - 1] + gap, 0});
      if (i >= counted && cur[static_cast<size_t>(i)] >= top) top = cur[static_cast<size_t>(i)], col = i;
    }
    if (top >= best.Score) best = {top, j, col};
    std::swap(prev, cur);
  }
  return best;
}
}  // namespace

TEST(StripedScores, MatchPlainPassOnRandomTexts) {
  std::mt19937_64 rng(1712);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct RScores {
    int Match, Mismatch, Gap;
  };
  const RScores scores[] = {{10, -9, -20}, {1, -1, -1}, {5, 2, -1}, {3, -2, -1}};
  for (int c = 0; c < 3000; ++c) {
    const bool two = c % 3 == 0;
    auto text = [&](int n) {
      std::string s(static_cast<size_t>(n), 'A');
      for (char& ch : s) ch = two ? "AC"[pick(0, 1)] : "ACGTN"[pick(0, 4)];
      return s;
    };
    const int m = c < 200 ? c % 70 + 1 : pick(1, 600);
    std::string a = text(m), b = text(pick(1, 120));
    if (c % 4 == 1 && m > 10) b = a.substr(static_cast<size_t>(pick(0, m / 2)), static_cast<size_t>(m / 3)) + b;
    const int counted = c % 5 == 2 ? pick(1, m) : 1;
    const RScores& s = scores[c % 4];
    const TBestCell got = StripedBestCell16(reinterpret_cast<const unsigned char*>(a.data()), m, counted,
                                            reinterpret_cast<const unsigned char*>(b.data()), static_cast<int>(b.size()),
                                            static_cast<std::int16_t>(s.Match), static_cast<std::int16_t>(s.Mismatch),
                                            static_cast<std::int16_t>(s.Gap));
    const TBestCell want = PlainBestCell(a, counted, b, s.Match, s.Mismatch, s.Gap);
    ASSERT_EQ(got.Score, want.Score) << "case " << c << " A=" << a << " B=" << b << " counted " << counted;
    ASSERT_EQ(got.Row, want.Row) << "case " << c;
    ASSERT_EQ(got.Col, want.Col) << "case " << c;
  }
}
