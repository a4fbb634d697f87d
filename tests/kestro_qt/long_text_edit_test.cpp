#include "kestro_qt/long_text_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
class LongTextEdit : public ::testing::Test {
protected:
  void SetUp() override {
    e.resize(300, 200);
    e.show();
    e.setFocus();
  }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&e, k, m); }
  TLongTextEdit e;
};
}  // namespace

TEST_F(LongTextEdit, TypingInsertsOrOverwritesButNeverTheBreak) {
  e.SetText("ACGT\r\nTT");
  EXPECT_EQ(e.Text(), "ACGT\nTT");
  EXPECT_FALSE(e.IsModified());
  e.SetCaret(2);
  QTest::keyClicks(&e, "gg");
  EXPECT_EQ(e.Text(), "ACggGT\nTT");
  EXPECT_TRUE(e.IsModified());
  Key(Qt::Key_Insert);
  ASSERT_EQ(e.TypeMode(), TTypeMode::tmOverwrite);
  QTest::keyClicks(&e, "xyz");  // two letters replaced, the third goes before the break
  EXPECT_EQ(e.Text(), "ACggxyz\nTT");
  Key(Qt::Key_Insert);
  EXPECT_EQ(e.TypeMode(), TTypeMode::tmInsert);
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Delete);  // joins the lines
  Key(Qt::Key_Return);
  QTest::keyClicks(&e, "\t");
  EXPECT_EQ(e.Text(), "ACggxy\n\tTT");
  EXPECT_EQ(e.CaretPos(), 8);

  // Where the owner lays the lines out, overwrite replaces the next characters past a break.
  e.SetBreaksAreLayout(true);
  e.SetText("ACGT\nTTAA");
  e.SetCaret(4);
  Key(Qt::Key_Insert);
  QTest::keyClicks(&e, "gc");
  EXPECT_EQ(e.Text(), "ACGT\ngcAA");
  EXPECT_EQ(e.CaretPos(), 7);
  e.SetCaret(3);
  QTest::keyClicks(&e, "xyz");  // over T, then past the break over gc
  EXPECT_EQ(e.Text(), "ACGx\nyzAA");
}

TEST_F(LongTextEdit, SelectionPasteCopyAndUndo) {
  e.SetText("AAAA\nCCCC\nGGGG");
  e.SetCaret(3);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(e.SelectedText(), "A\nCCCC");
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "A\nCCCC");
  QApplication::clipboard()->setText("t\r\nu\rv");
  Key(Qt::Key_V, Qt::ControlModifier);  // over the selection, breaks normalised
  EXPECT_EQ(e.Text(), "AAAt\nu\nv\nGGGG");
  QTest::keyClicks(&e, "xyz");
  Key(Qt::Key_Z, Qt::ControlModifier);  // the typed run is one step
  EXPECT_EQ(e.Text(), "AAAt\nu\nv\nGGGG");
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(e.Text(), "AAAA\nCCCC\nGGGG");
  EXPECT_EQ(e.CaretPos(), 9);
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(e.Text(), "AAAt\nu\nv\nGGGG");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(e.Text().isEmpty());
  EXPECT_EQ(QApplication::clipboard()->text(), "AAAt\nu\nv\nGGGG");
}

TEST_F(LongTextEdit, CaretKeysKeepTheColumnAndStepOverSurrogatePairs) {
  e.SetText(QString("ACGTACGT\nAC\nACGTACGT\n") + QChar(0xD83D) + QChar(0xDE00) + "A");
  e.SetCaret(6);
  Key(Qt::Key_Down);
  EXPECT_EQ(e.CaretPos(), 11);  // end of the short line
  Key(Qt::Key_Down);
  EXPECT_EQ(e.CaretPos(), 18);  // column 6 again
  Key(Qt::Key_Home);
  EXPECT_EQ(e.CaretPos(), 12);
  Key(Qt::Key_End);
  EXPECT_EQ(e.CaretPos(), 20);
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  EXPECT_EQ(e.CaretPos(), 23);  // the pair is one step
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(e.Text(), "ACGTACGT\nAC\nACGTACGTA");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(e.CaretPos(), 0);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(e.CaretPos(), e.Length());
}

// The owner's re-layout is no typed edit: it keeps the modified mark as it was, and every
// change reports what went and what came.
TEST_F(LongTextEdit, LayoutEditsAndTheEditedSignal) {
  e.SetText("ACGTACGT");
  QSignalSpy spy(&e, &TLongTextEdit::Edited);
  e.SetCaret(6);
  e.Replace(2, 2, "\n", TLongTextEdit::TEdit::Layout);
  EXPECT_EQ(e.Text(), "AC\nACGT");
  EXPECT_EQ(e.CaretPos(), 5);  // on the same letter
  EXPECT_FALSE(e.IsModified());
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0][0].value<qsizetype>(), 2);
  EXPECT_EQ(spy[0][1].toString(), "GT");
  EXPECT_EQ(spy[0][2].toString(), "\n");
  QTest::keyClicks(&e, "N");
  EXPECT_TRUE(e.IsModified());
  EXPECT_TRUE(e.CanUndo());
  e.Replace(0, 0, "T", TLongTextEdit::TEdit::Layout);
  EXPECT_TRUE(e.IsModified());
  e.SetModified(false);
  e.Replace(99, 5, "G");  // clamped to the end
  EXPECT_EQ(e.Text(), "TAC\nACNGTG");
}

// Typed edits stay undoable across the owner's layout edits, found again by their
// characters; undoing back to the unmodified text clears the mark.
TEST_F(LongTextEdit, TypedEditsStayUndoableAcrossLayoutEdits) {
  e.SetText("AAAACCCC");
  e.SetCaret(4);
  QTest::keyClicks(&e, "gt");
  e.Replace(5, 0, "\n", TLongTextEdit::TEdit::Layout);  // wrapped at 5 by the owner
  ASSERT_EQ(e.Text(), "AAAAg\ntCCCC");
  Key(Qt::Key_Z, Qt::ControlModifier);  // the typed run with the break among it
  EXPECT_EQ(e.Text(), "AAAACCCC");
  EXPECT_FALSE(e.IsModified());
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(e.Text(), "AAAAg\ntCCCC");
  EXPECT_TRUE(e.IsModified());

  e.Replace(5, 1, "", TLongTextEdit::TEdit::Layout);  // unwrapped
  e.SetModified(false);                                // as after a save
  e.SetCaret(6);
  QTest::keyClicks(&e, "a");
  EXPECT_TRUE(e.IsModified());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(e.Text(), "AAAAgtCCCC");
  EXPECT_FALSE(e.IsModified());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(e.Text(), "AAAACCCC");
  EXPECT_TRUE(e.IsModified());  // no longer the saved text
  QTest::keyClicks(&e, "T");    // drops the redo of the saved text
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(e.IsModified());
}

// A click lands on the character cell under the mouse, also far out on a long line.
TEST_F(LongTextEdit, ClicksAndDrawingFollowTheScrolledView) {
  e.resize(700, 200);
  QString line(4000000, '.');
  line += "M" + QString(200, '.');
  e.SetText(line + "\nCC");
  e.SetCaret(4000002);
  e.EnsureCaretVisible();
  EXPECT_GT(e.horizontalScrollBar()->value(), 3990000);
  const int col0 = 3999940;
  e.horizontalScrollBar()->setValue(col0);
  const QFontMetricsF fm(e.font());
  const qreal cw = fm.horizontalAdvance(QLatin1Char('M'));
  QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(qRound(4 + 60.3 * cw), 2));
  EXPECT_EQ(e.CaretPos(), col0 + 60);  // in front of the M
  QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, qRound(fm.lineSpacing() * 1.5)));
  EXPECT_EQ(e.CaretPos(), e.Length());  // the short line's end
  // The M, 60 cells into the view, is drawn in its own cell: the glyphs do not drift
  // from the cells the caret and the mouse use.
  e.SetCaret(0);
  e.horizontalScrollBar()->setValue(col0);
  const QImage img = e.viewport()->grab().toImage();
  const int y = qRound(fm.ascent() - fm.capHeight() / 2);
  int minX = img.width(), maxX = -1;
  for (int x = 0; x < img.width(); ++x)
    if (qGray(img.pixel(x, y)) < 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_GE(minX, qFloor(4 + 60 * cw) - 1);
  EXPECT_LE(maxX, qCeil(4 + 61 * cw) + 1);
  EXPECT_GE(maxX, minX);
}

// Beside other controls TAB is still typed, as in the memo it replaces.
TEST(LongTextEditInAWindow, TabIsTypedNotAFocusMove) {
  QWidget w;
  auto* e = new TLongTextEdit(&w);
  auto* other = new QLineEdit(&w);
  other->move(0, 250);
  w.show();
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Tab);
  EXPECT_EQ(e->Text(), "\t");
}
