/*
 * Draws into one block of 0xAARRGGBB words, where pixel (x, y) is word y * width + x. Colours
 * arrive with red in the low byte; ColorToArgb swaps them before they are stored and PixelColor
 * swaps them back. Drawing outside the image is clipped or ignored, so callers need not check
 * coordinates first.
 */
#include "sanger/image32.h"

#include <algorithm>
#include <cstdlib>

std::uint32_t ColorToArgb(TColor c) {
  const std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

void TImage32::SetSize(int width, int height) {
  FWidth = std::max(width, 0);
  FHeight = std::max(height, 0);
  FBits.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0xFF000000u);
}

std::uint32_t TImage32::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  return FBits[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
}

TColor TImage32::PixelColor(int x, int y) const {
  const std::uint32_t p = Pixel(x, y);
  // Alpha is dropped: 0xFF112233 gives 0x332211.
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}

void TImage32::Fill(TColor c) { std::fill(FBits.begin(), FBits.end(), ColorToArgb(c)); }

void TImage32::FillRect(int x1, int y1, int x2, int y2, TColor c) {
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  // A rectangle that is reversed or wholly outside leaves an empty range, and nothing is drawn.
  x2 = std::min(x2, FWidth), y2 = std::min(y2, FHeight);
  const std::uint32_t argb = ColorToArgb(c);
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) FBits[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)] = argb;
}

void TImage32::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  FBits[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)] = ColorToArgb(c);
}

// Bresenham from the pen to (x, y); every pixel but the last.
void TImage32::LineTo(int x, int y) {
  int x0 = FPenX, y0 = FPenY;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  while (x0 != x || y0 != y) {
    SetPixel(x0, y0, PenColor);
    // Both tests use this one value, so a single step can move in x and y together.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  MoveTo(x, y);
}
