#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "kestro/assertion.h"
#include "kestro/numeric_helpers.h"
#include "sanger/invariant.h"
#include "sanger/qv_measures.h"
#include "sanger/vyre_abstract_qv.h"
#include "synthetic_trace.h"

namespace {
struct Qv : ::testing::Test {
  TRamLog log;
  TVyreAbstractQV s{&log};
  void SetUp() override { log.SetVerbosity(lvVerbose); }
};
}  // namespace

// Regular trace: peaks every 10 positions, height p = 200, triangles 200,160,...,0 with
// feet at P - 5 and P + 5, no other channel above 0. By hand, for every base:
//   PeakSp     = 10 / 10 x 100                               = 100
//   UnCaR7/3   = 100 - 1 / 200 x 100 (uncalled max 0 -> 1)  = 99.5, UnCaR = 99.5
//   PeakHeight = 200 x 100 / 200 (average peak height 200)  = 100
//   Background : dome P-5..P+5, noise 0 -> m = 0.1
//                0.0059 x 0.01 - 1.5537 x 0.1 + 71           = 70.844689
//   Amplitude  = (200 - max(H(P-5), H(P+5))) x 100 / 200     = 100
// QV = RoundHalfUp(min(...)) = RoundHalfUp(70.844689) = 71.
TEST_F(Qv, RegularTraceGivesTheHandComputedQV) {
  synth::Regular(s, "ACGTACGTACGTACGTACGT");
  const TQvData d = [&] {
    RWorkTraces w;
    w.Fill(s.Trace());
    return ComputeQvData(s.View(), w);
  }();
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(d[i].PeakSp, 100);
    EXPECT_FLOAT_EQ(d[i].UnCaR7, 99.5f);
    EXPECT_FLOAT_EQ(d[i].UnCaR3, 99.5f);
    EXPECT_FLOAT_EQ(d[i].UnCaR, 99.5f);
    EXPECT_FLOAT_EQ(d[i].PeakHeight, 100);
    EXPECT_FLOAT_EQ(d[i].Background, 70.844689f);
    EXPECT_FLOAT_EQ(d[i].Amplitude, 100);
  }
  s.CalculateQVs();
  for (int i = 1; i <= s.NoOfBases(); ++i) EXPECT_EQ(s.getQV(i), 71) << i;
  EXPECT_TRUE(s.QVExist());
  EXPECT_TRUE(s.QvComputedInternally());
  EXPECT_FALSE(s.TracesFilled());
  EXPECT_NE(log.Text().find("QVs computed with DNA Tolvo's internal algorithm."), std::string::npos);
}

// One switch makes its single measure the QV (rounded half up: 99.5 gives 100).
TEST_F(Qv, SingleMeasureSwitches) {
  const struct {
    bool TVyreAbstractQV::*flag;
    int qv;
  } cases[] = {{&TVyreAbstractQV::dbgShowPeakSp, 100},     {&TVyreAbstractQV::dbgShowUnCaR, 100},
               {&TVyreAbstractQV::dbgShowPeakHeight, 100}, {&TVyreAbstractQV::dbgShowBackground, 71},
               {&TVyreAbstractQV::dbgShowAmplitude, 100},  {&TVyreAbstractQV::dbgShowCombined, 0}};
  for (const auto& c : cases) {
    TVyreAbstractQV t(&log);
    t.dbgShowCombined = false;
    synth::Regular(t, "ACGTACGTAC");
    if (c.flag != &TVyreAbstractQV::dbgShowCombined) t.*c.flag = true;  // none set: -777 -> 0
    t.CalculateQVs();
    EXPECT_EQ(t.getQV(5), c.qv);
  }
}

// N gets 0; an ambiguity letter gets 0 through its Background of 0; a base whose dome
// has another channel at the same height has noise 100 % -> Background
// 0.0059 x 10000 - 155.37 + 71 = -25.37 -> QV 0, its neighbours keep 71.
TEST_F(Qv, UncalledLettersAndNoisyDomesGetZero) {
  synth::Regular(s, "ACGTACGTACGTACGTACGT");
  s.setBase(5, 'N');
  s.setBase(8, 'R');
  synth::AddDome(s, 0, 120, 200);  // base 12 (T) gets an A dome of its own size
  s.CalculateQVs();
  EXPECT_EQ(s.getQV(5), 0);
  EXPECT_EQ(s.getQV(8), 0);
  EXPECT_EQ(s.getQV(12), 0);
  RWorkTraces w;
  w.Fill(s.Trace());
  EXPECT_FLOAT_EQ(ComputeQvData(s.View(), w)[12].Background, -25.37f);
  EXPECT_FLOAT_EQ(Noise2SignalPercent(s.View(), w, 12), 100);
  EXPECT_EQ(s.getQV(2), 71);
  EXPECT_EQ(s.getQV(16), 71);
}

TEST_F(Qv, SixBasesAreLeftUntouchedSevenGetQVs) {
  synth::Regular(s, "ACGTAC");
  for (int i = 1; i <= 6; ++i) s.setQV(i, 33);
  s.CalculateQVs();
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.getQV(i), 33);
  EXPECT_FALSE(s.QVExist());
  EXPECT_FALSE(s.QvComputedInternally());
  synth::Regular(s, "ACGTACG");
  s.CalculateQVs();
  EXPECT_TRUE(s.QVExist());
  EXPECT_EQ(s.getQV(4), 71);
}

TEST_F(Qv, FailuresAndClear) {
  s.setNoBases(10);
  try {
    s.CalculateQVs();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Non chromatogram file!");
  }
  synth::Regular(s, "ACGTACGTAC", 0);  // no signal at any peak
  EXPECT_THROW(s.CalculateQVs(), EAssertionFailed);
  EXPECT_FALSE(s.TracesFilled());
  EXPECT_FALSE(s.QVExist());
  for (int badPeak : {0, -4, 5000}) {  // a base without a usable peak position
    synth::Regular(s, "ACGTACGTAC");
    s.setPtr2Smpl(3, badPeak);
    EXPECT_THROW(s.CalculateQVs(), EInvariant) << badPeak;
    EXPECT_FALSE(s.TracesFilled());
  }
  synth::Regular(s, "ACGTACGTAC");
  s.CalculateQVs();
  s.Clear();
  EXPECT_FALSE(s.QVExist());
  EXPECT_FALSE(s.QvComputedInternally());
  EXPECT_THROW(s.AverageQV(), EAssertionFailed);
}

TEST(QvFromMeasures, RoundingLimitsAndChoice) {
  const RQvChoice combined;
  auto all = [](float v) { return RTempQvData{v, v, v, v, v, v, v}; };
  const struct {
    RTempQvData d;
    char letter;
    int qv;
  } cases[] = {
      {all(99.5f), 'A', 100},  {all(99.49f), 'A', 99}, {all(70.5f), 'C', 71}, {all(70.49f), 'c', 70},
      {all(150), 'G', 100},    {all(-5), 'T', 0},      {all(80), 'N', 0},     {all(80), 'n', 0},
      {{100, 90, 0, 0, 100, 100, 100}, 'A', 90},        // UnCaR is the smallest
      {{100, 100, 0, 0, 100, 100, 12.5f}, 'A', 13},     // Amplitude; UnCaR7/3 take no part
  };
  for (const auto& c : cases) EXPECT_EQ(QvFromMeasures(c.d, c.letter, combined), c.qv) << c.letter;
}

// The QV as first written, with std::min and std::clamp: the branch-free form must give
// the same for every value, NaN and infinities included, in every field.
namespace {
int QvByBranches(const RTempQvData& d, char letter) {
  if (letter == 'N' || letter == 'n') return 0;
  const float q = std::min({d.PeakHeight, d.Background, d.Amplitude, d.PeakSp, d.UnCaR});
  return RoundHalfUp(std::clamp(q, 0.0f, 100.0f));
}
}  // namespace

TEST(QvFromMeasures, SameAsTheMinimumAndRoundingByBranches) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  // Every five-field combination of values around the limits and a rounding edge.
  const float edges[] = {nan,  -inf, -5,          -0.0f, 0,   tiny, std::nextafter(0.5f, 0.0f), 0.5f, 70.5f,
                         std::nextafter(70.5f, 0.0f), 99.5f, std::nextafter(99.5f, 0.0f), 100, 100.5f, inf};
  const RQvChoice combined;
  for (float a : edges)
    for (float b : edges)
      for (float c : edges)
        for (float d : edges)
          for (float e : edges) {
            const RTempQvData m{a, e, 0, 0, b, c, d};  // PeakSp, UnCaR, -, -, PeakHeight, Background, Amplitude
            ASSERT_EQ(QvFromMeasures(m, 'A', combined), QvByBranches(m, 'A'))
                << a << " " << b << " " << c << " " << d << " " << e;
          }
  // Each value near every half step, and a fine grid over -1..101.
  auto same = [&](float q) {
    const RTempQvData m{q, q, q, q, q, q, q};
    return QvFromMeasures(m, 'G', combined) == QvByBranches(m, 'G');
  };
  for (int k = 0; k <= 100; ++k) {
    float q = static_cast<float>(k) + 0.5f;
    for (int step = 0; step < 64; ++step) q = std::nextafter(q, 0.0f);
    for (int step = 0; step < 128; ++step, q = std::nextafter(q, 200.0f)) ASSERT_TRUE(same(q)) << q;
  }
  for (float q = -1; q <= 101; q += 1.0f / 1024) ASSERT_TRUE(same(q)) << q;
}

// The combined QVs of a whole sample, four bases at a time, against the QV of each base:
// every five-field combination of the edge values, with letters that do and do not count
// as N, in every lane of a group of four and in the bases after the last whole group.
TEST(QvFromMeasures, CombinedQvsOfASampleEqualTheQvOfEachBase) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float edges[] = {nan, -inf, -0.0f, 0, std::nextafter(0.5f, 0.0f), 0.5f, 70.5f, std::nextafter(99.5f, 0.0f),
                         99.5f, 100, 100.5f, inf};
  const char letters[] = {'A', 'N', 'c', 'n', '-', 'G', 'T', '?', 'a'};
  std::vector<RTempQvData> d(1);
  for (float a : edges)
    for (float b : edges)
      for (float c : edges)
        for (float e : edges)
          for (float f : edges) d.push_back({a, e, 1, 2, b, c, f});  // PeakSp, UnCaR, -, -, PeakHeight, ...
  const RQvChoice combined;
  for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, static_cast<int>(d.size()) - 1}) {
    SCOPED_TRACE(n);
    std::vector<RCell5> cells(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) cells[i].Base = LetterCode(letters[i % std::size(letters)]);
    SetCombinedQvs(d.data(), cells.data(), n);
    for (int i = 1; i <= n; ++i)
      ASSERT_EQ(cells[i].QV, QvFromMeasures(d[i], CellLetter(cells[i]), combined))
          << i << ": " << d[i].PeakSp << " " << d[i].UnCaR << " " << d[i].PeakHeight << " " << d[i].Background
          << " " << d[i].Amplitude << " " << CellLetter(cells[i]);
  }
}

TEST(QvWindow, BasesAroundTheEnds) {
  const struct {
    int i, n, w, L, R;
  } cases[] = {{1, 10, 3, 0, 3}, {3, 10, 3, 2, 3}, {4, 10, 3, 3, 3}, {7, 10, 3, 3, 3},
               {8, 10, 3, 3, 2}, {10, 10, 3, 3, 0}, {1, 7, 1, 0, 1}, {7, 7, 1, 1, 0}};
  for (const auto& c : cases) {
    int L, R;
    BaseWindow(c.i, c.n, c.w, L, R);
    EXPECT_EQ(L, c.L) << c.i;
    EXPECT_EQ(R, c.R) << c.i;
  }
}

// Averages over the good range and the whole sample (integer division).
TEST_F(Qv, AverageQVs) {
  synth::Regular(s, "ACGTACGTAC");
  const int qv[] = {0, 10, 10, 40, 41, 40, 40, 10, 10, 10, 10};
  for (int i = 1; i <= 10; ++i) s.setQV(i, qv[i]);
  s.SetQVExist(true);
  s.SetGoodQVStart(3);
  s.SetLastGoodBase(6);
  EXPECT_EQ(s.AverageQV(), 40);     // 161 / 4
  EXPECT_EQ(s.AverageQVAll(), 22);  // 221 / 10
  EXPECT_EQ(s.AveragePeakHeight(), 200);
}

// The window maxima of uncalled heights agree with a plain walk over the positions,
// across block borders and for empty ranges.
TEST(UncalledHeights, RangeMaxMatchesAPlainWalk) {
  TRamLog log;
  TVyreAbstract s(&log);
  s.SetNoOfSamples(100);
  unsigned seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int p = 1; p <= 100; ++p)
    s.setSample(p, RSample{static_cast<std::uint16_t>(next() % 50), static_cast<std::uint16_t>(next() % 50),
                           static_cast<std::uint16_t>(next() % 50), static_cast<std::uint16_t>(next() % 50), 0});
  RWorkTraces w;
  w.Fill(s.Trace());
  const TUncalledHeights u(w);
  for (int c = 0; c < 4; ++c) {
    for (int from = 1; from <= 100; from += 3) {
      for (int to = from - 1; to <= 100; to += 5) {
        int expected = 0;
        for (int p = from; p <= to; ++p) {
          const RTracePoint& r = s.Trace()[p];
          for (int x = 0; x < 4; ++x)
            if (x != c && ChannelHeight(r, x) <= ChannelHeight(r, c)) expected = std::max<int>(expected, ChannelHeight(r, x));
        }
        ASSERT_EQ(u.RangeMax(c, from, to), expected) << c << " " << from << ".." << to;
      }
    }
  }
}
