// The neighbour gate through the word index agrees with one substring search per seed
// word, and the pair tests give the same graph on one thread and on many.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "assembler/asm_dna.h"
#include "assembler/neighbour_pairs.h"
#include "assembler/seed_word_index.h"
#include "assembler/strand_finder.h"

namespace {

// The gate for one pair: one substring search per seed word.
bool NaiveSharesSeedWord(const std::string& target, const std::string& source, int k) {
  return SharesSeedWord(target, source, k);
}

std::string Rc(const std::string& s) {
  std::string r(s.rbegin(), s.rend());
  for (char& c : r) c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'C' ? 'G' : c == 'G' ? 'C' : c;
  return r;
}

// Texts cut from one random genome, some reverse-complemented, plus a few unrelated ones,
// so that pairs share words in both orientations and some share none.
std::vector<std::string> Reads(unsigned seed, int count, int len, const std::string& alphabet = "ACGT") {
  std::mt19937 rng(seed);
  std::string genome;
  for (int i = 0; i < 4 * len; ++i) genome += alphabet[rng() % alphabet.size()];
  std::vector<std::string> reads;
  for (int r = 0; r < count; ++r) {
    const int l = 1 + static_cast<int>(rng() % len);
    std::string s;
    if (r % 7 == 6) {
      for (int i = 0; i < l; ++i) s += alphabet[rng() % alphabet.size()];
    } else {
      s = genome.substr(rng() % (genome.size() - l), l);
      if (rng() % 2) s = Rc(s);
    }
    reads.push_back(s);
  }
  return reads;
}

// A stand-in for the overlap test, for these tests only: a pure function of both texts.
bool StandInTest(const std::string& a, const std::string& b) {
  return (std::hash<std::string>{}(a) ^ (std::hash<std::string>{}(b) >> 3)) % 3 != 0;
}

}  // namespace

TEST(SeedWordIndex, AgreesWithOneSubstringSearchPerWord) {
  struct Case {
    unsigned seed;
    int len, k;
    std::string alphabet;
  };
  // Short words on a poor alphabet hit often; long words rarely; a word as long as the
  // text has no seed; a word longer than every text none at all.
  for (const Case& c : {Case{1, 40, 3, "AC"}, Case{2, 60, 6, "ACGT"}, Case{3, 80, 18, "ACGT"}, Case{4, 20, 20, "ACGTN"},
                        Case{5, 10, 30, "ACGT"}, Case{6, 50, 0, "ACGT"}}) {
    const auto texts = Reads(c.seed, 40, c.len, c.alphabet);
    const TSeedWordIndex index(texts, c.k);
    for (int j = 0; j < static_cast<int>(texts.size()); ++j) {
      for (const std::string& source : {texts[j], Rc(texts[j])}) {
        std::vector<char> hit(j, 0);
        index.MarkTextsSharingSeedWord(source, j, hit);
        for (int i = 0; i < j; ++i)
          ASSERT_EQ(hit[i] != 0, NaiveSharesSeedWord(texts[i], source, c.k))
              << "seed " << c.seed << " k " << c.k << " pair " << i << "," << j;
      }
    }
  }
}

TEST(NeighbourPairs, SameGraphAsOneThreadTestingEveryPairInOrder) {
  const int k = 8;
  const auto fwd = Reads(11, 120, 90);
  std::vector<std::string> rev;
  for (const auto& s : fwd) rev.push_back(Rc(s));
  std::vector<std::vector<int>> expected(fwd.size());
  int links = 0;
  for (std::size_t i = 0; i + 1 < fwd.size(); ++i)
    for (std::size_t j = i + 1; j < fwd.size(); ++j)
      if ((NaiveSharesSeedWord(fwd[i], fwd[j], k) && StandInTest(fwd[i], fwd[j])) ||
          (NaiveSharesSeedWord(fwd[i], rev[j], k) && StandInTest(fwd[i], rev[j]))) {
        expected[i].push_back(static_cast<int>(j));
        ++links;
      }
  ASSERT_GT(links, 50);
  for (int threads : {1, 3, 8}) {
    const RNeighbourPairs got = FindNeighbourPairs(fwd, rev, k, StandInTest, threads);
    EXPECT_FALSE(got.Aborted);
    EXPECT_EQ(got.Later, expected) << threads << " threads";
  }
}

TEST(NeighbourPairs, AbortStopsTheSearchAndSaysSo) {
  const auto fwd = Reads(12, 60, 60);
  std::atomic<bool> abort{true};
  EXPECT_TRUE(FindNeighbourPairs(fwd, fwd, 8, StandInTest, 4, &abort).Aborted);
}

TEST(NeighbourPairs, AnExceptionOfATestReachesTheCaller) {
  const auto fwd = Reads(13, 30, 60);
  const TPairTest throwing = [](const std::string&, const std::string&) -> bool { throw std::runtime_error("boom"); };
  EXPECT_THROW(FindNeighbourPairs(fwd, fwd, 4, throwing, 4), std::runtime_error);
}

// The strand search through the index answers as FindStrand does, for upper- and
// lower-case texts, ambiguity letters and the pre-contig's own marks, also when the same
// finder is asked again after its target changed.
TEST(SeedWordIndex, StrandFinderAgreesWithFindStrand) {
  std::mt19937 rng(21);
  TStrandFinder finder;
  for (int round = 0; round < 300; ++round) {
    const auto texts = Reads(100 + round, 4, 80, round % 3 ? "ACGT" : "ACGTacgtN$_");
    const int k = 3 + static_cast<int>(rng() % 10);
    for (std::size_t s = 1; s < texts.size(); ++s)
      ASSERT_EQ(finder.Find(texts[0], texts[s], k), FindStrand(texts[0], texts[s], k)) << round << " " << s;
  }
  // A long target of several reads, words longer than eight bytes and a two-letter
  // alphabet, where words repeat and hashes meet often.
  for (int round = 0; round < 100; ++round) {
    const auto texts = Reads(900 + round, 12, 400, round % 2 ? "AC" : "ACGTN");
    std::string target;
    for (std::size_t s = 0; s + 4 < texts.size(); ++s) target += texts[s];
    const int k = 8 + static_cast<int>(rng() % 40);
    for (std::size_t s = texts.size() - 4; s < texts.size(); ++s)
      ASSERT_EQ(finder.Find(target, texts[s], k), FindStrand(target, texts[s], k)) << round << " " << s;
  }
}
