// Small numeric helpers, among them the rounding of every computed QV.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>

float SmallestOfThree(float a, float b, float c);
std::int32_t LargestOfThree(std::int32_t a, std::int32_t b, std::int32_t c);

// value * percent / 100, computed in extended precision.
double PercentOfValue(double value, double percent);
// part * 100 / total; a total of 0 or less is refused ("Percent error. 0 divider.").
double PercentInt64(std::int64_t part, std::int64_t total);
double PercentReal(double part, double total);

// Integer part of x, plus 1 when the fraction is 0.5 or more (2.5 gives 3, 2.49 gives 2).
// Negative values are only truncated towards zero (-2.7 gives -2). Values beyond the int
// range are clamped to it and a NaN gives 0.
inline int RoundHalfUp(double x) {
  if (std::isnan(x)) return 0;
  const double whole = std::trunc(x);
  double r = whole;
  if (x > 0 && x - whole >= 0.5) r += 1.0;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// n limited to 0..255.
std::uint8_t ClampToByte(std::int64_t n);
