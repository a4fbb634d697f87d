/*
 * Fills a widget with a gradient between two colours. GradientRamp turns the colours into 256
 * steps, GradientPattern lays these out as a small image for the style, and paintEvent stretches
 * that image over the shape and draws the border. Setters that affect the image rebuild it; those
 * for shape and border only ask for a repaint. While updateCount_ is above 0 a rebuild is put off,
 * with patternReady_ left false as the reminder for EndUpdate.
 */
#include "kestro_qt/gradient.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kestro_qt/qt_values.h"

// Works out a * b / c in 64 bits and rounds halves away from zero: 255 * 50 / 100 is 127.5 and
// gives 128, and -255 in its place gives -128. A zero divisor gives -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
  return int(((p < 0) != (c < 0)) ? -q : q);
}

namespace {
using TChannelRamp = std::array<int, 256>;

// One colour channel over the 256 steps. With r = 0 it runs from c1 to c2. A positive r puts c2 at
// step 255 - r and returns to c1 at the end, so r = 128 has c2 at step 127; a negative r starts
// and ends at c2 with c1 at step -r. r must not exceed 255, or k turns negative and is used as an
// index. At 255 and -255 the loop that would divide by zero does not run.
TChannelRamp ChannelRamp(int c1, int c2, int r) {
  TChannelRamp out{};
  const int d = c2 - c1;
  if (r == 0) {
    for (int i = 0; i < 256; ++i) out[i] = c1 + i * d / 255;
  } else if (r > 0) {
    const int k = 255 - r;
    for (int i = 0; i < k; ++i) out[i] = c1 + i * d / k;
    for (int i = k; i < 256; ++i) out[i] = c1 + (255 - i) * d / r;
  } else {
    const int m = -r;
    for (int i = 0; i <= m && i < 256; ++i) out[i] = c2 - i * d / m;
    for (int i = m + 1; i < 256; ++i) out[i] = c2 - (255 - i) * d / (255 - m);
  }
  return out;
}

// Offset from a centre that lies between pixels 180 and 181.
int SplitCentre(int t) { return t <= 180 ? 180 - t : t - 181; }

QImage Filled(int w, int h, const TGradientColors& c, const std::function<int(int, int)>& index) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = c[std::clamp(index(x, y), 0, 255)];
  }
  return img;
}

// The step is the rounded distance from the centre. The farthest corner lies 180 by 180 pixels
// away, about 254.6, so it takes step 255 and the whole ramp is used.
QImage Radial(int w, int h, const TGradientColors& c, const std::function<int(int)>& dxOf,
              const std::function<int(int)>& dyOf) {
  return Filled(w, h, c, [&](int x, int y) {
    const double dx = dxOf(x), dy = dyOf(y);
    return int(std::lround(std::sqrt(dx * dx + dy * dy)));
  });
}
}  // namespace

TGradientColors GradientRamp(QColor first, QColor second, int shift, int rotation) {
  int a[3] = {first.red(), first.green(), first.blue()};
  int b[3] = {second.red(), second.green(), second.blue()};
  for (int ch = 0; ch < 3; ++ch) {
    // A positive shift moves the first colour towards the second, a negative one the second
    // towards the first: between 0 and 200, a shift of 50 starts at 100 and -50 ends at 100.
    const int d = b[ch] - a[ch];
    if (shift > 0) a[ch] += MulDiv(d, shift, 100);
    else if (shift < 0) b[ch] += MulDiv(d, shift, 100);
  }
  const int r = MulDiv(255, rotation, 100);
  const TChannelRamp red = ChannelRamp(a[0], b[0], r), green = ChannelRamp(a[1], b[1], r),
                     blue = ChannelRamp(a[2], b[2], r);
  TGradientColors out{};
  for (int i = 0; i < 256; ++i) out[i] = qRgb(red[i], green[i], blue[i]);
  return out;
}

QImage GradientPattern(TGradientStyle style, const TGradientColors& c) {
  using S = TGradientStyle;
  const auto same = [](int t) { return t; };
  const auto flip = [](int t) { return 180 - t; };
  switch (style) {
    case S::gsRadialC: return Radial(362, 362, c, SplitCentre, SplitCentre);
    case S::gsRadialT: return Radial(362, 181, c, SplitCentre, same);
    case S::gsRadialB: return Radial(362, 181, c, SplitCentre, flip);
    case S::gsRadialL: return Radial(181, 362, c, same, SplitCentre);
    case S::gsRadialR: return Radial(181, 362, c, flip, SplitCentre);
    case S::gsRadialTL: return Radial(181, 181, c, same, same);
    case S::gsRadialTR: return Radial(181, 181, c, flip, same);
    case S::gsRadialBL: return Radial(181, 181, c, same, flip);
    case S::gsRadialBR: return Radial(181, 181, c, flip, flip);
    case S::gsLinearH: return Filled(256, 1, c, [](int x, int) { return x; });
    case S::gsLinearV: return Filled(1, 256, c, [](int, int y) { return y; });
    // Step 0 lies on the two middle rows, step 255 on the top and bottom ones.
    case S::gsReflectedH:
      return Filled(1, 512, c, [](int, int y) { return y <= 255 ? 255 - y : y - 256; });
    case S::gsReflectedV:
      return Filled(512, 1, c, [](int x, int) { return x <= 255 ? 255 - x : x - 256; });
    case S::gsDiagonalLF: return Filled(128, 129, c, [](int x, int y) { return x + y; });
    case S::gsDiagonalLB: return Filled(128, 129, c, [](int x, int y) { return y - x + 127; });
    case S::gsDiagonalRF: return Filled(256, 256, c, [](int x, int y) { return std::abs(x + y - 255); });
    case S::gsDiagonalRB: return Filled(256, 256, c, [](int x, int y) { return std::abs(x - y); });
    // The two halves meet without a jump: rows 127 and 128 both give 128 - x, from 128 at the left
    // edge to 0 at the right.
    case S::gsArrowL:
      return Filled(129, 256, c, [](int x, int y) { return y < 128 ? 255 - x - y : y - x; });
    case S::gsArrowR:
      return Filled(129, 256, c, [](int x, int y) { return y < 128 ? x - y + 127 : x + y - 128; });
    case S::gsArrowU:
      return Filled(256, 129, c, [](int x, int y) { return x < 128 ? 255 - x - y : x - y; });
    case S::gsArrowD:
      return Filled(256, 129, c, [](int x, int y) { return x < 128 ? y - x + 127 : x + y - 128; });
    case S::gsDiamond:
      return Filled(256, 256, c, [](int x, int y) {
        if (y < 128) return x < 128 ? 255 - x - y : x - y;
        return x < 128 ? y - x : x + y - 255;
      });
    // The steps are lowest at the middle of the left and right edges, highest at the middle of the
    // top and bottom, and about 128 in the centre and the corners.
    case S::gsButterfly:
      return Filled(256, 256, c, [](int x, int y) {
        if (y < 128) return x < 128 ? x - y + 128 : 383 - x - y;
        return x < 128 ? x + y - 128 : y - x + 128;
      });
    case S::gsRadialRect:
      return Filled(512, 512, c, [](int x, int y) { return std::min({x, y, 511 - x, 511 - y}); });
    case S::gsCustom: break;
  }
  QImage img(2, 2, QImage::Format_RGB32);
  img.setPixel(0, 0, c[0]);
  img.setPixel(1, 1, c[0]);
  img.setPixel(1, 0, c[255]);
  img.setPixel(0, 1, c[255]);
  return img;
}

TGradient::TGradient(QWidget* parent) : QWidget(parent) {
  resize(100, 100);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  RebuildPatternBitmap();
}

void TGradient::SetColorBegin(TKestroColor c) {
  if (c == colorBegin_) return;
  colorBegin_ = c;
  // A colour set by hand ends the use of the system colours, so a later palette change does not
  // overwrite it.
  useSysColors_ = false;
  RebuildPatternBitmap();
}

void TGradient::SetColorEnd(TKestroColor c) {
  if (c == colorEnd_) return;
  colorEnd_ = c;
  useSysColors_ = false;
  RebuildPatternBitmap();
}

void TGradient::SetUseSysColors(bool on) {
  if (on == useSysColors_) return;
  useSysColors_ = on;
  if (on) ApplySystemCaptionColors();
}

void TGradient::SetStyle(TGradientStyle s) {
  if (s == style_) return;
  style_ = s;
  RebuildPatternBitmap();
}

void TGradient::SetShift(int v) {
  v = std::clamp(v, -100, 100);
  if (v == shift_) return;
  shift_ = v;
  RebuildPatternBitmap();
}

void TGradient::SetRotation(int v) {
  v = std::clamp(v, -100, 100);
  if (v == rotation_) return;
  rotation_ = v;
  RebuildPatternBitmap();
}

void TGradient::SetShape(TGradientShape s) {
  if (s == shape_) return;
  shape_ = s;
  // Shapes other than the rectangle leave parts of the widget unpainted, so Qt has to fill the
  // background for them.
  setAttribute(Qt::WA_OpaquePaintEvent, s == TGradientShape::Rectangle);
  update();
}

void TGradient::SetReverse(bool on) {
  if (on == reverse_) return;
  reverse_ = on;
  RebuildPatternBitmap();
}

void TGradient::SetBorderColor(TKestroColor c) {
  if (c == borderColor_) return;
  borderColor_ = c;
  update();
}

void TGradient::SetBorderWidth(int w) {
  w = std::max(0, w);
  if (w == borderWidth_) return;
  borderWidth_ = w;
  update();
}

void TGradient::EndUpdate() {
  // Surplus calls do not take the count below zero.
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0 && !patternReady_) RebuildPatternBitmap();
}

bool TGradient::CopyPatternTo(QImage* target) const {
  if (!patternReady_ || updateCount_ > 0 || !target) return false;
  *target = pattern_.copy();
  return true;
}

void TGradient::RebuildPatternBitmap() {
  // Cleared before the count is tested, so a change made during an update is remembered and
  // EndUpdate rebuilds.
  patternReady_ = false;
  if (updateCount_ > 0) return;
  QColor first = ToQColor(colorBegin_), second = ToQColor(colorEnd_);
  // Swapped before the ramp is made, so the shift acts on the colours in their reversed order.
  if (reverse_) std::swap(first, second);
  if (style_ == TGradientStyle::gsCustom) {
    const TGradientColors ramp = GradientRamp(first, second, shift_, rotation_);
    // The handler gets the finished ramp and pattern_. The pattern counts as ready afterwards; if
    // it is still null, paintEvent draws nothing.
    if (OnCustom) {
      OnCustom(this, ramp, pattern_);
    } else {
      // The chequer shows the plain colours, before any shift.
      TGradientColors ends{};
      ends[0] = first.rgb();
      ends[255] = second.rgb();
      pattern_ = GradientPattern(style_, ends);
    }
  } else {
    pattern_ = GradientPattern(style_, GradientRamp(first, second, shift_, rotation_));
  }
  patternReady_ = true;
  update();
}

void TGradient::ApplySystemCaptionColors() {
  BeginUpdate();
  colorBegin_ = 0xFF000002;  // active caption
  colorEnd_ = 0xFF00001B;    // gradient of the active caption
  useSysColors_ = true;
  // The two colour values are the same at each call, so clearing this flag is what makes EndUpdate
  // rebuild after a palette change.
  patternReady_ = false;
  EndUpdate();
}

void TGradient::paintEvent(QPaintEvent*) {
  if (!patternReady_ || pattern_.isNull()) return;
  QPainter p(this);
  const int bw = borderWidth_;
  if (bw == 0 && shape_ == TGradientShape::Rectangle) {
    p.drawImage(rect(), pattern_);
    return;
  }
  // The pen is centred on the outline, so the outline is moved in by half the border: 4 pixels on
  // a widget 100 wide give left 2 and w 97.
  int left = bw / 2, top = bw / 2;
  int w = width() - bw + (bw ? 1 : 0), h = height() - bw + (bw ? 1 : 0);
  const int m = std::min(w, h);
  const bool square = shape_ == TGradientShape::Square || shape_ == TGradientShape::RoundSquare ||
                      shape_ == TGradientShape::Circle;
  if (square) {
    left += (w - m) / 2;
    top += (h - m) / 2;
    w = h = m;
  }
  const QRect r(left, top, w, h);
  QPainterPath outline;
  switch (shape_) {
    case TGradientShape::Rectangle:
    case TGradientShape::Square: outline.addRect(r); break;
    case TGradientShape::RoundRect:
    case TGradientShape::RoundSquare: outline.addRoundedRect(r, m / 8.0, m / 8.0); break;
    case TGradientShape::Ellipse:
    case TGradientShape::Circle: outline.addEllipse(r); break;
  }
  p.save();
  if (shape_ != TGradientShape::Rectangle) p.setClipPath(outline);
  p.drawImage(r, pattern_);
  // Takes the clip off again; otherwise the outer half of the border would be cut away.
  p.restore();
  if (bw > 0) {
    p.setRenderHint(QPainter::Antialiasing, shape_ != TGradientShape::Rectangle &&
                                                 shape_ != TGradientShape::Square);
    p.setPen(QPen(ToQColor(borderColor_), bw));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
  }
}

void TGradient::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  emit MouseEnter();
}

void TGradient::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  emit MouseLeave();
}

void TGradient::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange && useSysColors_) ApplySystemCaptionColors();
}
