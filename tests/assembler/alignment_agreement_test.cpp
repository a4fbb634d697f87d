// The engine against the plain reference on random pairs: identical segments, positions,
// identities, offsets and placed texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "alignment_reference.h"
#include "assembler/align_buffers.h"
#include "assembler/alignment_engine.h"
#include "assembler/seed_window.h"
#include "assembler/text_word_index.h"
#include "random_pairs.h"

namespace {

// A copy of s with about perMille / 1000 of its letters changed: half replaced, a quarter
// followed by an inserted letter, a quarter dropped; pick(lo, hi) draws, letter() gives the
// new letters. Never empty.
template <class Pick, class Letter>
std::string MutateLetters(const std::string& s, int perMille, Pick& pick, Letter letter) {
  std::string out;
  for (char c : s) {
    const int r = pick(0, 999);
    if (r < perMille / 2) out += letter();
    else if (r < 3 * perMille / 4) out += c, out += letter();
    else if (r >= perMille) out += c;
  }
  return out.empty() ? std::string("A") : out;
}
// The sanitizer build runs a fifth of the cases to stay quick.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCases = 20000;
#else
constexpr int kCases = 100000;
#endif
const REngScor kScor{10, -9, -20};
const REngAsm kAsm{20, 75, 25};

// The engine's local alignment and placement against the reference's, on the same texts.
// With Words (an index of a's words) the engine looks b's words up there.
::testing::AssertionResult SameLocal(const std::string& a, const std::string& b, const REngScor& s,
                                     const TTextWordIndex* Words = nullptr) {
  std::string ea = a, eb = b, ra = a, rb = b;
  int e[4], r[4];
  if (!LocalAlign(ea, eb, e[0], e[1], e[2], e[3], s, Words)) return ::testing::AssertionFailure() << "no memory";
  RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], s);
  if (ea == ra && eb == rb && std::equal(e, e + 4, r)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\nA=" << a << "\nB=" << b << "\nengine " << ea << " / " << eb << " "
                                       << e[0] << "," << e[1] << "," << e[2] << "," << e[3] << "\nreference " << ra
                                       << " / " << rb << " " << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
}

::testing::AssertionResult SamePlacement(const std::string& p, const std::string& q,
                                         const TTextWordIndex* Words = nullptr) {
  std::string eq = q, rq = q;
  const int e = SubStringAlign(p, eq, Words), r = RefSubStringAlign(p, rq);
  if (e == r && eq == rq) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\nP=" << p << "\nQ=" << q << "\nengine " << e << " " << eq
                                       << "\nreference " << r << " " << rq;
}
}  // namespace

TEST(AlignmentAgreement, EngineMatchesReferenceOnRandomPairs) {
  TRandomPairs gen(20261217);
  struct NarrowAgain {
    ~NarrowAgain() { AlignForceWideScores = false; }
  } narrowAgain;
  for (int c = 0; c < kCases; ++c) {
    const auto [a, b] = gen.Pair();
    // One case in ten runs the 64-bit form of the kernels.
    AlignForceWideScores = c % 10 == 9;
    ASSERT_TRUE(SameLocal(a, b, kScor)) << "case " << c;

    float ei = -1, ri = -1;
    const REngAsm as = c % 2 ? kAsm : REngAsm{10, 80, 0};
    ASSERT_EQ(OverlapTestEx(a, b, kScor, as, ei), RefOverlapTestEx(a, b, kScor, as, ri)) << c;
    ASSERT_EQ(ei, ri) << c;

    // Place the shorter in the longer, as the pre-contig does.
    ASSERT_TRUE(a.size() >= b.size() ? SamePlacement(a, b) : SamePlacement(b, a)) << "case " << c;
  }
}

// Pairs of reads as the neighbour tests give them: two reads of a few hundred letters that
// overlap at any offset (or not at all), with read errors, sometimes in two letters so that
// ties are common. The engine fills the directions only in the band of diagonals the best
// path can reach; it must give the reference's results, and the path must never leave it.
TEST(AlignmentAgreement, ReadPairsMatchReferenceInTheBand) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kPairCases = 60;
#else
  constexpr int kPairCases = 300;
#endif
  TRandomPairs gen(8800);
  std::mt19937_64 rng(8801);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto mutate = [&](const std::string& s, int perMille, bool two) {
    return MutateLetters(s, perMille, pick, [&] { return gen.Text(1, two); });
  };
  struct Restore {
    ~Restore() { AlignForceWideScores = false; }
  } restore;
  const long missesBefore = AlignBandMisses();
  for (int c = 0; c < kPairCases; ++c) {
    const bool two = c % 6 == 0;
    const int len = pick(100, 900), offset = pick(-len, len);
    const std::string genome = gen.Text(2 * len + 2, two);
    const std::string a = genome.substr(static_cast<std::size_t>(len), static_cast<std::size_t>(len));
    const std::string b = mutate(genome.substr(static_cast<std::size_t>(len + offset), static_cast<std::size_t>(len)),
                                 std::vector<int>{0, 10, 40, 150}[static_cast<std::size_t>(c % 4)], two);
    AlignForceWideScores = c % 10 == 9;
    ASSERT_TRUE(SameLocal(a, b, kScor)) << "case " << c;
    ASSERT_TRUE(SameLocal(b, a, c % 7 == 3 ? REngScor{5, 2, -1} : kScor)) << "case " << c;
    float ei = -1, ri = -1;
    ASSERT_EQ(OverlapTestEx(a, b, kScor, kAsm, ei), RefOverlapTestEx(a, b, kScor, kAsm, ri)) << c;
    ASSERT_EQ(ei, ri) << c;
  }
  EXPECT_EQ(AlignBandMisses(), missesBefore) << "a best path left the band it was proven to stay in";
}

// Scores far outside 16 bits, and scores whose sums could leave 32 bits.
TEST(AlignmentAgreement, WideScoresMatchReference) {
  TRandomPairs gen(7);
  const REngScor scores[] = {{1000, -900, -2000}, {2000000000, -1900000000, -2000000000},
                             {1, -1, 0}, {5, 2, -1}};
  for (const REngScor& s : scores)
    for (int c = 0; c < 300; ++c) {
      const auto [a, b] = gen.Pair();
      ASSERT_TRUE(SameLocal(a, b, s)) << s.Match << " case " << c;
    }
}

// A read against a long pre-contig, where the engine fills directions only near the end
// of the best path and may score column stripes on several threads: the pre-contig holds
// several copies of the read's stretch, exact and mutated, so equal best cells lie far
// apart (often in different stripes) and the tie rules decide.
TEST(AlignmentAgreement, ShortAgainstLongMatchesReference) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kLongCases = 100;
#else
  constexpr int kLongCases = 500;
#endif
  TRandomPairs gen(424242);
  std::mt19937_64 rng(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto mutate = [&](const std::string& s, bool two) {
    return MutateLetters(s, 70, pick, [&] { return gen.Text(1, two); });
  };
  struct Restore {
    ~Restore() {
      AlignForceWideScores = false;
      ThreadAlignSplit() = RAlignSplit{};
    }
  } restore;
  const RAlignSplit splits[] = {{1, 8192}, {3, 64}, {8, 100}};
  for (int c = 0; c < kLongCases; ++c) {
    ThreadAlignSplit() = splits[c % 3];
    const bool two = c % 5 == 0;
    const std::string stretch = gen.Text(pick(5, 250), two);
    std::string p = gen.Text(pick(300, 1500), two);
    for (int copies = pick(1, 4); copies > 0; --copies)
      p += (pick(0, 1) ? stretch : mutate(stretch, two)) + gen.Text(pick(0, 1500), two);
    const std::string q = gen.Text(pick(0, 20), two) + mutate(stretch, two) + gen.Text(pick(0, 20), two);
    AlignForceWideScores = c % 10 == 9;
    ASSERT_TRUE(SameLocal(p, q, kScor)) << "case " << c;
    ASSERT_TRUE(SamePlacement(p, q)) << "case " << c;
  }
}

// Reads in long pre-contig-like texts, where the engine scores only the windows around the
// read's words when their best is above what a path without a word could reach: reads
// with few or many errors, reads hanging over either end, pre-contig marks, and copies of
// the read's stretch elsewhere (exact ones that tie, mutated ones, and ones changed every
// twelfth letter, which score high with no word in common). Both the windowed and the
// whole-matrix road must give the reference's results.
TEST(AlignmentAgreement, ReadsInLongTextsMatchReferenceInWindowsAndWhole) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kReadCases = 40;
#else
  constexpr int kReadCases = 240;
#endif
  std::mt19937_64 rng(2312);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int n) {
    std::string s(static_cast<std::size_t>(std::max(0, n)), 'A');
    for (char& c : s) c = "ACGT"[pick(0, 3)];
    return s;
  };
  auto mutate = [&](const std::string& s, int perMille) {
    return MutateLetters(s, perMille, pick, [&] { return "ACGT"[pick(0, 3)]; });
  };
  auto everyTwelfth = [&](std::string s) {
    for (std::size_t i = 11; i < s.size(); i += 12) s[i] = s[i] == 'A' ? 'C' : 'A';
    return s;
  };
  struct Restore {
    ~Restore() { AlignForceWideScores = false; }
  } restore;
  const RSeedCounts before = ThreadSeedCounts();
  for (int c = 0; c < kReadCases; ++c) {
    const int n = pick(150, 600);
    std::string p = text(6 * n + pick(500, 3000));
    const int at = pick(0, static_cast<int>(p.size()) - n);
    std::string stretch = p.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
    for (int copies = pick(0, 2); copies > 0; --copies) {
      const int kind = pick(0, 2);
      const std::string copy = kind == 0 ? stretch : kind == 1 ? mutate(stretch, 80) : everyTwelfth(stretch);
      p.insert(static_cast<std::size_t>(pick(0, static_cast<int>(p.size()))), copy);
    }
    if (c % 4 == 0)  // pre-contig marks
      for (char& ch : p)
        if (pick(0, 99) < 3) ch = "$_N"[pick(0, 2)];
    std::string q = mutate(stretch, std::vector<int>{5, 20, 60}[static_cast<std::size_t>(c % 3)]);
    if (c % 5 == 1) q = text(pick(50, 400)) + q.substr(0, q.size() / 2);      // hangs before a stretch
    if (c % 5 == 2) q = q.substr(q.size() / 3) + text(pick(50, 400));          // hangs after it
    if (c % 5 == 3) p.erase(0, static_cast<std::size_t>(at) + q.size() / 2);  // over P's start
    if (q.empty()) q = "A";
    AlignForceWideScores = c % 10 == 9;
    // every other case looks the read's words up in an index of p, as the pre-contig does
    TTextWordIndex index(kSeedWord);
    index.Update(p);
    const TTextWordIndex* words = c % 2 ? &index : nullptr;
    // Scores a hundred times larger take the 32-bit score pass instead of the 16-bit one.
    ASSERT_TRUE(SameLocal(p, q, c % 7 == 6 ? REngScor{1000, -900, -2000} : kScor, words)) << "case " << c;
    ASSERT_TRUE(SamePlacement(p, q, words)) << "case " << c;
  }
  const long tried = ThreadSeedCounts().Tried - before.Tried, decided = ThreadSeedCounts().Decided - before.Decided;
  EXPECT_GT(decided, tried / 3) << "the windows should decide most of these";
  EXPECT_LT(decided, tried) << "some cases should need the whole matrix";
}

// A read whose first or last stretch has no word in common with the text (every twelfth
// letter changed) and sits a few letters off the diagonal of the rest (letters left out or
// put in between): the windows must reach that far off the words' diagonal.
TEST(AlignmentAgreement, ReadEndsOffTheirWordsDiagonalStayInTheWindows) {
  std::mt19937_64 rng(77);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int n) {
    std::string s(static_cast<std::size_t>(n), 'A');
    for (char& c : s) c = "ACGT"[pick(0, 3)];
    return s;
  };
  const RSeedCounts before = ThreadSeedCounts();
  for (int c = 0; c < 24; ++c) {
    const std::string p = text(pick(6000, 8000));
    const int shift = pick(2, 8), drift = pick(40, 80), exact = 600, at = pick(200, 4000);
    std::string off = p.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(drift));
    for (std::size_t i = 11; i < off.size(); i += 12) off[i] = off[i] == 'A' ? 'C' : 'A';
    const std::string gap = c % 2 ? text(shift) : std::string();  // letters put in, or left out
    const int rest = at + drift + (c % 2 ? 0 : shift);
    std::string q = off + gap + p.substr(static_cast<std::size_t>(rest), static_cast<std::size_t>(exact));
    if (c % 4 >= 2) {  // the stretch off the diagonal at the read's end instead
      std::string tail = p.substr(static_cast<std::size_t>(at + exact + (c % 2 ? 0 : shift)), static_cast<std::size_t>(drift));
      for (std::size_t i = 11; i < tail.size(); i += 12) tail[i] = tail[i] == 'A' ? 'C' : 'A';
      q = p.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(exact)) + gap + tail;
    }
    ASSERT_TRUE(SameLocal(p, q, kScor)) << "case " << c;
    ASSERT_TRUE(SamePlacement(p, q)) << "case " << c;
  }
  EXPECT_EQ(ThreadSeedCounts().Decided - before.Decided, ThreadSeedCounts().Tried - before.Tried)
      << "the windows should decide every one of these";
}

// The best place of a read has no word in common with it (every twelfth letter changed),
// while a weaker place holds its words: the windows must leave such a read to the whole
// matrix.
TEST(AlignmentAgreement, BestPlaceWithoutAWordIsFoundByTheWholeMatrix) {
  std::mt19937_64 rng(78);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int n) {
    std::string s(static_cast<std::size_t>(n), 'A');
    for (char& c : s) c = "ACGT"[pick(0, 3)];
    return s;
  };
  for (int c = 0; c < 12; ++c) {
    const std::string q = text(pick(300, 600));
    std::string changed = q;
    for (std::size_t i = 11; i < changed.size(); i += 12) changed[i] = changed[i] == 'A' ? 'C' : 'A';
    const std::string part = q.substr(0, q.size() * 7 / 10);
    const bool changedFirst = c % 2 == 0;
    const std::string p = text(pick(500, 3000)) + (changedFirst ? changed : part) + text(pick(3000, 5000)) +
                          (changedFirst ? part : changed) + text(pick(500, 3000));
    ASSERT_TRUE(SameLocal(p, q, kScor)) << "case " << c;
    ASSERT_TRUE(SamePlacement(p, q)) << "case " << c;
  }
}

// Reads hanging far over either end of a long text overlap it too little for the windows
// to decide; the whole matrix takes them and gives the reference's results. So does a
// read with no word on the text.
TEST(AlignmentAgreement, OverhangingReadsGiveTheWholeMatrixResults) {
  std::mt19937_64 rng(79);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int n) {
    std::string s(static_cast<std::size_t>(n), 'A');
    for (char& c : s) c = "ACGT"[pick(0, 3)];
    return s;
  };
  auto mutate = [&](const std::string& s) {
    std::string out;
    for (char c : s) {
      const int r = pick(0, 999);
      if (r < 5) out += "ACGT"[pick(0, 3)];
      else if (r < 8) out += c, out += "ACGT"[pick(0, 3)];
      else if (r >= 10) out += c;
    }
    return out;
  };
  for (int c = 0; c < 16; ++c) {
    const std::string p = text(pick(9000, 12000));
    const int overlap = pick(60, 300), n = pick(600, 900);
    const std::string hang = text(n - overlap);
    std::string q = c % 2 ? mutate(p.substr(p.size() - static_cast<std::size_t>(overlap))) + hang
                          : hang + mutate(p.substr(0, static_cast<std::size_t>(overlap)));
    ASSERT_TRUE(SameLocal(p, q, kScor)) << "case " << c;
    ASSERT_TRUE(SamePlacement(p, q)) << "case " << c;
  }
  for (int c = 0; c < 4; ++c) {
    const std::string p = text(8000), q = text(700);
    ASSERT_TRUE(SameLocal(p, q, kScor)) << "no word, case " << c;
  }
}
