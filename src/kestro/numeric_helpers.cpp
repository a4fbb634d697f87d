/*
 * Stateless arithmetic for picking extremes, computing percentages and clamping, where only the
 * two percentage-of-total functions check their input.
 */
#include "kestro/numeric_helpers.h"

#include <climits>
#include <cmath>

#include "kestro/assertion.h"

namespace {
const char* const kZeroDivider = "Percent error. 0 divider.";
}

float SmallestOfThree(float a, float b, float c) {
  // Comparisons with a NaN are false, so a NaN in b or c is passed over, while one in a is
  // returned.
  float m = a;
  if (b < m) m = b;
  if (c < m) m = c;
  return m;
}

std::int32_t LargestOfThree(std::int32_t a, std::int32_t b, std::int32_t c) {
  std::int32_t m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  return m;
}

double PercentOfValue(double value, double percent) {
  return static_cast<double>(static_cast<long double>(value) * percent / 100.0L);
}

// The checks below build their failure message only when they fail.
double PercentInt64(std::int64_t part, std::int64_t total) {
  if (total <= 0) KAssert(false, kZeroDivider);
  // In long double so that part * 100 cannot overflow.
  return static_cast<double>(static_cast<long double>(part) * 100.0L / static_cast<long double>(total));
}

double PercentReal(double part, double total) {
  // Written as a negated test so that a NaN total is refused too; total <= 0 would let it through.
  if (!(total > 0)) KAssert(false, kZeroDivider);
  return part * 100.0 / total;
}

std::uint8_t ClampToByte(std::int64_t n) {
  if (n < 0) return 0;
  if (n > 255) return 255;
  return static_cast<std::uint8_t>(n);
}
