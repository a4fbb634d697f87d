/*
 * Runs the memo's text, search, line and typing functions on short texts and compares the
 * resulting lines or caret positions. Results are mostly read through Lines, which joins the
 * memo's lines with a bar, or through the text cursor. Searches and typing depend on where the
 * previous step left the cursor, so the order of the calls within those tests matters.
 */
#include "kestro_qt/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <functional>

namespace {
// The bar makes empty lines visible: "a||b" has one between a and b.
QString Lines(const TKestroMemo& m) { return m.Lines().join('|'); }
}  // namespace

TEST(Memo, EveryKindOfLineBreakBecomesOne) {
  TKestroMemo m;
  // A line feed followed by a carriage return also counts as a single break, so c and d end up on
  // adjacent lines with no empty one between them.
  m.SetText("a\rb\r\nc\n\rd\ne");
  EXPECT_EQ(Lines(m), "a|b|c|d|e");
  m.clear();
  QApplication::clipboard()->setText("x\ry\rz");
  m.paste();
  EXPECT_EQ(Lines(m), "x|y|z");
  QApplication::clipboard()->setMimeData(new QMimeData);  // no text: pastes nothing
  m.paste();
  EXPECT_EQ(Lines(m), "x|y|z");
}

TEST(Memo, SearchWrapsOrStopsAsItsOptionsSay) {
  TKestroMemo m;
  m.SetText("one Two\nthree two\nfour");
  // With the default options case is ignored and the search moves on from the current hit: the
  // first is at 4, the next at 14.
  EXPECT_TRUE(m.Search("TWO"));
  EXPECT_EQ(m.textCursor().selectionStart(), 4);
  EXPECT_TRUE(m.Search("two"));
  EXPECT_EQ(m.textCursor().selectionStart(), 14);
  EXPECT_TRUE(m.Search("two"));  // wraps to the first hit
  EXPECT_EQ(m.textCursor().selectionStart(), 4);

  // Zero turns off both wrapping and ignoring case, so the search skips "Two" and then fails after
  // the last hit.
  m.SearchOptions = 0;
  EXPECT_TRUE(m.Search("two"));  // case matters now
  EXPECT_EQ(m.textCursor().selectionStart(), 14);
  EXPECT_FALSE(m.Search("two"));
  EXPECT_EQ(m.textCursor().selectionStart(), 14);  // selection left as it was
  EXPECT_EQ(m.textCursor().selectedText(), "two");

  // The search restarts at the top and finds the o of "one" at 0. CursorAfterSearch leaves the
  // caret behind it, at 1, with nothing selected.
  m.SearchOptions = soFromStart;
  m.CursorAfterSearch = true;
  EXPECT_TRUE(m.Search("o"));
  EXPECT_FALSE(m.textCursor().hasSelection());
  EXPECT_EQ(m.textCursor().position(), 1);
}

TEST(Memo, LineTools) {
  struct Case {
    const char* name;
    QString before;
    std::function<void(TKestroMemo&)> op;
    QString after;
  };
  // RemoveDuplicates, SortLines and FilterLines ignore case; by character code C would sort before
  // a. RemoveEmptyLines keeps a line holding a space, while RemoveEmptyLinesEx drops it and also
  // trims the space after b.
  const Case cases[] = {
      {"RemoveDuplicates", "x\nX\ny\nx", [](TKestroMemo& m) { EXPECT_EQ(m.RemoveDuplicates(), 2); }, "x|y"},
      {"KeepFirstLines 0", "a\nb", [](TKestroMemo& m) { m.KeepFirstLines(0); }, ""},
      {"KeepFirstLines 5 of 5", "a\nb\nc\nd\ne", [](TKestroMemo& m) { m.KeepFirstLines(5); }, "a|b|c|d|e"},
      {"KeepFirstLines 2", "a\nb\nc", [](TKestroMemo& m) { m.KeepFirstLines(2); }, "a|b"},
      {"SwapLines", "a\nb\nc", [](TKestroMemo& m) { m.SwapLines(0, 2); }, "c|b|a"},
      {"SortLines", "b\nC\na", [](TKestroMemo& m) { m.SortLines(); }, "a|b|C"},
      {"RemoveEmptyLines", "a\n\n \nb", [](TKestroMemo& m) { m.RemoveEmptyLines(); }, "a| |b"},
      {"RemoveEmptyLinesEx", "a\n\n \t\nb ", [](TKestroMemo& m) { m.RemoveEmptyLinesEx(); }, "a|b"},
      {"FilterLines", "Sample1\nother\nSAMPLE2", [](TKestroMemo& m) { m.FilterLines("sample"); }, "Sample1|SAMPLE2"},
      {"RemoveLastEmptyLine", "a\nb\n", [](TKestroMemo& m) { m.RemoveLastEmptyLine(); }, "a|b"},
      {"AddSeparator", "a", [](TKestroMemo& m) { m.AddSeparator(); }, "a||____________________|"},
      {"AddEntry", "", [](TKestroMemo& m) { m.AddEntry("n=", 12); m.AddInteger(-3); }, "n=12|-3"},
  };
  for (const Case& c : cases) {
    TKestroMemo m;
    m.SetText(c.before);
    c.op(m);
    EXPECT_EQ(Lines(m), c.after) << c.name;
  }
}

TEST(Memo, ShuffleKeepsEveryLine) {
  TKestroMemo m;
  QStringList lines;
  for (int i = 0; i < 50; ++i) lines << QString::number(i);
  m.SetLines(lines);
  m.Randomize();
  QStringList got = m.Lines();
  EXPECT_NE(got, lines);  // 1 in 50! to fail
  // Sorting both lists the same way removes the order, so a lost or doubled line still shows.
  std::sort(got.begin(), got.end());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(got, lines);
}

TEST(Memo, PositionsAndCounts) {
  TKestroMemo m;
  m.SetText("ab cd\n\nefg");
  EXPECT_EQ(m.LineToCharNo(2), 7);
  EXPECT_EQ(m.LineToCharNo(3), -1);
  EXPECT_EQ(m.CharToLine(8), 2);
  EXPECT_EQ(m.CountWords(), 3);
  EXPECT_EQ(m.CountNonEmptyLines(), 2);
  EXPECT_EQ(m.FindLine("EFG"), 2);
  m.SelectLine(2);
  EXPECT_EQ(m.textCursor().selectedText(), "efg");
  EXPECT_EQ(m.CurLineToCharNo(), 7);  // the caret's line, not line 0
  m.SelectLine(9);  // past the end: nothing
  EXPECT_EQ(m.textCursor().selectedText(), "efg");
  m.ScrollAtTop();
  EXPECT_EQ(m.textCursor().position(), 1);
  // The caret is inside "ab cd", yet the line moves down whole beneath a new empty one and is not
  // split there.
  m.LineDown();
  EXPECT_EQ(Lines(m), "|ab cd|efg");
}

TEST(Memo, TypingModes) {
  TKestroMemo m;
  m.SetText("abc");
  QTest::keyClick(&m, Qt::Key_Insert);
  EXPECT_EQ(m.TypeMode(), TTypeMode::tmOverwrite);
  m.RemoveSelection();
  // The caret is still at the start, so X and Y replace a and b. Of the next two letters, Z
  // replaces c and W finds nothing left to overwrite.
  QTest::keyClicks(&m, "XY");
  EXPECT_EQ(m.Text(), "XYc");
  QTest::keyClicks(&m, "ZW");  // at the end overwriting appends
  EXPECT_EQ(m.Text(), "XYZW");
  QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(m.textCursor().selectedText(), "XYZW");
}
