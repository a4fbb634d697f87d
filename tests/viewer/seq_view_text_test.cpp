#include "viewer/seq_view_text.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <random>

#include "kestro_qt/long_text_edit.h"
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

namespace {
// The caret's place in the sequence, whatever the line breaks.
qsizetype BasesBefore(const QString& text, qsizetype caret) { return SeqOneLine(text.left(caret)).size(); }
}  // namespace

// The count kept edit by edit and the re-wrap from the first changed line agree with the
// whole-text forms after every kind of edit: typing, deleting across line breaks,
// pasting lines, TABs and non-ASCII letters.
TEST(SeqViewEdits, EditCountAndPartialRewrapMatchTheWholeText) {
  TfrmSeqViewS w;
  w.mmoSeq->SetText(SeqWrapped(QString(700, 'A') + "GGCCTT"));
  w.Timer->setInterval(1);  // the re-wrap at once, not 900 ms later
  std::mt19937 rng(11);
  const QString inserts[] = {"G", "c1 ", "\t", "ACGT\nTTGG\n", "AC\r\nGT\rTT", "\u00e9", QString(78, 'N')};
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    const qsizetype size = w.mmoSeq->Length();
    const qsizetype at = static_cast<qsizetype>(rng() % (size + 1));
    if (step % 3 == 2 && size > 0) {
      w.mmoSeq->Replace(at, static_cast<qsizetype>(rng() % 150), QString());
    } else {
      w.mmoSeq->SetCaret(at);
      w.mmoSeq->InsertTyped(inserts[rng() % std::size(inserts)]);
    }
    EXPECT_EQ(w.StatusBar->currentMessage(), SeqCountLine(w.mmoSeq->Text()));
    if (step % 2 == 1) {
      const QString typed = w.mmoSeq->Text();
      const qsizetype caret = w.mmoSeq->CaretPos();
      EXPECT_TRUE(QTest::qWaitFor([&] { return !w.Timer->isActive(); }, 3000));
      EXPECT_EQ(w.mmoSeq->Text(), SeqWrapped(typed, kSeqWrapLength, u"\n"));
      EXPECT_EQ(BasesBefore(w.mmoSeq->Text(), w.mmoSeq->CaretPos()), BasesBefore(typed, caret));
    }
  }
  w.btnWrap->click();
  EXPECT_EQ(w.mmoSeq->Text(), SeqOneLine(w.mmoSeq->Text()));
  EXPECT_EQ(w.StatusBar->currentMessage(), SeqCountLine(w.mmoSeq->Text()));
}

// The re-wrap after one edit gives exactly the text of wrapping the whole sequence anew,
// wherever the edit falls: at the start, at the end, at a line's end or start, across
// breaks; the caret stays on its base and the edit stays undoable up to the re-wrap.
TEST(SeqViewEdits, RewrapAfterEachKindOfEditEqualsAWholeRewrap) {
  const QString base = SeqWrapped(QString(150, 'A') + QString(60, 'C'), kSeqWrapLength, u"\n");  // 3 lines
  struct Case {
    const char* name;
    qsizetype pos, removed;
    QString inserted;
  };
  const Case cases[] = {
      {"insert at the start", 0, 0, "G"},
      {"insert at the end", -1, 0, "GT"},
      {"insert at a line's end", 70, 0, "T"},
      {"insert at a line's start", 71, 0, "T"},
      {"delete a break", 70, 1, ""},
      {"delete across breaks", 60, 90, ""},
      {"delete the last character", -2, 1, ""},
      {"delete everything", 0, -1, ""},
      {"paste lines with every kind of break", 35, 0, "GG\r\nTT\rCC\n\rAA\n"},
      {"paste over a selection", 10, 100, QString(200, 'T')},
      {"paste a full line at a line's start", 71, 0, QString(70, 'G') + "\n"},
      {"a TAB", 3, 0, "\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmSeqViewS w;
    w.mmoSeq->SetText(base);
    w.Timer->setInterval(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer->isActive(); }, 3000));
    const qsizetype pos = c.pos >= 0 ? c.pos : w.mmoSeq->Length() + 1 + c.pos;
    const qsizetype removed = c.removed >= 0 ? c.removed : w.mmoSeq->Length();
    w.mmoSeq->Select(pos, pos + removed);
    w.mmoSeq->InsertTyped(c.inserted);
    const QString typed = w.mmoSeq->Text();
    const qsizetype caret = w.mmoSeq->CaretPos();
    EXPECT_TRUE(w.mmoSeq->CanUndo());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Timer->isActive(); }, 3000));
    EXPECT_EQ(w.mmoSeq->Text(), SeqWrapped(typed, kSeqWrapLength, u"\n"));
    EXPECT_EQ(BasesBefore(w.mmoSeq->Text(), w.mmoSeq->CaretPos()), BasesBefore(typed, caret));
    EXPECT_EQ(w.StatusBar->currentMessage(), SeqCountLine(typed));
    EXPECT_TRUE(w.HasUnsavedEdits());
  }
}
