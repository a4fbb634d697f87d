// A small 32-bit image without any GUI: pixels as 0xAARRGGBB words, row by row, the
// layout a viewer can hand to its toolkit's image type unchanged. Drawing follows the
// usual canvas rules: a filled rectangle leaves out its right and bottom edges, a line
// leaves out its end point.
#pragma once
#include <cstdint>
#include <vector>

using TColor = std::uint32_t;  // red in the low byte, then green, then blue

class TImage32 {
public:
  TImage32() = default;
  TImage32(int width, int height) { SetSize(width, height); }

  // Sizes below 0 count as 0; the pixels become opaque black.
  void SetSize(int width, int height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // 0xAARRGGBB; outside the image 0.
  std::uint32_t Pixel(int x, int y) const;
  TColor PixelColor(int x, int y) const;  // red in the low byte, as colour values are kept
  const std::vector<std::uint32_t>& Bits() const { return FBits; }

  void Fill(TColor c);
  // [x1, x2) x [y1, y2), clipped to the image.
  void FillRect(int x1, int y1, int x2, int y2, TColor c);
  void SetPixel(int x, int y, TColor c);

  TColor PenColor = 0;
  void MoveTo(int x, int y) { FPenX = x, FPenY = y; }
  // Draws from the pen position to (x, y), end point left out, and moves the pen there.
  void LineTo(int x, int y);

private:
  int FWidth = 0, FHeight = 0;
  int FPenX = 0, FPenY = 0;
  std::vector<std::uint32_t> FBits;
};

// 0xAARRGGBB of a colour value (opaque).
std::uint32_t ColorToArgb(TColor c);
