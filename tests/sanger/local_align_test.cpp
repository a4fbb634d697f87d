#include "sanger/local_align.h"

#include <gtest/gtest.h>

#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "sanger/overlap_similarity.h"

namespace {
const REngScor kScores = [] {
  REngScor s;
  InitEngScor(s);
  return s;
}();

// Turns the checks off as the console does, for one scope.
struct ConsoleChecks {
  ConsoleChecks() { SetAssertionsEnabled(false); }
  ~ConsoleChecks() { SetAssertionsEnabled(true); }
};

// Restores the program-wide settings a test changes.
struct SettingsGuard {
  RLocalAlignSettings saved = LocalAlignSettings;
  ~SettingsGuard() { LocalAlignSettings = saved; }
};
}  // namespace

// Scores 10, -9, -11. Aligned texts, spans and the widened overlap of each pair.
TEST(LocalAlign, CasesAndOverlapSimilarity) {
  struct Case {
    const char *seq1, *seq2, *aligned1, *aligned2;
    int start1, end1, start2, end2, score;
    double similarity;
    int overlap;
  };
  const Case cases[] = {
      {"ACGT", "ACGT", "ACGT", "ACGT", 1, 4, 1, 4, 40, 100, 4},
      // One mismatch kept inside: 10+10+10-9+10.
      {"ACGTT", "ACGAT", "ACGTT", "ACGAT", 1, 5, 1, 5, 31, 80, 5},
      // Nothing scores: the last cell is the end, the texts are empty, and the overlap is
      // the three letters before that point in each (AAA against CCC).
      {"AAAA", "CCC", "", "", 5, 4, 4, 3, 0, 0, 3},
      // ACGT at 3..6 in both, widened by GG/TT and AA/CC.
      {"GGACGTAA", "TTACGTCC", "ACGT", "ACGT", 3, 6, 3, 6, 40, 50, 8},
      // Of equal best cells the last in row order wins: the second A of seq2.
      {"A", "AA", "A", "A", 1, 1, 2, 2, 10, 100, 1},
      // A tie of the diagonal with a gap in seq1 goes to the gap: GTG-CA, not GT-GCA.
      {"GTGCA", "GTGGCA", "GTG-CA", "GTGGCA", 1, 5, 1, 6, 39, 5.0 * 100 / 6, 6},
      // ... which here even moves the start (AGT alone would score 30 too); the tails G
      // and T differ.
      {"CGGTAGTG", "GGAAAGTT", "GGTA-GT", "GGAAAGT", 2, 7, 1, 7, 30, 5.0 * 100 / 8, 8},
      // Letters are compared exactly, and the similarity ignores case.
      {"acgt", "ACGT", "", "", 5, 4, 5, 4, 0, 100, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seq1) + " / " + c.seq2);
    std::string a = c.seq1, b = c.seq2;
    RLocalAlignSpan span;
    ASSERT_TRUE(LocalAlign(a, b, kScores, span));
    EXPECT_EQ(a, c.aligned1);
    EXPECT_EQ(b, c.aligned2);
    EXPECT_EQ(span.Start1, c.start1);
    EXPECT_EQ(span.End1, c.end1);
    EXPECT_EQ(span.Start2, c.start2);
    EXPECT_EQ(span.End2, c.end2);
    EXPECT_EQ(span.Score, c.score);
    int overlap = -1;
    EXPECT_DOUBLE_EQ(OverlapSimilarity(c.seq1, c.seq2, kScores, nullptr, overlap), c.similarity);
    EXPECT_EQ(overlap, c.overlap);
  }
}

TEST(LocalAlign, OverlapAcceptedNeedsBothThresholds) {
  // ACGTT / ACGAT: 80 % over 5 letters.
  const struct {
    int ident, minOverlap;
    bool accepted;
  } cases[] = {{80, 5, true}, {81, 0, false}, {80, 6, false}, {0, 0, true}};
  for (const auto& c : cases)
    EXPECT_EQ(OverlapAccepted("ACGTT", "ACGAT", kScores, nullptr, {0, c.ident, c.minOverlap}), c.accepted)
        << c.ident << " " << c.minOverlap;
}

// Empty or blank-holding inputs fail the check in the viewer; the console, which runs
// without checks, gets the failure result and its inputs back unchanged.
TEST(LocalAlign, EmptyOrBlankInputs) {
  const std::pair<const char*, const char*> inputs[] = {{"", "ACGT"}, {"ACGT", ""}, {"AC GT", "ACGT"}, {"ACGT", "ACG "}};
  for (const auto& [s1, s2] : inputs) {
    SCOPED_TRACE(std::string("'") + s1 + "' / '" + s2 + "'");
    std::string a = s1, b = s2;
    RLocalAlignSpan span;
    int overlap = 0;
    EXPECT_THROW(LocalAlign(a, b, kScores, span), EAssertionFailed);
    EXPECT_THROW(OverlapSimilarity(s1, s2, kScores, nullptr, overlap), EAssertionFailed);

    ConsoleChecks console;
    EXPECT_FALSE(LocalAlign(a, b, kScores, span));
    EXPECT_EQ(a, s1);
    EXPECT_EQ(b, s2);
    overlap = 7;
    EXPECT_EQ(OverlapSimilarity(s1, s2, kScores, nullptr, overlap), -1);
    EXPECT_EQ(overlap, 0);
    // A failed alignment is never accepted, whatever the thresholds.
    EXPECT_FALSE(OverlapAccepted(s1, s2, kScores, nullptr, {0, -100, -100}));
  }
}

// 30001 x 30001 cells of 5 bytes are 4,500,300,005 bytes: past 32 bits and past the
// default limit of 4 GiB, so nothing is allocated.
TEST(LocalAlign, NotEnoughMemoryIsReportedWithItsSize) {
  EXPECT_EQ(LocalAlignBytes(30000, 30000), 4500300005u);
  EXPECT_EQ(LocalAlignBytes(~std::uint64_t{0} >> 1, 3), ~std::uint64_t{0});
  std::string a(30000, 'A'), b(30000, 'C');
  RLocalAlignSpan span;
  TRamLog log;
  EXPECT_FALSE(LocalAlign(a, b, kScores, span, &log));
  EXPECT_EQ(log.Text(),
            "Local AlignThere is not sufficient memory to complete this alignment!  Memory required: 4394824 "
            "KBytes. Details: " + std::string(kMemoryHelpAddress));
  EXPECT_EQ(a, std::string(30000, 'A'));
  EXPECT_FALSE(LocalAlign(a, b, kScores, span));  // without a log

  // A program may set its own limit and help page; the overlap test then fails too.
  SettingsGuard guard;
  LocalAlignSettings.MaxMatrixBytes = 2047;
  LocalAlignSettings.HelpAddress = "https://help.invalid/ram";
  log.Clear();
  int overlap = 0;
  // 20 x 20 x 5 = 2000 bytes fit; 21 x 20 x 5 = 2100 do not.
  EXPECT_EQ(OverlapSimilarity(std::string(19, 'A'), std::string(19, 'A'), kScores, &log, overlap), 100);
  EXPECT_EQ(OverlapSimilarity(std::string(20, 'A'), std::string(19, 'A'), kScores, &log, overlap), -1);
  EXPECT_EQ(log.Text(),
            "Local AlignThere is not sufficient memory to complete this alignment!  Memory required: 2 KBytes. "
            "Details: https://help.invalid/ram");
}

// Scores beyond 32 bits are held at the largest score instead of wrapping.
TEST(LocalAlign, HugeScoresDoNotWrap) {
  std::string a = "AAA", b = "AAA";
  RLocalAlignSpan span;
  ASSERT_TRUE(LocalAlign(a, b, {2000000000, -9, -11}, span));
  EXPECT_EQ(span.Score, 2147483647);
  EXPECT_EQ(a, "AAA");
}
