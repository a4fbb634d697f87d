/*
 * Checks gradient drawing against index formulas worked out separately in this test. The style
 * table gives the pattern size and the ramp entry for each pixel; a black to white ramp turns an
 * entry number into a grey level, so a rendered widget can be compared pixel by pixel.
 * GradientRamp is tested on its own with numbers, because the widget builds its pattern from such
 * a ramp. The later tests cover setters and update brackets, the custom handler, stretching to the
 * widget's size and the circular shape.
 */
#include "kestro_qt/gradient.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace {
using S = TGradientStyle;

// The ramp index of each pattern pixel, written out from the style table one by one.
int Centre(int t) { return t <= 180 ? 180 - t : t - 181; }
// Rounding to the nearest integer just fits the ramp: the farthest corner is 180 by 180 away,
// about 254.56, which gives 255. Centre never exceeds 180, since it runs from 180 down to 0 at t =
// 180, is 0 again at 181 and climbs back to 180 at 361.
int Dist(int dx, int dy) { return int(std::lround(std::sqrt(double(dx * dx + dy * dy)))); }

// w and h are the size of the unstretched pattern. index is a plain function pointer, so its
// lambdas cannot capture and each formula has the edges of its own pattern written in.
struct StyleRef {
  S style;
  int w, h;
  int (*index)(int x, int y);
};

// A side of 181 covers distances 0 to 180, and 362 is two mirrored halves of that. Linear and
// reflected styles are one pixel thick because their colour does not change in that direction.
const StyleRef kStyles[] = {
    {S::gsRadialC, 362, 362, [](int x, int y) { return Dist(Centre(x), Centre(y)); }},
    {S::gsRadialT, 362, 181, [](int x, int y) { return Dist(Centre(x), y); }},
    {S::gsRadialB, 362, 181, [](int x, int y) { return Dist(Centre(x), 180 - y); }},
    {S::gsRadialL, 181, 362, [](int x, int y) { return Dist(x, Centre(y)); }},
    {S::gsRadialR, 181, 362, [](int x, int y) { return Dist(180 - x, Centre(y)); }},
    {S::gsRadialTL, 181, 181, [](int x, int y) { return Dist(x, y); }},
    {S::gsRadialTR, 181, 181, [](int x, int y) { return Dist(180 - x, y); }},
    {S::gsRadialBL, 181, 181, [](int x, int y) { return Dist(x, 180 - y); }},
    {S::gsRadialBR, 181, 181, [](int x, int y) { return Dist(180 - x, 180 - y); }},
    {S::gsLinearH, 256, 1, [](int x, int) { return x; }},
    {S::gsLinearV, 1, 256, [](int, int y) { return y; }},
    {S::gsReflectedH, 1, 512, [](int, int y) { return y <= 255 ? 255 - y : y - 256; }},
    {S::gsReflectedV, 512, 1, [](int x, int) { return x <= 255 ? 255 - x : x - 256; }},
    {S::gsDiagonalLF, 128, 129, [](int x, int y) { return x + y; }},
    {S::gsDiagonalLB, 128, 129, [](int x, int y) { return y - x + 127; }},
    {S::gsDiagonalRF, 256, 256, [](int x, int y) { return std::abs(x + y - 255); }},
    {S::gsDiagonalRB, 256, 256, [](int x, int y) { return std::abs(x - y); }},
    {S::gsArrowL, 129, 256, [](int x, int y) { return y <= 127 ? 255 - x - y : y - x; }},
    {S::gsArrowR, 129, 256, [](int x, int y) { return y <= 127 ? x - y + 127 : x + y - 128; }},
    {S::gsArrowU, 256, 129, [](int x, int y) { return x <= 127 ? 255 - x - y : x - y; }},
    {S::gsArrowD, 256, 129, [](int x, int y) { return x <= 127 ? y - x + 127 : x + y - 128; }},
    {S::gsDiamond, 256, 256, [](int x, int y) {
       // The four quadrants meet at entry 1, not 0: (127, 127) gives 255 - 254 = 1 and (128, 128)
       // gives 256 - 255 = 1. The outer corners all reach 255.
       if (x < 128 && y < 128) return 255 - x - y;
       if (y < 128) return x - y;
       if (x < 128) return y - x;
       return x + y - 255;
     }},
    {S::gsButterfly, 256, 256, [](int x, int y) {
       // High entries lie at the middle of the top and bottom edges, low ones at the middle of the
       // left and right: (127, 0) gives 255 and (0, 128) gives 0.
       if (x < 128 && y < 128) return x - y + 128;
       if (y < 128) return 383 - x - y;
       if (x < 128) return x + y - 128;
       return y - x + 128;
     }},
    {S::gsRadialRect, 512, 512, [](int x, int y) { return std::min(std::min(x, y), std::min(511 - x, 511 - y)); }},
};

int Red(const TGradientColors& c, int i) { return qRed(c[i]); }
}  // namespace

// 255 * 50 / 100 is 127.5, which plain integer division would cut to 127. The ramp's turning point
// at rotation 50 depends on getting 128. A zero divisor yields -1 instead of a crash.
TEST(Gradient, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(255, 50, 100), 128);
  EXPECT_EQ(MulDiv(255, -50, 100), -128);
  EXPECT_EQ(MulDiv(5, 1, 2), 3);
  EXPECT_EQ(MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(MulDiv(7, 1, 3), 2);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// Black to white makes ramp entry i the grey i, so each rendered pixel shows its index.
TEST(Gradient, EveryStyleRendersItsFormula) {
  for (const StyleRef& s : kStyles) {
    TGradient g;
    g.SetColorBegin(0x000000);
    g.SetColorEnd(0xFFFFFF);
    g.SetStyle(s.style);
    QImage pattern;
    ASSERT_TRUE(g.CopyPatternTo(&pattern));
    ASSERT_EQ(pattern.size(), QSize(s.w, s.h)) << int(s.style);
    // At the pattern's own size, one widget pixel shows one pattern pixel, with no stretching
    // involved.
    g.resize(s.w, s.h);
    QImage shot(g.size(), QImage::Format_ARGB32);
    g.render(&shot);
    // Mismatches are counted so that a broken style gives one failure message and not up to 512 *
    // 512 of them.
    int bad = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const int i = s.index(x, y);
        // qRgb keeps the low eight bits of each channel, so without this check an index of 256
        // would pass for 0.
        ASSERT_TRUE(i >= 0 && i <= 255) << int(s.style) << " " << x << "," << y;
        bad += shot.pixel(x, y) != qRgb(i, i, i);
      }
    EXPECT_EQ(bad, 0) << "style " << int(s.style);
  }
}

TEST(Gradient, RampShiftAndRotation) {
  // Red differs by 200 between the two colours, fewer than the 255 steps of the ramp, so the
  // truncation shows in the expected values.
  const QColor a(10, 20, 30), b(210, 120, 30);
  // No rotation: entry i = c1 + i*D/255, truncated.
  TGradientColors r = GradientRamp(a, b, 0, 0);
  EXPECT_EQ(Red(r, 0), 10);
  EXPECT_EQ(Red(r, 100), 10 + 100 * 200 / 255);  // 88
  EXPECT_EQ(Red(r, 255), 210);
  // Shift 25 pulls the first colour a quarter of the way: 10 + 50.
  r = GradientRamp(a, b, 25, 0);
  EXPECT_EQ(Red(r, 0), 60);
  EXPECT_EQ(Red(r, 255), 210);
  // Shift -25 pulls the second one back: 210 - 50.
  r = GradientRamp(a, b, -25, 0);
  EXPECT_EQ(Red(r, 255), 160);
  // Rotation 100 runs from the second colour down to the first.
  r = GradientRamp(a, b, 0, 100);
  EXPECT_EQ(Red(r, 0), 210);
  EXPECT_EQ(Red(r, 255), 10);
  // Rotation 50: r = 128, k = 127; the peak is entry 127, back to c1 at 255.
  r = GradientRamp(a, b, 0, 50);
  EXPECT_EQ(Red(r, 127), 210);
  EXPECT_EQ(Red(r, 126), 10 + 126 * 200 / 127);
  // The falling side is counted from the end: entry 200 is 55 steps before 255, and that side is
  // 255 - 127 = 128 steps long. 55 * 200 / 128 truncates to 85, giving 95.
  EXPECT_EQ(Red(r, 200), 10 + 55 * 200 / 128);
  EXPECT_EQ(Red(r, 255), 10);
  // Rotation -50: m = 128; c2 down to c1 at 128 and back up to c2.
  r = GradientRamp(a, b, 0, -50);
  EXPECT_EQ(Red(r, 0), 210);
  EXPECT_EQ(Red(r, 128), 10);
  EXPECT_EQ(Red(r, 255), 210);
  // Equal colours give one colour everywhere.
  r = GradientRamp(a, a, 37, -61);
  for (QRgb c : r) EXPECT_EQ(c, a.rgb());
}

TEST(Gradient, SettersClampAndRebuild) {
  TGradient g;
  g.SetShift(120);
  EXPECT_EQ(g.Shift(), 100);
  g.SetShift(-150);
  EXPECT_EQ(g.Shift(), -100);
  g.SetUseSysColors(true);
  EXPECT_TRUE(g.UseSysColors());
  // Choosing a colour explicitly switches the system colours off.
  g.SetColorBegin(0x0000FF);
  EXPECT_FALSE(g.UseSysColors());
  // Changes made inside the bracket reach the pattern at EndUpdate, so the new style's 256 by 1
  // size can be read after it.
  g.BeginUpdate();
  g.SetStyle(S::gsLinearH);
  QImage copy;
  EXPECT_FALSE(g.CopyPatternTo(&copy));  // not while an update is open
  g.EndUpdate();
  ASSERT_TRUE(g.CopyPatternTo(&copy));
  EXPECT_EQ(copy.size(), QSize(256, 1));
}

TEST(Gradient, CustomWithoutHandlerIsAChequerOfThePlainColours) {
  TGradient g;
  g.SetColorBegin(0x0000FF);  // red
  g.SetColorEnd(0xFF0000);    // blue
  g.SetShift(50);             // not applied to the chequer
  g.SetStyle(S::gsCustom);
  QImage p;
  ASSERT_TRUE(g.CopyPatternTo(&p));
  ASSERT_EQ(p.size(), QSize(2, 2));
  EXPECT_EQ(p.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(p.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(p.pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(p.pixel(0, 1), qRgb(0, 0, 255));
  bool called = false;
  // The handler receives the finished ramp and may replace the image with one of another size,
  // here 3 by 1 in place of the 2 by 2 chequer.
  g.OnCustom = [&](TGradient*, const TGradientColors& ramp, QImage& img) {
    called = true;
    img = QImage(3, 1, QImage::Format_RGB32);
    img.fill(ramp[0]);
  };
  // The handler is assigned directly to a member after the chequer has been built, so the pattern
  // has to be invalidated before the handler is asked for a new one.
  g.InvalidatePattern();
  ASSERT_TRUE(g.CopyPatternTo(&p));
  EXPECT_TRUE(called);
  EXPECT_EQ(p.size(), QSize(3, 1));
}

TEST(Gradient, RenderedOffscreenItStretchesThePattern) {
  TGradient g;
  g.SetColorBegin(0x000000);
  g.SetColorEnd(0xFFFFFF);
  g.SetStyle(S::gsRadialC);
  g.resize(362, 362);
  QImage shot(g.size(), QImage::Format_ARGB32);
  shot.fill(Qt::transparent);
  g.render(&shot);
  const TGradientColors ramp = GradientRamp(Qt::black, Qt::white, 0, 0);
  // The points include both middle pixels, 180 and 181, which share entry 0, and the corner at
  // entry 255. (90, 300) is 90 by 119 from the centre, which rounds to 149.
  for (QPoint p : {QPoint(0, 0), QPoint(180, 180), QPoint(181, 181), QPoint(90, 300), QPoint(361, 5)})
    EXPECT_EQ(shot.pixel(p), ramp[Dist(Centre(p.x()), Centre(p.y()))] | 0xFF000000u) << p.x() << "," << p.y();

  // Twice the size: every pattern pixel covers two by two.
  g.SetStyle(S::gsLinearH);
  g.resize(512, 4);
  QImage wide(g.size(), QImage::Format_ARGB32);
  g.render(&wide);
  // Pixels 200 and 201 both show entry 100, so the stretch must repeat pixels and not blend
  // neighbours.
  for (int x : {0, 1, 100, 201, 510, 511}) EXPECT_EQ(qRed(wide.pixel(x, 2)), qRed(ramp[x / 2])) << x;
}

TEST(Gradient, CircleShapeIsCentredAndLeavesTheRestTransparent) {
  TGradient g;
  // Equal colours make the whole ramp red, so a pixel inside the circle can be tested whatever the
  // style.
  g.SetColorBegin(0x0000FF);
  g.SetColorEnd(0x0000FF);
  g.SetShape(TGradientShape::Circle);
  g.resize(200, 100);
  QImage shot(g.size(), QImage::Format_ARGB32);
  shot.fill(Qt::transparent);
  // Rendering without DrawWindowBackground keeps Qt from filling the widget's background, which
  // would hide the transparent area. The circle is 100 across and centred in 200, so it spans x
  // from about 50 to 150. (55, 5) lies about 64 from the centre, beyond the radius of 50.
  g.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(qAlpha(shot.pixel(10, 50)), 0);
  EXPECT_EQ(qAlpha(shot.pixel(48, 50)), 0);
  EXPECT_EQ(shot.pixel(52, 50), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(147, 50), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(shot.pixel(152, 50)), 0);
  EXPECT_EQ(qAlpha(shot.pixel(55, 5)), 0);  // outside the circle's corner
}
