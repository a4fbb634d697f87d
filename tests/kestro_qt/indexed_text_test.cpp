#include "kestro_qt/indexed_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Everything a fresh index of the same text would say.
void ExpectSameAsFresh(const TIndexedText& t) {
  const TIndexedText fresh(t.Text());
  ASSERT_EQ(t.LineCount(), fresh.LineCount());
  for (qsizetype l = 0; l < t.LineCount(); ++l) {
    EXPECT_EQ(t.LineStart(l), fresh.LineStart(l)) << l;
    EXPECT_EQ(t.LineLength(l), fresh.LineLength(l)) << l;
  }
  qsizetype chars = 0;  // the characters that are no break, counted by hand
  for (qsizetype p = 0; p <= t.Size(); ++p) {
    EXPECT_EQ(t.LineOf(p), fresh.LineOf(p)) << p;
    EXPECT_EQ(t.CharsBefore(p), chars) << p;
    if (p < t.Size() && t.Text()[p] != u'\n') {
      EXPECT_EQ(t.PosOfChar(chars++), p) << p;
    }
  }
  EXPECT_EQ(t.PosOfChar(chars), t.Size());
  EXPECT_EQ(t.LongestLine(), fresh.LongestLine());
}
}  // namespace

TEST(IndexedText, LinesOfAText) {
  const TIndexedText t(QString("ab\n\ncde\n"));
  ASSERT_EQ(t.LineCount(), 4);
  EXPECT_EQ(t.LineStart(2), 4);
  EXPECT_EQ(t.LineLength(2), 3);
  EXPECT_EQ(t.LineLength(3), 0);
  EXPECT_EQ(t.LineOf(2), 0);  // the break belongs to the line it ends
  EXPECT_EQ(t.LineOf(3), 1);
  EXPECT_EQ(t.LineOf(8), 3);
  EXPECT_EQ(t.LongestLine(), 3);
  EXPECT_EQ(t.PosOfChar(2), 4);  // past the empty line
  EXPECT_EQ(t.CharsBefore(7), 5);
  ExpectSameAsFresh(t);
  EXPECT_EQ(TIndexedText().LineCount(), 1);
}

// Each edit keeps the index exactly as a fresh one of the new text.
TEST(IndexedText, EditsKeepTheIndexOfAFreshText) {
  struct Case {
    const char* name;
    qsizetype pos, removed;
    QString inserted;
  };
  const Case cases[] = {
      {"break at the start", 0, 0, "\n"},          {"breaks at the end", 12, 0, "x\n\n"},
      {"a break removed", 3, 1, ""},               {"across breaks", 1, 8, "Q"},
      {"lines over a line", 4, 3, "a\nb\nc"},      {"everything", 0, 12, ""},
      {"everything by lines", 0, 12, "\n1\n22\n"}, {"at a line's start", 4, 0, "zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIndexedText t(QString("abc\ndefg\nhi\n"));
    t.Replace(c.pos, c.removed, c.inserted);
    QString expected("abc\ndefg\nhi\n");
    expected.replace(c.pos, c.removed, c.inserted);
    EXPECT_EQ(t.Text(), expected);
    ExpectSameAsFresh(t);
  }
  // A long run of random edits.
  std::mt19937 rng(5);
  TIndexedText t(QString("start"));
  const QString pieces[] = {"", "A", "\n", "AC\nGT", "\n\n\n", "ACGTACGT"};
  for (int i = 0; i < 300; ++i) {
    const qsizetype pos = static_cast<qsizetype>(rng() % (t.Size() + 1));
    const qsizetype removed = static_cast<qsizetype>(rng() % (t.Size() - pos + 1)) % 7;
    t.Replace(pos, removed, pieces[rng() % std::size(pieces)]);
    ExpectSameAsFresh(t);
    if (HasFailure()) break;
  }
}
