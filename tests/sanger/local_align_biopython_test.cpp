// The older local alignment against Biopython's local aligner with the same scores.
#include <gtest/gtest.h>

#include <sstream>

#include "sanger/local_align.h"
#include "test_data.h"

namespace {
const REngScor kScores = [] {
  REngScor s;
  InitEngScor(s);
  return s;
}();

// Score of an alignment as written: each column a match, a mismatch or a gap.
std::int64_t ColumnScore(const std::string& a, const std::string& b, const REngScor& sc) {
  std::int64_t s = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    s += (a[i] == '-' || b[i] == '-') ? sc.GapOpen : a[i] == b[i] ? sc.Match : sc.NonMatch;
  return s;
}

std::string WithoutGaps(std::string s) {
  std::erase(s, '-');
  return s;
}
}  // namespace

// 1,000 pairs from a fixed seed: the best score equals Biopython's, and the aligned texts
// are the stated spans of the inputs and add up to that score.
TEST(LocalAlignBiopython, BestScoresAgreeOnRandomPairs) {
  std::istringstream in(
      testdata::BiopythonLocalScores(kScores.Match, kScores.NonMatch, kScores.GapOpen, "--random 1000 20261217"));
  int pairs = 0;
  for (std::string s1, s2; in >> s1 >> s2;) {
    std::int64_t expected = -1;
    in >> expected;
    ++pairs;
    SCOPED_TRACE(s1 + " " + s2);
    std::string a = s1, b = s2;
    RLocalAlignSpan span;
    ASSERT_TRUE(LocalAlign(a, b, kScores, span));
    EXPECT_EQ(span.Score, expected);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(ColumnScore(a, b, kScores), span.Score);
    EXPECT_EQ(WithoutGaps(a), s1.substr(span.Start1 - 1, span.End1 - span.Start1 + 1));
    EXPECT_EQ(WithoutGaps(b), s2.substr(span.Start2 - 1, span.End2 - span.Start2 + 1));
  }
  EXPECT_EQ(pairs, 1000);
}
