/*
 * Compares number texts with expected strings, largely from tables of decimals, value and result.
 * FloatToDotStr limits a double to 15 significant digits and then cuts it, without rounding, to
 * the decimals asked for; ByteSizeText picks a unit and shows the same kind of cut. Two tests
 * switch state shared by the whole process, the global locale and the assertion flag, and switch
 * it back for the tests after them.
 */
#include "kestro/number_text.h"

#include <gtest/gtest.h>

#include <locale>
#include <cmath>
#include <limits>

#include "kestro/assertion.h"

TEST(NumberText, Int64Text) {
  EXPECT_EQ(Int64Text(0), "0");
  EXPECT_EQ(Int64Text(-42), "-42");
  // This value has no positive counterpart in 64 bits, so the digits cannot come from simply
  // negating it.
  EXPECT_EQ(Int64Text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, FloatToDotStrCutsNeverRounds) {
  // The cut goes towards zero, so -0.256 becomes -0.25, and minus zero loses its sign. The limit
  // of 15 digits does round, which is why 2/3 ends in 7.
  const struct { int dec; double v; const char* out; } cases[] = {
      {2, 3.14159, "3.14"},
      {2, 3.149, "3.14"},
      {0, 7.9, "7"},
      {3, 12, "12"},
      {5, 1.5, "1.5"},       // fewer decimals than asked: nothing added
      {2, -0.256, "-0.25"},
      {15, 0.1, "0.1"},      // 15 significant digits hide the binary error
      {2, 0.0, "0"},
      {2, -0.0, "0"},
      {255, 2.0 / 3.0, "0.666666666666667"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToDotStr(c.dec, c.v), c.out) << c.v;
}

TEST(NumberText, FloatToDotStrAlwaysFixedNotation) {
  // 1.23456e-5 is 0.0000123456 and keeps seven decimals. In the last case the 15 digits end inside
  // the whole part, so the final three become zeros.
  const struct { int dec; double v; const char* out; } cases[] = {
      {2, 1e20, "100000000000000000000"},
      {2, -1.5e16, "-15000000000000000"},
      {10, 1e-5, "0.00001"},
      {7, 1.23456e-5, "0.0000123"},
      {0, 1e-7, "0"},
      {3, 123456789012345678.0, "123456789012346000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToDotStr(c.dec, c.v), c.out) << c.v;
}

namespace {
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(NumberText, FloatToDotStrIgnoresLocale) {
  // The locale takes ownership of the facet, so it needs no delete. With this locale in force a
  // stream would print 1.234,567.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  const std::string text = FloatToDotStr(3, 1234.5678);
  std::locale::global(old);
  EXPECT_EQ(text, "1234.567");
}

TEST(NumberText, FloatToDotStrNanAndInfinity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  try {
    FloatToDotStr(2, nan);
    ADD_FAILURE() << "NaN accepted";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Float number is NAN!");
  }
  // With assertions off, NaN yields a text instead of an exception.
  SetAssertionsEnabled(false);
  EXPECT_EQ(FloatToDotStr(2, nan), "NAN");
  SetAssertionsEnabled(true);
  EXPECT_EQ(FloatToDotStr(2, INFINITY), "INF");
  EXPECT_EQ(FloatToDotStr(2, -INFINITY), "-INF");
}

TEST(NumberText, ByteSizeText) {
  const std::int64_t KB = 1024, MB = KB * KB, GB = MB * KB, TB = GB * KB;
  // One byte below a megabyte is about 1023.999 KB and is cut to 1023.99, not rounded up to 1024.
  // Negative sizes stay in bytes, and above TB there is no larger unit.
  const struct { int dec; std::int64_t size; const char* out; } cases[] = {
      {2, 0, "0 Bytes"},
      {2, 1, "1 bytes"},
      {2, 1023, "1023 bytes"},
      {2, -5000, "-5000 bytes"},
      {2, 1024, "1 KB"},
      {2, 1536, "1.5 KB"},
      {0, 1536, "1 KB"},
      {2, MB - 1, "1023.99 KB"},
      {2, MB, "1 MB"},
      {1, 5 * MB / 2, "2.5 MB"},
      {2, GB, "1 GB"},
      {2, TB, "1 TB"},
      {2, 2048 * TB, "2048 TB"},
  };
  for (const auto& c : cases) EXPECT_EQ(ByteSizeText(c.dec, c.size), c.out) << c.size;
}
