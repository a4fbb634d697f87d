/*
 * Checks the text and the exact capacity of TCStringBuilder, which grows in fixed steps given at
 * construction. A line break takes two places, so it is the case that may need several growths.
 */
#include "kestro/string_builder.h"

#include <gtest/gtest.h>

#include "kestro/assertion.h"

TEST(StringBuilder, GrowsByTheStepOnly) {
  TCStringBuilder sb(4);
  const std::string ten = "0123456789";
  // With a step of 4, ten characters take the capacity through 4, 8 and 12.
  for (char c : ten) sb.AddChar(c);
  sb.AddEnter();  // exactly two places left: no growth
  EXPECT_EQ(sb.Capacity(), 12u);  // grown three times
  EXPECT_EQ(sb.AsText(), ten + "\r\n");
  sb.AddChar('x');
  EXPECT_EQ(sb.Capacity(), 16u);
  EXPECT_EQ(sb.AsText(), ten + "\r\nx");
  sb.Clear();
  EXPECT_EQ(sb.AsText(), "");
  EXPECT_EQ(sb.Capacity(), 0u);
}

TEST(StringBuilder, AddEnterGrowsUntilTheBreakFits) {
  TCStringBuilder one(1);
  // Capacity goes 1, 3, 5, 6, since each break needs two growths of one.
  one.AddChar('a');
  one.AddEnter();
  one.AddEnter();
  one.AddChar('b');
  EXPECT_EQ(one.AsText(), "a\r\n\r\nb");
  EXPECT_EQ(one.Capacity(), 6u);

  TCStringBuilder three(3);
  three.AddChar('a');
  three.AddChar('b');
  three.AddEnter();  // one place free: one growth is enough
  EXPECT_EQ(three.Capacity(), 6u);
  EXPECT_EQ(three.AsText(), "ab\r\n");
}

TEST(StringBuilder, StepOfZeroIsRefused) {
  EXPECT_THROW(TCStringBuilder(0), EAssertionFailed);
  // Without the assertion a zero step must still let AddEnter finish.
  SetAssertionsEnabled(false);
  TCStringBuilder sb(0);
  sb.AddEnter();
  SetAssertionsEnabled(true);
  EXPECT_EQ(sb.AsText(), "\r\n");
}
