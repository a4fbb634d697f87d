/*
 * Checks splitting, removing, replacing and inserting line breaks. CR LF counts as one break when
 * splitting into lines, but some of the other functions work on single characters, and the tables
 * pin down which. Inserted breaks are CR LF.
 */
#include "kestro/text_lines.h"

#include <gtest/gtest.h>

TEST(TextLines, SplitLinesAtEveryBreakKind) {
  // A final break ends the last line without adding an empty one, while leading breaks do give
  // empty lines.
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("\n\nx"), (std::vector<std::string>{"", "", "x"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextLines, LineBreakRemovalAndReplacement) {
  using Fn = std::string (*)(std::string_view);
  // The pointer type picks the overload of SubstituteLineBreaks that takes only the text.
  // JoinToOneLine removes just CR LF pairs and turns tabs into spaces, so a lone CR or LF stays.
  const struct { Fn fn; const char* name; const char* in; const char* out; } cases[] = {
      {SubstituteLineBreaks, "Substitute", "a\r\nb\nc", "a  b c"},
      {StripLineBreaks, "Strip", "\ra\r\nb\n", "ab"},
      {StripTrailingLineBreak, "StripTrailing", "ab\r\n", "ab"},
      {StripTrailingLineBreak, "StripTrailing", "ab\n\n\n", "ab\n"},   // at most two go
      {StripTrailingLineBreak, "StripTrailing", "a\nb", "a\nb"},
      {StripTrailingLineBreak, "StripTrailing", "\r", ""},
      {TrimLineBreaks, "Trim", "\r\n\nab\r\ncd\n\r", "ab\r\ncd"},
      {TrimLineBreaks, "Trim", "\r\n\r\n", ""},   // only line breaks: nothing left
      {TrimLineBreaks, "Trim", " a ", " a "},
      {JoinToOneLine, "Join", "a\r\nb\tc\nd\re", "ab c\nd\re"},
      {JoinToOneLine, "Join", "\r\r\n\n", "\r\n"},  // no rescan after a removed pair
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.name << " of " << testing::PrintToString(c.in);
  // Each break character is replaced by itself, so CR LF gives the text twice.
  EXPECT_EQ(SubstituteLineBreaks("a\r\nb\nc", "<br>"), "a<br><br>b<br>c");
}

TEST(TextLines, BreakIntoLines) {
  const struct { const char* in; int n; const char* out; } cases[] = {
      {"abcdefg", 3, "abc\r\ndef\r\ng"},
      {"abcdef", 3, "abc\r\ndef\r\n"},  // a last full block gets its break too
      {"ab", 5, "ab"},
      {"abc", 1, "a\r\nb\r\nc\r\n"},   // more breaks than the builder's 2 % margin
      {"", 3, ""},
      {"abc", 0, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(BreakIntoLines(c.in, c.n), c.out) << c.in << " / " << c.n;
  const std::string big(10000, 'x');
  const std::string lines = BreakIntoLines(big, 60);
  // 10000 / 60 gives 166 full blocks, so 332 characters are added; the last 40 get no break.
  EXPECT_EQ(lines.size(), big.size() + 2 * (big.size() / 60));
  EXPECT_EQ(lines.substr(60, 2), "\r\n");
}
