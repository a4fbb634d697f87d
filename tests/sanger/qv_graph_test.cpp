// The QV picture of a chromatogram sample, checked pixel by pixel: grey trimmed strips,
// pale green in between, and a navy line through one QV per pixel column.
#include <gtest/gtest.h>

#include <cmath>

#include "sample_fixture.h"
#include "sanger/qv_graph.h"

namespace {

int Qv(int i) { return 20 + (i * 7) % 41; }  // 20..60

TEST(QVGraph, FiveHundredBasesInTwoHundredFiftyColumns) {
  TRamLog log;
  TVyreObj s(&log);
  fixture::Fill(s, std::string(500, 'A'), 2);
  for (int i = 1; i <= 500; ++i) {
    s.setQV(i, Qv(i));
    s.setBaseGr(i, i < 51 || i > 440);  // good range 51..440
  }
  const TImage32 img = BuildQVGraph(s, 250, 100);
  ASSERT_EQ(img.Width(), 250);
  ASSERT_EQ(img.Height(), 100);

  const TColor green = RGBColor(208, 255, 208), grey = RGBColor(192, 192, 192), navy = RGBColor(0, 0, 128);
  // 2 bases per pixel: the left strip ends before x = R(51 / 2) = 26 (25.5 to even), the
  // right one starts at x = R(440 / 2) = 220. The line stays within y 40..80.
  EXPECT_EQ(img.PixelColor(0, 5), grey);
  EXPECT_EQ(img.PixelColor(25, 5), grey);
  EXPECT_EQ(img.PixelColor(26, 5), green);
  EXPECT_EQ(img.PixelColor(219, 95), green);
  EXPECT_EQ(img.PixelColor(220, 95), grey);
  EXPECT_EQ(img.PixelColor(249, 0), grey);

  // Column x shows base p = 1 + 2x (p = 1, 3, 5 ... 499): 250 points; each is the start
  // of the next segment, so all but the last are drawn.
  for (int x = 0; x < 249; ++x) {
    const int y = static_cast<int>(std::nearbyint(100 - Qv(1 + 2 * x) / 1.0));
    ASSERT_EQ(img.PixelColor(x, y), navy) << "x " << x << " y " << y;
  }
  // The first segment rises from the bottom edge at x = 0.
  EXPECT_EQ(img.PixelColor(0, 99), navy);
  EXPECT_EQ(img.PixelColor(0, 100 - Qv(1) + 1), navy);
  // Nothing of the line above y = 40 or right of the last point.
  for (int x = 0; x < 250; ++x) ASSERT_NE(img.PixelColor(x, 39), navy) << x;
}

TEST(QVGraph, SampleWithoutTraceIsRefused) {
  TRamLog log;
  TVyreObj s(&log);
  fixture::Fill(s, "ACGTACGTACGT");
  EXPECT_EQ(fixture::FailureOf([&] { BuildQVGraph(s, 10, 10); }), "TVyreObjEx.BuildQVGraph - Object has no chroma");
}

}  // namespace
