#include "viewer/seq_view_text.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <random>

#include "kestro_qt/memo.h"
#include "viewer/seq_view_single.h"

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

// The count kept block by block and the re-wrap from the first changed line agree with
// the whole-text forms after every kind of edit: typing, deleting across line breaks,
// pasting lines, TABs and non-ASCII letters.
TEST(SeqViewEdits, BlockCountAndPartialRewrapMatchTheWholeText) {
  TfrmSeqViewS w;
  w.mmoSeq->SetText(SeqWrapped(QString(700, 'A') + "GGCCTT"));
  w.Timer->setInterval(1);  // the re-wrap at once, not 900 ms later
  std::mt19937 rng(11);
  const QString inserts[] = {"G", "c1 ", "\t", "ACGT\nTTGG\n", "\u00e9", "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"};
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    QTextCursor c = w.mmoSeq->textCursor();
    const int size = w.mmoSeq->document()->characterCount() - 1;
    c.setPosition(static_cast<int>(rng() % (size + 1)));
    if (step % 3 == 2 && size > 0) {
      c.setPosition(std::min(size, c.position() + static_cast<int>(rng() % 150)), QTextCursor::KeepAnchor);
      c.removeSelectedText();
    } else {
      c.insertText(inserts[rng() % std::size(inserts)]);
    }
    w.mmoSeq->setTextCursor(c);
    EXPECT_EQ(w.StatusBar->currentMessage(), SeqCountLine(w.mmoSeq->Text()));
    if (step % 2 == 1) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer->isActive(); }, 3000));
      EXPECT_EQ(w.mmoSeq->Text(), TKestroMemo::NormaliseBreaks(SeqWrapped(w.mmoSeq->Text())));
    }
  }
  w.btnWrap->click();
  EXPECT_EQ(w.mmoSeq->Text(), SeqOneLine(w.mmoSeq->Text()));
  EXPECT_EQ(w.StatusBar->currentMessage(), SeqCountLine(w.mmoSeq->Text()));
}
