/*
 * Checks the small text helpers for stripping, padding, searching, editing and splitting, mostly
 * with tables of input and expected output. Positions and ranges count from 1, and 0 means not
 * found. Two tests switch the global assertion flag off to reach the fallback behind a check, and
 * must switch it on again for the tests that follow.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kestro/assertion.h"
#include "kestro/string_edit.h"
#include "kestro/string_pad.h"
#include "kestro/string_search.h"
#include "kestro/string_strip.h"
#include "kestro/text_to_list.h"

TEST(StringHelpers, Strip) {
  EXPECT_EQ(StripSpaces(" a b  c "), "abc");
  // At most one space goes per call, so the second trailing space stays.
  EXPECT_EQ(StripTrailingSpace("ab  "), "ab ");
  EXPECT_EQ(StripTrailingSpace(""), "");
  EXPECT_EQ(StripSuffix("file.name.", "."), "file.name");
  // Suffixes are compared with letter case, unlike the markers tested further down.
  EXPECT_EQ(StripSuffix("sample.SCF", ".scf"), "sample.SCF");
  EXPECT_EQ(StripSuffix("abc", ""), "abc");
  EXPECT_EQ(StripSuffix(".ab1", ".ab1"), "");
  EXPECT_EQ(StripDigits("A1b22c3"), "Abc");
  // The control bytes 01 and 1F are dropped, while tab, CR, LF, 7F and the bytes of UTF-8 letters
  // stay.
  EXPECT_EQ(KeepPrintable(std::string("a\x01\tb\x1f\r\n\x7f\xc3\xa9", 10)), "a\tb\r\n\x7f\xc3\xa9");
}

TEST(StringHelpers, Pad) {
  EXPECT_EQ(PadWithZeros("7", 3), "007");
  EXPECT_EQ(PadWithZeros("1234", 3), "1234");
  EXPECT_EQ(PadToNumberWidth("5", 1000), "0005");
  // The width is the length of the number as text, minus sign included: "-10" gives 3.
  EXPECT_EQ(PadToNumberWidth("5", -10), "005");
  EXPECT_EQ(PadRightChar("ab", '.', 5), "ab...");
  EXPECT_EQ(PadRightChar("abcdef", '.', 5), "abcdef");
  // The pad is repeated and then cut to the missing width: "7" to width 4 lacks three places, so
  // "abab" is cut to "aba".
  const struct { const char* text; const char* pad; int width; const char* out; } left[] = {
      {"7", "0", 3, "007"},
      {"7", "ab", 4, "aba7"},      // only the pad's overshoot is cut
      {"abcdef", "-", 3, "abcdef"},  // the text itself is never cut
      {"abc", "-", 3, "abc"},
      {"7", "", 5, "7"},           // an empty pad adds nothing
      {"7", "xy", -1, "7"},
  };
  for (const auto& c : left) EXPECT_EQ(PadLeftText(c.text, c.pad, c.width), c.out) << c.text << "/" << c.pad;
}

// The first match of the marker decides, found without regard to case, but the result keeps the
// letters of the text. A missing or empty marker gives an empty result from all four functions.
TEST(StringHelpers, MarkersIgnoreCaseAndKeepTheText) {
  const struct { const char* text; const char* marker; const char* after; const char* before;
                 const char* from; const char* upTo; } cases[] = {
      {"Name=Value=X", "=", "Value=X", "Name", "=Value=X", "Name="},
      {"seq.AB1.gz", ".ab1", ".gz", "seq", ".AB1.gz", "seq.AB1"},
      {"abc", "x", "", "", "", ""},
      {"abc", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextAfter(c.text, c.marker), c.after) << c.text;
    EXPECT_EQ(TextBefore(c.text, c.marker), c.before) << c.text;
    EXPECT_EQ(TextFrom(c.text, c.marker), c.from) << c.text;
    EXPECT_EQ(TextUpTo(c.text, c.marker), c.upTo) << c.text;
  }
}

TEST(StringHelpers, RangesAndSingleCharacters) {
  // Both ends are included, so 2 to 4 gives three characters. Ends outside the text are clamped,
  // and a reversed range is empty.
  EXPECT_EQ(TextRange("abcdef", 2, 4), "bcd");
  EXPECT_EQ(TextRange("abcdef", 4, 4), "d");
  EXPECT_EQ(TextRange("abcdef", 5, 99), "ef");
  EXPECT_EQ(TextRange("abcdef", 0, 2), "ab");
  EXPECT_EQ(TextRange("abcdef", 4, 3), "");
  // The extreme bounds would overflow an int if the length were computed before clamping.
  EXPECT_EQ(TextRange("abc", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), "abc");
  EXPECT_EQ(FirstCharOf("xyz"), "x");
  EXPECT_EQ(LastCharOf("xyz"), "z");
  EXPECT_EQ(FirstCharOf(""), "");
  EXPECT_EQ(LastCharOf(""), "");
  EXPECT_TRUE(StartsWithChar(">seq", '>'));
  EXPECT_FALSE(StartsWithChar("", '>'));
}

TEST(StringHelpers, CountingAndPositions) {
  // Matches do not overlap here: "aa" is found once in "aaa", because the search resumes after the
  // whole match.
  const struct { const char* part; const char* text; bool cs; int count; } counts[] = {
      {"aa", "aaa", true, 1},
      {"aa", "aaaa", true, 2},
      {"Ab", "abABab", true, 0},
      {"Ab", "abABab", false, 3},
      {"aa", "AAA", false, 1},
      {"", "abc", true, 0},
      {"a", "", false, 0},
  };
  for (const auto& c : counts) EXPECT_EQ(CountSubstr(c.part, c.text, c.cs), c.count) << c.part << " in " << c.text;
  EXPECT_EQ(CountCharIn('N', "ANNCN"), 3);
  EXPECT_EQ(PosNoCase("GAT", "ccgatc"), 3);
  EXPECT_EQ(PosNoCase("x", "abc"), 0);
  EXPECT_EQ(PosNoCase("", "abc"), 0);
  // Hits at 1 and 2 make two, which is more than 1 but not more than 2; CountSubstr would report
  // one.
  EXPECT_TRUE(OccursMoreThan("aa", "aaa", 1));   // overlapping hits count
  EXPECT_FALSE(OccursMoreThan("aa", "aaa", 2));
  EXPECT_FALSE(OccursMoreThan("b", "aaa", 0));
  EXPECT_TRUE(OccursMoreThan("a", "xa", 0));
}

TEST(StringHelpers, InsertAndReplace) {
  // No separator follows a last full block.
  EXPECT_EQ(InsertCharPeriodically('-', "abcdef", 3), "abc-def");
  EXPECT_EQ(InsertCharPeriodically('-', "abcdefg", 3), "abc-def-g");
  EXPECT_EQ(InsertCharPeriodically(' ', "", 3), "");
  EXPECT_THROW(InsertCharPeriodically('-', "abc", 0), EAssertionFailed);
  SetAssertionsEnabled(false);
  EXPECT_EQ(InsertCharPeriodically('-', "abc", 0), "abc");
  SetAssertionsEnabled(true);

  std::string s = "a.b.c";
  ReplaceCharInPlace(s, '.', '_');
  EXPECT_EQ(s, "a_b_c");
  EXPECT_EQ(ReplaceCharCopy("a.b", '.', ','), "a,b");
  EXPECT_EQ(ReplaceNoCase("Sample.SCF and sample.scf", "SAMPLE", "x"), "x.SCF and x.scf");
  // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
  EXPECT_EQ(ReplaceNoCase("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceNoCase("abc", "", "x"), "abc");
}

TEST(StringHelpers, TextToListAndSplitToList) {
  // The final CR closes the last line and adds no empty one.
  EXPECT_EQ(TextToList("a\r\nb\nc\r").Lines(), (std::vector<std::string>{"a", "b", "c"}));
  // Adjacent separators keep the empty piece between them, and an empty separator leaves the text
  // as one line.
  EXPECT_EQ(SplitToList("x;;y;z", ";").Lines(), (std::vector<std::string>{"x", "", "y", "z"}));
  EXPECT_EQ(SplitToList("x, y", ", ").Lines(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SplitToList("x;y", "").Lines(), (std::vector<std::string>{"x;y"}));
}
