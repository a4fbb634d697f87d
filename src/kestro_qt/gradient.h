// A panel filled with a two-colour gradient in one of 25 styles, optionally clipped to a
// rounded or elliptic shape and framed. The gradient is computed once into a small
// pattern image whenever a setting changes; painting only stretches that pattern.
#pragma once
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "kestro/ini_values.h"

enum class TGradientStyle {
  gsCustom, gsRadialC, gsRadialT, gsRadialB, gsRadialL, gsRadialR, gsRadialTL, gsRadialTR,
  gsRadialBL, gsRadialBR, gsLinearH, gsLinearV, gsReflectedH, gsReflectedV, gsDiagonalLF,
  gsDiagonalLB, gsDiagonalRF, gsDiagonalRB, gsArrowL, gsArrowR, gsArrowU, gsArrowD,
  gsDiamond, gsButterfly, gsRadialRect
};
enum class TGradientShape { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

// 256 entries of 0xAARRGGBB (alpha 255).
using TGradientColors = std::array<QRgb, 256>;

// Multiply, then divide, rounded to the nearest integer with halves away from zero.
int MulDiv(int a, int b, int c);
// The ramp of two colours (given as red, green, blue) after shift and rotation.
TGradientColors GradientRamp(QColor first, QColor second, int shift, int rotation);
// The pattern of a style over a ramp (gsCustom gives the 2 x 2 chequer of the ramp's ends).
QImage GradientPattern(TGradientStyle style, const TGradientColors& ramp);

class TGradient : public QWidget {
  Q_OBJECT
public:
  explicit TGradient(QWidget* parent = nullptr);

  TKestroColor ColorBegin() const { return colorBegin_; }
  void SetColorBegin(TKestroColor c);
  TKestroColor ColorEnd() const { return colorEnd_; }
  void SetColorEnd(TKestroColor c);
  bool UseSysColors() const { return useSysColors_; }
  void SetUseSysColors(bool on);
  TGradientStyle Style() const { return style_; }
  void SetStyle(TGradientStyle s);
  int Shift() const { return shift_; }
  void SetShift(int v);
  int Rotation() const { return rotation_; }
  void SetRotation(int v);
  TGradientShape Shape() const { return shape_; }
  void SetShape(TGradientShape s);
  bool Reverse() const { return reverse_; }
  void SetReverse(bool on);
  TKestroColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TKestroColor c);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w);

  // Builds the pattern for gsCustom: (sender, ramp, pattern to fill).
  std::function<void(TGradient*, const TGradientColors&, QImage&)> OnCustom;

  bool PatternReady() const { return patternReady_; }
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  void InvalidatePattern() { RebuildPatternBitmap(); }
  // False while the pattern is not ready, an update is open or there is no target.
  bool CopyPatternTo(QImage* target) const;

  virtual void RebuildPatternBitmap();
  virtual void ApplySystemCaptionColors();

signals:
  void MouseEnter();
  void MouseLeave();

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  TKestroColor colorBegin_ = 0xFFFFFF;
  TKestroColor colorEnd_ = 0xFF00000F;  // the button face
  bool useSysColors_ = false;
  TGradientStyle style_ = TGradientStyle::gsRadialC;
  int shift_ = 0;
  int rotation_ = 0;
  TGradientShape shape_ = TGradientShape::Rectangle;
  bool reverse_ = false;
  TKestroColor borderColor_ = 0xFF00000A;  // the active border
  int borderWidth_ = 0;
  QImage pattern_;
  int updateCount_ = 0;
  bool patternReady_ = false;
};
