#include "sanger/end_trim.h"

#include <gtest/gtest.h>

#include <vector>

#include "sanger/invariant.h"
#include "sanger/vyre_abstract_qv.h"
#include "synthetic_trace.h"

namespace {
// Cells with the given QVs (element 0 unused).
std::vector<RCell5> WithQVs(const std::vector<int>& qv) {
  std::vector<RCell5> c(qv.size() + 1);
  for (size_t i = 0; i < qv.size(); ++i) c[i + 1].QV = static_cast<std::uint8_t>(qv[i]);
  return c;
}
// n QVs of low, with good..last (1-based) set to high.
std::vector<int> Block(int n, int good, int last, int low = 5, int high = 40) {
  std::vector<int> q(n, low);
  for (int i = good; i <= last; ++i) q[i - 1] = high;
  return q;
}
std::vector<int> EveryOther(int n) {
  std::vector<int> q(n, 5);
  for (int i = 0; i < n; i += 2) q[i] = 40;
  return q;
}
}  // namespace

TEST(TrimRange, WindowRule) {
  const REngTrim defaults;  // 60 %, 16 bases, QV 20: a window of 17 needs 9.6 good bases
  const struct {
    const char* what;
    std::vector<int> qv;
    REngTrim e;
    bool qvExist;
    RGoodRange range;
  } cases[] = {
      {"low ends", Block(100, 31, 70), defaults, true, {31, 70}},
      {"no QVs", Block(100, 31, 70), defaults, false, {1, 100}},
      {"threshold 1", Block(100, 31, 70), {60, 16, 1}, true, {1, 100}},
      {"nothing good", Block(40, 1, 0), defaults, true, {39, 40}},
      {"9 of 17 good at best", EveryOther(40), defaults, true, {39, 40}},
      {"t = 0.8, one good base", Block(40, 5, 5), {5, 16, 20}, true, {5, 5}},
      // A stray good base before the block: the first window is 24..40, Start its first good base.
      {"stray good base", [] { auto q = Block(100, 31, 70); q[9] = 40; return q; }(), defaults, true, {31, 70}},
      {"stray good base, t = 0.8", [] { auto q = Block(100, 31, 70); q[9] = 40; return q; }(), {5, 16, 20}, true,
       {10, 70}},
      {"good to the last base", Block(60, 11, 60), defaults, true, {11, 60}},
      {"window longer than sample", Block(10, 1, 10), defaults, true, {9, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimRange(WithQVs(c.qv), c.e, c.qvExist), c.range) << c.what;
}

namespace {
struct Trim : ::testing::Test {
  TRamLog log;
  TVyreAbstractQV s{&log};
  void SetUp() override {
    synth::Regular(s, std::string(100, 'A').replace(0, 4, "CGTC"));
    const auto q = Block(100, 31, 70);
    for (int i = 1; i <= 100; ++i) s.setQV(i, q[i - 1]);
    s.SetQVExist(true);
  }
  void ExpectRange(int first, int last) {
    EXPECT_EQ(s.GoodQVStart(), first);
    EXPECT_EQ(s.LastGoodBase(), last);
    for (int i = 1; i <= s.NoOfBases(); ++i) EXPECT_EQ(s.getBaseGr(i), i < first || i > last) << i;
    EXPECT_EQ(s.GoodBases(), s.Bases().substr(first - 1, last - first + 1));
  }
};
}  // namespace

TEST_F(Trim, TrimEndsSetsTheRangeAndFlags) {
  s.TrimEnds();
  ExpectRange(31, 70);
}

// Re-trimming with stricter settings and no passing window leaves the last two bases,
// not a range computed from the previous one.
TEST_F(Trim, RetrimStartsFromTheNewRange) {
  s.TrimEnds();
  s.EngTrim1.GoodQVTresh = 50;
  s.TrimEnds();
  ExpectRange(99, 100);
  s.EngTrim1.GoodQVTresh = 20;
  s.TrimEnds();
  ExpectRange(31, 70);
  s.EngTrim1.GoodQVTresh = 1;
  s.TrimEnds();
  ExpectRange(1, 100);
}

TEST_F(Trim, RefusedSettingsAndRanges) {
  for (REngTrim e : {REngTrim{0, 16, 20}, REngTrim{60, 0, 20}, REngTrim{60, 16, 0}}) {
    s.EngTrim1 = e;
    EXPECT_THROW(s.TrimEnds(), EInvariant);
  }
  // A single base cannot keep a good range.
  s.EngTrim1 = REngTrim{};
  synth::Regular(s, "A");
  try {
    s.TrimEnds();
    FAIL();
  } catch (const EInvariant& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot mark all bases as 'low quality'"), std::string::npos);
  }
}
