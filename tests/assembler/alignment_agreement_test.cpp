// The engine against the plain reference on random pairs: identical segments, positions,
// identities, offsets and placed texts.
#include <gtest/gtest.h>

#include "alignment_reference.h"
#include "assembler/align_buffers.h"
#include "assembler/alignment_engine.h"
#include "random_pairs.h"

namespace {
// The sanitizer build runs a fifth of the cases to stay quick.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCases = 20000;
#else
constexpr int kCases = 100000;
#endif
const REngScor kScor{10, -9, -20};
const REngAsm kAsm{20, 75, 25};

// The engine's local alignment and placement against the reference's, on the same texts.
::testing::AssertionResult SameLocal(const std::string& a, const std::string& b, const REngScor& s) {
  std::string ea = a, eb = b, ra = a, rb = b;
  int e[4], r[4];
  if (!LocalAlign(ea, eb, e[0], e[1], e[2], e[3], s)) return ::testing::AssertionFailure() << "no memory";
  RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], s);
  if (ea == ra && eb == rb && std::equal(e, e + 4, r)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\nA=" << a << "\nB=" << b << "\nengine " << ea << " / " << eb << " "
                                       << e[0] << "," << e[1] << "," << e[2] << "," << e[3] << "\nreference " << ra
                                       << " / " << rb << " " << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
}

::testing::AssertionResult SamePlacement(const std::string& p, const std::string& q) {
  std::string eq = q, rq = q;
  const int e = SubStringAlign(p, eq), r = RefSubStringAlign(p, rq);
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
    std::string out;
    for (char c : s) {
      const int r = pick(0, 99);
      if (r < 3) out += gen.Text(1, two);
      else if (r < 5) out += c, out += gen.Text(1, two);
      else if (r >= 7) out += c;
    }
    return out.empty() ? std::string("A") : out;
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
