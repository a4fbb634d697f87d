#include "viewer/seq_view_text.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(SeqViewText, OneLineWrapAndCount) {
  struct Case {
    QString text, oneLine, wrapped3, count;
  };
  const Case cases[] = {
      {"", "", "", "0 bases. GC percent: 0%"},
      {"AC\r\nGT\n", "ACGT", "ACG\r\nT", "4 bases. GC percent: 50%"},
      // Blanks, tabs and digits are characters of the count; GC is cut, not rounded.
      {"GG\tA", "GG A", "GG \r\nA", "4 bases. GC percent: 66.66%"},
      {"12 \r\n", "12 ", "12 \r\n", "3 bases. GC percent: 0%"},
      {"ACGTAC", "ACGTAC", "ACG\r\nTAC\r\n", "6 bases. GC percent: 50%"},
      {"GGGAAAAAAAAA", "GGGAAAAAAAAA", "GGG\r\nAAA\r\nAAA\r\nAAA\r\n", "12 bases. GC percent: 25%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeqOneLine(c.text), c.oneLine) << c.text.toStdString();
    EXPECT_EQ(SeqWrapped(c.text, 3), c.wrapped3) << c.text.toStdString();
    EXPECT_EQ(SeqCountLine(c.text), c.count) << c.text.toStdString();
  }
}

TEST(SeqViewText, SeventyPerLineWithABreakAfterTheLastFullLine) {
  const QString seq(141, 'A');
  const QStringList lines = SeqWrapped(seq).split("\r\n");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].size(), 70);
  EXPECT_EQ(lines[1].size(), 70);
  EXPECT_EQ(lines[2], "A");
  EXPECT_TRUE(SeqWrapped(QString(140, 'A')).endsWith("\r\n"));
}

TEST(SeqViewText, CaretKeepsItsBaseAcrossARewrap) {
  const QString before = "ACGTACGTX";  // caret in front of the X
  const QString after = "ACG\nTAC\nGTX";
  EXPECT_EQ(after[SeqMapPosition(before, 8, after)], 'X');
  EXPECT_EQ(SeqMapPosition(before, 0, after), 0);
  EXPECT_EQ(SeqMapPosition(after, after.size(), before), before.size());
}
