#include <gtest/gtest.h>

#include <functional>

#include "kestro/assertion.h"
#include "sanger/double_peaks.h"
#include "sanger/invariant.h"
#include "sanger/iupac.h"
#include "sanger/vyre_abstract_snp.h"
#include "synthetic_trace.h"

namespace {
const char* const kClean = "ACGTACGTACGTACGTACGT";

struct Snp : ::testing::Test {
  TRamLog log;
  TVyreAbstractSnp s{&log};
  void SetUp() override { synth::Regular(s, kClean); }
};
}  // namespace

// Base 9 (A, dome area 1000) with a G dome of top 120 (area 600) at the same place:
// 60 % of the called area, wholly under it (overlap 100 %).
TEST_F(Snp, HeterozygousPositionBecomesItsCode) {
  synth::AddDome(s, 2, 90, 120);
  s.DetectDoublePeaks();
  EXPECT_EQ(s.TotalMutations, 1);
  EXPECT_EQ(s.getBase(9), 'R');
  EXPECT_EQ(s.getSnpOrig(9), 'A');
  EXPECT_EQ(s.getSnpArea(9), 60);
  EXPECT_EQ(s.getSnpOverlap(9), 100);
  EXPECT_EQ(s.GetPeakHeightRatio(9), "120:200");
  EXPECT_FALSE(s.TracesFilled());
  s.DetectDoublePeaks();  // starts again from the called letters
  EXPECT_EQ(s.TotalMutations, 1);
  EXPECT_EQ(s.getBase(9), 'R');
  EXPECT_EQ(s.getSnpOrig(9), 'A');
  s.RestoreDoublePeaks();
  EXPECT_EQ(s.Bases(), kClean);
  EXPECT_EQ(s.getSnpOrig(9), '\0');
}

TEST_F(Snp, CleanTraceHasNone) {
  s.DetectDoublePeaks();
  EXPECT_EQ(s.TotalMutations, 0);
  EXPECT_EQ(s.Bases(), kClean);
}

// Area ratio 500 / 1000 = 50 % exactly: accepted at the default 50, refused at 51.
// Two equal second peaks: the channel scanned first (C) wins.
TEST_F(Snp, ThresholdsAndTies) {
  const struct {
    int ch, top, areaRatio;
    char expected;
  } cases[] = {{2, 100, 50, 'R'}, {2, 100, 51, 'A'}, {2, 60, 30, 'R'}, {2, 60, 31, 'A'}};
  for (const auto& c : cases) {
    synth::Regular(s, kClean);
    synth::AddDome(s, c.ch, 90, c.top);
    s.EngSNP.AreaRatio = c.areaRatio;
    s.DetectDoublePeaks();
    EXPECT_EQ(s.getBase(9), c.expected) << c.top << " " << c.areaRatio;
  }
  synth::Regular(s, kClean);
  s.EngSNP = REngSNP{};
  synth::AddDome(s, 1, 90, 150);
  synth::AddDome(s, 3, 90, 150);
  s.DetectDoublePeaks();
  EXPECT_EQ(s.getBase(9), 'M');
}

// Letters the pass does not test: ambiguity codes count, N, gaps and letters without a
// channel are skipped; the first and last good base are never examined.
TEST_F(Snp, LettersAndRangeOfThePass) {
  s.setBase(5, 'R');
  s.setBase(6, 'X');
  s.setBase(7, '-');
  s.setBase(8, 'n');
  s.setBase(3, 'Y');    // the first good base
  synth::AddDome(s, 0, 190, 150);  // base 19 (G) would become R, but it is the last good base
  synth::AddDome(s, 0, 180, 150);  // base 18 (C) gets an A peak -> M
  s.SetGoodQVStart(3);
  s.SetLastGoodBase(19);
  s.DetectDoublePeaks();
  EXPECT_EQ(s.TotalMutations, 2);
  EXPECT_EQ(s.getBase(5), 'R');
  EXPECT_EQ(s.getSnpOrig(5), 'R');
  EXPECT_EQ(s.getSnpOrig(3), '\0');
  EXPECT_EQ(s.getBase(6), 'X');
  EXPECT_EQ(s.getBase(18), 'M');
  EXPECT_EQ(s.getBase(19), 'G');
}

// A base whose own dome is not above 15 % of the mean dome area is never tested further.
TEST_F(Snp, SmallOwnDomeIsNoDoublePeak) {
  for (int p = 85; p <= 95; ++p) {
    RSample r = s.getSample(p);
    r.HeightA = p == 90 ? 100 : 0;  // area 100 <= 0.15 x mean
    r.HeightG = static_cast<std::uint16_t>(100 - 10 * std::abs(p - 90));
    s.setSample(p, r);
  }
  s.DetectDoublePeaks();
  EXPECT_EQ(s.getBase(9), 'A');
  TVyreAbstractSnp none(&log);
  none.setNoBases(10);
  try {
    none.DetectDoublePeaks();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Sample has no chromatogram: " + none.ScreenName());
  }
}

TEST(SnpWindow, RoundHalfEven) {
  const struct {
    double x;
    long long r;
  } cases[] = {{2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3}, {0.5, 0}, {-0.5, 0}, {-1.5, -2}, {7, 7}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.r) << c.x;
}

TEST(Iupac, CodesAndTheirBases) {
  const struct {
    char a, b, code;
  } pairs[] = {{'A', 'C', 'M'}, {'C', 'G', 'S'}, {'A', 'G', 'R'}, {'G', 'T', 'K'}, {'A', 'T', 'W'}, {'C', 'T', 'Y'}};
  for (const auto& p : pairs) {
    EXPECT_EQ(MakeIUPAC(p.a, p.b), p.code);
    EXPECT_EQ(MakeIUPAC(p.b, p.a), p.code);
    EXPECT_EQ(ExtractBase(p.code, p.a), p.b);
    EXPECT_EQ(ExtractBase(p.code, p.b), p.a);
  }
}

TEST(Iupac, Refusals) {
  auto message = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no failure";
  };
  const struct {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[] { MakeIUPAC('A', 'A'); }, "Invalid IUPAC input (1)."},
      {[] { MakeIUPAC('a', 'C'); }, "Low case base in MakeIUPAC! Base1: a"},
      {[] { MakeIUPAC('A', 't'); }, "Low case base in MakeIUPAC! Base2: t"},
      {[] { MakeIUPAC('N', 'C'); }, "Assertion failure"},
      {[] { MakeIUPAC('A', '-'); }, "Assertion failure"},
      {[] { ExtractBase('Y', 'A'); }, "Assertion failure"},
      {[] { ExtractBase('N', 'A'); }, "Assertion failure"},
      {[] { ExtractBase('y', 'C'); }, "Low case base in ExtractBase! Base1: y"},
      {[] { ExtractBase('Y', 'c'); }, "Low case base in ExtractBase! Base2: c"},
  };
  for (const auto& c : cases) EXPECT_EQ(message(c.call), c.text);

  // Without checks (the console): lower-case pairs work, mixed case is refused.
  SetAssertionsEnabled(false);
  EXPECT_EQ(MakeIUPAC('t', 'g'), 'K');
  const std::string mixed = message([] { MakeIUPAC('a', 'C'); });
  EXPECT_EQ(ExtractBase('Y', 'A'), '&');
  SetAssertionsEnabled(true);
  EXPECT_EQ(mixed, "Invalid IUPAC input (1).");
}
