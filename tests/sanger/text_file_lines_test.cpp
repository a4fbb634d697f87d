/*
 * Runs literal texts through the line splitter and the two column cutters and compares whole
 * results; columns count from 1.
 */
#include "sanger/text_file_lines.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

TEST(TextFileLines, SplitsAtEveryLineBreakAndDropsByteOrderMark) {
  // In the third case the lone CR ends "a", and the CRLF after it ends an empty line.
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\xEF\xBB\xBF>h\r\nAC\r\n", {">h", "AC"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\xEF\xBB\xBF", {}},
      {"x\xEF\xBB\xBF", {"x\xEF\xBB\xBF"}},  // only a leading mark is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(TextFileLines(c.text), c.lines) << c.text;
}

TEST(TextFileLines, ColumnSlicesOfShortLinesAreEmpty) {
  EXPECT_EQ(FromColumn("LOCUS       X", 13), "X");
  EXPECT_EQ(FromColumn("LOCUS", 13), "");
  EXPECT_EQ(FromColumn("", 1), "");
  EXPECT_EQ(FromColumn("abc", 4), "");
  // Both ends count: columns 3 to 12 are ten characters.
  EXPECT_EQ(ColumnRange("  ORGANISM  x", 3, 12), "ORGANISM  ");
  EXPECT_EQ(ColumnRange("  ORG", 3, 12), "ORG");
  EXPECT_EQ(ColumnRange("ab", 3, 12), "");
  EXPECT_EQ(ColumnRange("abcdef", 4, 2), "");
}
