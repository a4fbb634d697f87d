#include "viewer/chroma_layout.h"

#include <gtest/gtest.h>

namespace {
// Base b peaks at 12 b: base 1 at 12, the last of 100 bases at 1200; the trace is 1210 long.
int Peak(int b) { return 12 * b; }
constexpr int kBases = 100, kLen = 1210, kWidth = 600;
}  // namespace

TEST(ChromaLayout, CursorRuleCentresTheBaseAndMovesTwelvePixelsPerBaseBeyondTheEnds) {
  struct Case {
    int V;
    bool inside;
    int cursPos, start, deviation;
  } cases[] = {
      // 12 - 300 - 24 = -312: the view starts at 1 with 312 blank pixels.
      {-2, false, 1, 1, 312},
      {0, false, 1, 1, 288},
      // 12 x 10 - 300 = -180.
      {10, true, 10, 1, 180},
      // 12 x 50 - 300 = 300.
      {50, true, 50, 300, 0},
      // 1200 - 300 = 900; five bases beyond the end move the view 60 pixels further.
      {kBases, true, kBases, 900, 0},
      {kBases + 5, false, kBases, 960, 0},
  };
  for (const Case& c : cases) {
    const RCursorPlace p = PlaceCursor(c.V, kWidth, kBases, kLen, Peak);
    EXPECT_EQ(p.InsideSeq, c.inside) << c.V;
    EXPECT_EQ(p.CursPos, c.cursPos) << c.V;
    EXPECT_EQ(p.CursAtSmpl, Peak(c.cursPos)) << c.V;
    EXPECT_EQ(p.SampleStart, c.start) << c.V;
    EXPECT_EQ(p.SmplDeviation, c.deviation) << c.V;
  }
  // A start beyond the trace is pulled back by half the width (a peak past the trace end).
  EXPECT_EQ(PlaceCursor(60, 100, kBases, 600, Peak).SampleStart, 600 - 50);
}

TEST(ChromaLayout, ViewRuleAndTheMappingOfPixelsToTracePositions) {
  const RChromaView v = ViewFrom(300, kWidth, kLen, 0);
  EXPECT_EQ(v.SampleEnd, 900);
  EXPECT_EQ(v.ChromaShift, -300);
  EXPECT_EQ(TracePosAtX(0, v, kLen), 300);
  EXPECT_EQ(TracePosAtX(599, v, kLen), 899);
  EXPECT_EQ(ViewFrom(900, kWidth, kLen, 0).SampleEnd, kLen);  // clipped to the trace

  // Before the trace: nothing under the blank area, position 1 where the blank ends.
  const RChromaView before = ViewFrom(1, kWidth, kLen, 312);
  EXPECT_EQ(before.ChromaShift, 311);
  EXPECT_EQ(TracePosAtX(0, before, kLen), -1);
  EXPECT_EQ(TracePosAtX(310, before, kLen), -1);
  EXPECT_EQ(TracePosAtX(311, before, kLen), 1);

  // Beyond the trace end.
  const RChromaView beyond = ViewFrom(kLen + 1, kWidth, kLen, 0);
  EXPECT_EQ(beyond.SampleStart, -1);
  EXPECT_EQ(EndHatchLeft(beyond, kLen), 0);
  EXPECT_EQ(EndHatchLeft(v, kLen), -1);
  EXPECT_EQ(EndHatchLeft(ViewFrom(900, kWidth, kLen, 0), kLen), kLen - 900);
}

TEST(ChromaLayout, InfoLineRoundsHalvesToEvenAndScaleGivesAFifthOfTheHeight) {
  EXPECT_EQ(InfoLinePixel(100, 25), 25);
  EXPECT_EQ(InfoLinePixel(86, 25), 22);  // 21.5
  EXPECT_EQ(InfoLinePixel(90, 25), 22);  // 22.5
  EXPECT_EQ(InfoLinePixel(94, 25), 24);  // 23.5
  EXPECT_EQ(InfoLinePixel(101, 25), 25);  // 25.25
  EXPECT_FLOAT_EQ(PeakScaleFor(100, 400), 0.05f);
  EXPECT_FLOAT_EQ(PeakScaleFor(100, 0), 20.0f);  // an average of 0 counts as 1
  EXPECT_EQ(TraceY(86, 200, 0.25f), 36);
  EXPECT_EQ(TraceY(86, 10, 0.25f), 84);  // 2.5 goes to 2
  EXPECT_EQ(TraceY(86, 14, 0.25f), 82);  // 3.5 goes to 4
}

TEST(ChromaLayout, CursorBandAndQvBarsSitAroundTheLetter) {
  // Letter x of position 412 with the view at 300: 412 - 300 - 3 = 109.
  EXPECT_EQ(CursorRect(412, -300, 25, 86), (RPixRect{107, 37, 117, 98}));
  // QV 30 rises 30 div 3 - 2 = 8 pixels above the info line's top margin.
  EXPECT_EQ(QvBarRect(109, 25, 30), (RPixRect{109, 13, 116, 21}));
  EXPECT_TRUE(QvBarRect(109, 25, 6).Empty());
  EXPECT_FALSE(QvBarRect(109, 25, 9).Empty());
}

TEST(ChromaLayout, TrimmedEndsAreShadedSixPixelsFromTheGoodPeaks) {
  const RTrimInfo t{kLen, kBases, 5, 90, Peak(5), Peak(90)};
  // View from 1 with 300 blank pixels: x of s is s + 299.
  const RChromaView start = ViewFrom(1, kWidth, kLen, 300);
  EXPECT_EQ(LeftTrimShade(start, t, 100), (RPixRect{300, 0, 60 + 299 - 6, 100}));
  RTrimInfo firstGood = t;
  firstGood.GoodQVStart = 1, firstGood.GoodQVStartS = Peak(1);
  EXPECT_TRUE(LeftTrimShade(start, firstGood, 100).Empty());
  EXPECT_TRUE(RightTrimShade(start, t, 100).Empty());  // the good end is not in view

  const RChromaView end = ViewFrom(900, kWidth, kLen, 0);
  EXPECT_TRUE(LeftTrimShade(end, t, 100).Empty());
  EXPECT_EQ(RightTrimShade(end, t, 100), (RPixRect{1080 - 900 + 6, 0, kLen - 900 + 6, 100}));
  RTrimInfo allGood = t;
  allGood.LastGoodBase = kBases;
  EXPECT_TRUE(RightTrimShade(end, allGood, 100).Empty());
}

TEST(ChromaLayout, LettersShownAndTheirColours) {
  const RTraceToggles none{false, false, false, false};
  for (char c : std::string("ACGTacgt")) {
    EXPECT_TRUE(IsBaseShown(c, RTraceToggles{})) << c;
    EXPECT_FALSE(IsBaseShown(c, none)) << c;
  }
  for (char c : std::string("NRYKM-")) EXPECT_TRUE(IsBaseShown(c, none)) << c;
  EXPECT_FALSE(IsBaseShown('G', RTraceToggles{true, true, false, true}));

  const RLetterColors colors{1, 2, 3, 4, 5};
  EXPECT_EQ(LetterStyle('A', false, colors).Color, 1u);
  EXPECT_EQ(LetterStyle('T', false, colors).Color, 4u);
  EXPECT_EQ(LetterStyle('N', false, colors).Color, 5u);
  EXPECT_EQ(LetterStyle('R', false, colors).Color, kMutationPurple);
  EXPECT_EQ(LetterStyle('-', false, colors).Color, kMutationPurple);
  // Highlight mode: ambiguity letters black on a box, everything else grey.
  for (char c : std::string("BDHKMRSVWYbdhkmrsvwy")) {
    EXPECT_TRUE(LetterStyle(c, true, colors).Box) << c;
    EXPECT_EQ(LetterStyle(c, true, colors).Color, 0xFF000000u) << c;
  }
  for (char c : std::string("ACGTN-")) {
    EXPECT_FALSE(LetterStyle(c, true, colors).Box) << c;
    EXPECT_EQ(LetterStyle(c, true, colors).Color, 5u) << c;
  }
}
