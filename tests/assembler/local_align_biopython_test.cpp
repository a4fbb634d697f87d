// The local alignment's best scores against Biopython's PairwiseAligner on random pairs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assembler/alignment_engine.h"
#include "random_pairs.h"
#include "test_data.h"

TEST(LocalAlignBiopython, BestScoresAgreeOnRandomPairs) {
  const REngScor scor{10, -9, -20};
  TRandomPairs gen(1000);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < 1000; ++i) pairs.push_back(gen.Pair());
  const auto file = testdata::ScratchDir("biopython_pairs") / "pairs.tsv";
  {
    // The inner block closes the stream, so the pairs are flushed to disk before Biopython opens
    // the file.
    std::ofstream out(file);
    for (const auto& [a, b] : pairs) out << a << '\t' << b << '\n';
  }
  std::istringstream scores(
      testdata::BiopythonLocalScores(scor.Match, scor.NonMatch, scor.GapOpen, "--pairs '" + file.string() + "'"));
  for (const auto& [a, b] : pairs) {
    long expected = 0;
    ASSERT_TRUE(scores >> expected) << "Biopython gave fewer scores than pairs";
    // LocalAlign takes the strings by reference and leaves gaps in them, so it gets copies and the
    // failure message can still show the input pair.
    std::string x = a, y = b;
    int sa, sb, ea, eb;
    ASSERT_TRUE(LocalAlign(x, y, sa, sb, ea, eb, scor));
    long score = 0;
    // Each gap column costs the full GapOpen, with no cheaper extension: three matches and one gap
    // give 30 - 20 = 10.
    for (size_t i = 0; i < x.size(); ++i)
      score += x[i] == '-' || y[i] == '-' ? scor.GapOpen : x[i] == y[i] ? scor.Match : scor.NonMatch;
    EXPECT_EQ(score, expected) << "A=" << a << "\nB=" << b;
  }
}
