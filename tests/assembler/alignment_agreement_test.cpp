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
    std::string ea = a, eb = b, ra = a, rb = b;
    int e[4], r[4];
    ASSERT_TRUE(LocalAlign(ea, eb, e[0], e[1], e[2], e[3], kScor));
    RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], kScor);
    ASSERT_TRUE(ea == ra && eb == rb && std::equal(e, e + 4, r))
        << "case " << c << "\nA=" << a << "\nB=" << b << "\nengine " << ea << " / " << eb
        << " " << e[0] << "," << e[1] << "," << e[2] << "," << e[3] << "\nreference " << ra
        << " / " << rb << " " << r[0] << "," << r[1] << "," << r[2] << "," << r[3];

    float ei = -1, ri = -1;
    const REngAsm as = c % 2 ? kAsm : REngAsm{10, 80, 0};
    ASSERT_EQ(OverlapTestEx(a, b, kScor, as, ei), RefOverlapTestEx(a, b, kScor, as, ri)) << c;
    ASSERT_EQ(ei, ri) << c;

    // Place the shorter in the longer, as the pre-contig does.
    const std::string& p = a.size() >= b.size() ? a : b;
    std::string eq = a.size() >= b.size() ? b : a, rq = eq;
    ASSERT_EQ(SubStringAlign(p, eq), RefSubStringAlign(p, rq)) << "case " << c << "\nP=" << p
                                                               << "\nQ=" << rq;
    ASSERT_EQ(eq, rq) << "case " << c;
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
      std::string ea = a, eb = b, ra = a, rb = b;
      int e[4], r[4];
      ASSERT_TRUE(LocalAlign(ea, eb, e[0], e[1], e[2], e[3], s));
      RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], s);
      ASSERT_TRUE(ea == ra && eb == rb && std::equal(e, e + 4, r)) << s.Match << " case " << c;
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

    std::string ea = p, eb = q, ra = p, rb = q;
    int e[4], r[4];
    ASSERT_TRUE(LocalAlign(ea, eb, e[0], e[1], e[2], e[3], kScor));
    RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], kScor);
    ASSERT_TRUE(ea == ra && eb == rb && std::equal(e, e + 4, r))
        << "case " << c << "\nA=" << p << "\nB=" << q << "\nengine " << e[0] << "," << e[1] << ","
        << e[2] << "," << e[3] << "\nreference " << r[0] << "," << r[1] << "," << r[2] << "," << r[3];

    std::string eq = q, rq = q;
    ASSERT_EQ(SubStringAlign(p, eq), RefSubStringAlign(p, rq)) << "case " << c << "\nP=" << p << "\nQ=" << q;
    ASSERT_EQ(eq, rq) << "case " << c;
  }
}
