// The pieces the windowed alignments rest on: every occurrence of a read's words is found,
// and no path without such a word scores above the hit-free bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "assembler/seed_window.h"

namespace {
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::min() / 4;

// The best score of any sequence of steps over at most n rows whose runs of matches stay
// below k: state (rows used, current run). Local paths: match, mismatch and a step down
// take a row, a step across takes none.
// With hits, a match that makes a run of k or more uses one of that many word occurrences.
std::int64_t BruteLocal(const REngScor& s, int k, int n, int hits = 0) {
  using Grid = std::vector<std::vector<std::vector<std::int64_t>>>;  // [rows][run][hits used]
  Grid best(n + 1, std::vector<std::vector<std::int64_t>>(k, std::vector<std::int64_t>(hits + 1, kNone)));
  best[0][0][0] = 0;
  std::int64_t top = 0;
  for (int r = 0; r <= n; ++r)
    for (int h = 0; h <= hits; ++h) {
      for (int run = 0; run < k; ++run)  // across resets the run in the same row
        if (best[r][run][h] != kNone) best[r][0][h] = std::max(best[r][0][h], best[r][run][h] + s.GapOpen);
      for (int run = 0; run < k; ++run) {
        const std::int64_t v = best[r][run][h];
        if (v == kNone) continue;
        top = std::max(top, v);
        if (r == n) continue;
        if (run + 1 < k) best[r + 1][run + 1][h] = std::max(best[r + 1][run + 1][h], v + s.Match);
        else if (h < hits) best[r + 1][run][h + 1] = std::max(best[r + 1][run][h + 1], v + s.Match);
        best[r + 1][0][h] = std::max(best[r + 1][0][h], v + std::max(s.NonMatch, s.GapOpen));
      }
    }
  return top;
}

// The placement's steps over the letters of Q: match +1, mismatch -1 and a letter against a
// gap -2 take a letter, a gap in Q (-2) takes none; any number of letters up to n.
std::int64_t BrutePlace(int k, int n, int hits = 0) {
  using Grid = std::vector<std::vector<std::vector<std::int64_t>>>;  // [letters][run][hits used]
  Grid best(n + 1, std::vector<std::vector<std::int64_t>>(k, std::vector<std::int64_t>(hits + 1, kNone)));
  best[0][0][0] = 0;
  std::int64_t top = kNone;
  for (int q = 0; q <= n; ++q)
    for (int h = 0; h <= hits; ++h) {
      for (int run = 0; run < k; ++run)
        if (best[q][run][h] != kNone) best[q][0][h] = std::max(best[q][0][h], best[q][run][h] - 2);
      for (int run = 0; run < k; ++run) {
        const std::int64_t v = best[q][run][h];
        if (v == kNone) continue;
        top = std::max(top, v);
        if (q == n) continue;
        if (run + 1 < k) best[q + 1][run + 1][h] = std::max(best[q + 1][run + 1][h], v + 1);
        else if (h < hits) best[q + 1][run][h + 1] = std::max(best[q + 1][run][h + 1], v + 1);
        best[q + 1][0][h] = std::max(best[q + 1][0][h], v - 1);
      }
    }
  return top;
}
}  // namespace

TEST(SeedWindow, HitFreeBoundsEqualTheBestPathWithoutAWord) {
  const REngScor scores[] = {{10, -9, -20}, {10, -25, -20}, {1, -1, -2}, {5, -4, -3}};
  for (const REngScor& s : scores)
    for (int k : {2, 3, 5, 14})
      for (int n = 0; n <= 90; n += (n < 30 ? 1 : 7))
        ASSERT_EQ(LocalHitFreeBound(s, k, n), BruteLocal(s, k, n)) << s.Match << "/" << s.NonMatch << "/" << s.GapOpen
                                                                   << " k " << k << " n " << n;
  for (int k : {2, 3, 5, 14})
    for (int n = 0; n <= 90; ++n) ASSERT_EQ(PlaceHitFreeBound(k, n), BrutePlace(k, n)) << "k " << k << " n " << n;
  // A path inside a window of H word occurrences: the bound with H hits is the brute best.
  for (const REngScor& s : scores)
    for (int k : {2, 3, 5})
      for (int hits : {1, 2, 7})
        for (int n = 0; n <= 40; n += 3) {
          ASSERT_EQ(LocalHitFreeBound(s, k, n, hits), BruteLocal(s, k, n, hits)) << "k " << k << " hits " << hits << " n " << n;
          ASSERT_EQ(PlaceHitFreeBound(k, n, hits), BrutePlace(k, n, hits)) << "k " << k << " hits " << hits << " n " << n;
        }
  // Scores under which a step costs nothing give no bound.
  EXPECT_EQ(LocalHitFreeBound({10, 0, -20}, 14, 100), -1);
  EXPECT_EQ(LocalHitFreeBound({10, -9, 0}, 14, 100), -1);
}

TEST(SeedWindow, EveryWordOccurrenceIsFound) {
  std::mt19937 rng(99);
  auto text = [&](int n, const char* letters, int count) {
    std::string s(n, 'A');
    for (char& c : s) c = letters[std::uniform_int_distribution<int>(0, count - 1)(rng)];
    return s;
  };
  for (int c = 0; c < 300; ++c) {
    const bool two = c % 2 == 0;  // a two-letter alphabet gives hits on many diagonals
    const std::string a = text(std::uniform_int_distribution<int>(0, 400)(rng), two ? "AC" : "ACGTN$", two ? 2 : 6);
    const std::string b = text(std::uniform_int_distribution<int>(0, 60)(rng), two ? "AC" : "ACGTN", two ? 2 : 5);
    const int k = std::uniform_int_distribution<int>(1, 8)(rng);
    std::vector<int> want;
    for (int i = 0; i + k <= static_cast<int>(a.size()); ++i)
      for (int j = 0; j + k <= static_cast<int>(b.size()); ++j)
        if (a.compare(i, k, b, j, k) == 0) want.push_back(i - j);
    std::vector<int> got;
    ASSERT_TRUE(WordHitDiagonals(a, b, k, 1u << 20, got));
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, want) << "case " << c;
    if (want.size() > 1) {
      EXPECT_FALSE(WordHitDiagonals(a, b, k, want.size() - 1, got));
    }
  }
}

TEST(SeedWindow, WindowsCoverEachDiagonalsReachAndMerge) {
  const std::vector<TSeedWindow> w = HitWindows({500, 10, 520, 3000}, 100, 5, 1000);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].First, 4);    // 10 - 5 - 1
  EXPECT_EQ(w[0].Last, 116);   // 10 + 100 + 5 + 1
  EXPECT_EQ(w[0].Hits, 1);
  EXPECT_EQ(w[1].First, 494);  // 500 and 520 merged
  EXPECT_EQ(w[1].Last, 626);
  EXPECT_EQ(w[1].Hits, 2);
  EXPECT_EQ(w[1].LowDiagonal, 500);
  EXPECT_EQ(w[1].HighDiagonal, 520);
  EXPECT_TRUE(HitWindows({-500}, 100, 5, 1000).empty());  // beyond the text
}
