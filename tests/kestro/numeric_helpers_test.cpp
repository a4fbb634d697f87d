/*
 * Checks rounding, clamping, percentages and byte order on single values, with weight on range
 * ends and refused arguments. Refusals are tested by exception type and in part by exact text. The
 * swap functions change their argument in place, so a second swap has to restore it.
 */
#include "kestro/numeric_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kestro/assertion.h"
#include "kestro/byte_swap.h"

TEST(NumericHelpers, RoundHalfUp) {
  // The negative cases fit adding 0.5 and then cutting towards zero: -2.7 becomes -2.2 and then
  // -2. Values beyond int stop at its ends, and NaN gives 0.
  const struct { double x; int r; } cases[] = {
      {2.5, 3}, {2.49, 2}, {0.4, 0}, {0.5, 1}, {39.5, 40}, {0.0, 0},
      {-2.5, -2}, {-2.7, -2}, {-0.4, 0},
      {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.r) << c.x;
}

TEST(NumericHelpers, SmallestLargestAndClamp) {
  EXPECT_FLOAT_EQ(SmallestOfThree(3.f, -1.5f, 2.f), -1.5f);
  EXPECT_FLOAT_EQ(SmallestOfThree(1.f, 1.f, 1.f), 1.f);
  EXPECT_EQ(LargestOfThree(-3, -7, -4), -3);
  EXPECT_EQ(LargestOfThree(1, 2, 9), 9);
  EXPECT_EQ(ClampToByte(256), 255);
  EXPECT_EQ(ClampToByte(100000), 255);
  EXPECT_EQ(ClampToByte(-5), 0);
  EXPECT_EQ(ClampToByte(200), 200);
}

TEST(NumericHelpers, Percentages) {
  EXPECT_DOUBLE_EQ(PercentOfValue(200, 15), 30);
  EXPECT_DOUBLE_EQ(PercentInt64(1, 4), 25);
  EXPECT_DOUBLE_EQ(PercentInt64(INT64_MAX, INT64_MAX), 100);  // no overflow of part * 100
  EXPECT_DOUBLE_EQ(PercentReal(0.5, 2), 25);
  try {
    PercentInt64(1, 0);
    ADD_FAILURE() << "zero total accepted";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Percent error. 0 divider.");
  }
  EXPECT_THROW(PercentReal(1, -1), EAssertionFailed);
}

TEST(ByteSwap, SwapsAndBytePositions) {
  std::uint32_t c = 0x12345678u;
  SwapCardinal(c);
  EXPECT_EQ(c, 0x78563412u);
  std::int32_t l = -2;  // FF FF FF FE
  SwapLongInt(l);
  // Reversing FF FF FF FE gives FE FF FF FF; the cast compares the bit pattern without regard to
  // the sign.
  EXPECT_EQ(static_cast<std::uint32_t>(l), 0xFEFFFFFFu);
  SwapLongInt(l);
  EXPECT_EQ(l, -2);

  const std::uint8_t expected[] = {0x12, 0x34, 0x56, 0x78};
  // Positions count from 1 at the highest byte, hence p - 1 for the table.
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(ByteOfDword(p, 0x12345678u), expected[p - 1]);
  for (int bad : {0, 5, -1}) {
    try {
      ByteOfDword(bad, 1);
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "Invalid byte position");
    }
    EXPECT_THROW(ByteOfDwordChecked(bad, 1), EAssertionFailed);
  }
}
