/*
 * Extends Qt's plain-text edit with line tools, search and caret mapping, treating each document
 * block as one line. Line tools such as SwapLines() and Trim() read the text with Lines(), change
 * the list and give it to SetLines(), which replaces the whole document and so resets caret,
 * selection and undo history. Text that is set, added or pasted goes through NormaliseBreaks()
 * first, while SetLines() joins its lines as given. Searches and comparisons fold the case of
 * ASCII letters only.
 */
#include "kestro_qt/memo.h"

#include <QCollator>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <random>
#include <unordered_set>

#include "kestro/assertion.h"

namespace {
// Counts control characters such as tab as blank too, but not the no-break space (160).
bool IsBlank(QChar c) { return c.unicode() <= 32; }

// Folds a to z only and keeps the length, so a position found in the result is also valid in the
// original text. Search() relies on this.
QString AsciiUpper(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 32);
  return r;
}

QString TrimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}
}  // namespace

TKestroMemo::TKestroMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // The selection stays visible when the box loses the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText,
             p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

// Only two different break characters in a row form a pair: CR LF LF CR gives two breaks, and so
// does LF LF.
QString TKestroMemo::NormaliseBreaks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    // A CR LF or LF CR pair is one break.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
  }
  return out;
}

void TKestroMemo::SetText(const QString& text) { setPlainText(NormaliseBreaks(text)); }

QStringList TKestroMemo::Lines() const { return toPlainText().split('\n'); }

// An element that itself contains a "\n" becomes several lines. An empty list leaves one empty
// line, because a document has at least one block.
void TKestroMemo::SetLines(const QStringList& lines) { setPlainText(lines.join('\n')); }

void TKestroMemo::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  // Inserting through the cursor replaces the selection and keeps the undo history, unlike
  // SetText().
  textCursor().insertText(NormaliseBreaks(source->text()));
}

void TKestroMemo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_A && e->modifiers() == Qt::ControlModifier) {
    selectAll();
    return;
  }
  // The modifiers must match exactly, so Shift+Insert still reaches the base class.
  if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
    setOverwriteMode(!overwriteMode());
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

int TKestroMemo::LineToCharNo(int line) const {
  KAssert(line >= 0, "TKestroMemo.LineToCharNo - negative line");
  const QTextBlock b = document()->findBlockByNumber(line);
  return b.isValid() ? b.position() : -1;
}

int TKestroMemo::CurLineToCharNo() const { return textCursor().block().position(); }

int TKestroMemo::CharToLine(int charNo) const {
  KAssert(charNo >= 0, "TKestroMemo.CharToLine - negative position");
  const QTextBlock b = document()->findBlock(charNo);
  // A position past the end of the text counts as being on the last line.
  return b.isValid() ? b.blockNumber() : blockCount() - 1;
}

int TKestroMemo::CursorToChar(QPoint clientPos) const {
  if (clientPos.x() < 0 || clientPos.y() < 0) return 0;
  return cursorForPosition(clientPos).position();
}

int TKestroMemo::CaretToChar() const { return textCursor().position(); }

int TKestroMemo::CurrentLine() const { return textCursor().blockNumber(); }

// The anchor goes to start and the caret to end; equal values just move the caret and drop the
// selection.
void TKestroMemo::SelectRange(int start, int end) {
  QTextCursor c(document());
  c.setPosition(start);
  c.setPosition(end, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void TKestroMemo::MoveCursorAtEOL() {
  const int p = CurLineToCharNo();
  SelectRange(p, p);
}

void TKestroMemo::SelectLine(int line) {
  if (line < 0 || line >= blockCount()) return;
  const QTextBlock b = document()->findBlockByNumber(line);
  // A block's length includes its separator, which stays outside the selection: "abc" at position
  // 10 has length 4 and is selected from 10 to 13.
  SelectRange(b.position(), b.position() + b.length() - 1);
}

void TKestroMemo::SelectLine(const QString& text) {
  const int l = FindLine(text);
  if (l >= 0) SelectLine(l);
}

// Uses the start of the selection rather than the caret, so a selection over several lines picks
// its first line.
void TKestroMemo::SelectCurrentLine() {
  SelectLine(document()->findBlock(textCursor().selectionStart()).blockNumber());
}

void TKestroMemo::RemoveSelection() { SelectRange(0, 0); }

int TKestroMemo::FindLine(const QString& text) const {
  const QString key = AsciiUpper(text);
  const QStringList lines = Lines();
  for (int i = 0; i < lines.size(); ++i)
    if (AsciiUpper(lines[i]) == key) return i;
  return -1;
}

int TKestroMemo::VisibleLines() const {
  const int lh = QFontMetrics(font()).lineSpacing();
  return lh > 0 ? height() / lh : 0;
}

void TKestroMemo::SetMargins(int left, int right, int topBottom) {
  setViewportMargins(left, topBottom, right, topBottom);
}

void TKestroMemo::CenterInView(int lineNum) {
  QScrollBar* bar = verticalScrollBar();
  const int first = bar->value();
  const int lh = QFontMetrics(font()).lineSpacing();
  const int onScreen = lh > 0 ? viewport()->height() / lh : 1;
  int target = lineNum;
  if (onScreen > 1) target = std::max(0, lineNum - onScreen / 2 + 1);
  if (target != first) bar->setValue(target);
}

void TKestroMemo::ScrollAtEnd() {
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  setTextCursor(c);
  ensureCursorVisible();
}

void TKestroMemo::ScrollAtTop() {
  const int p = document()->characterCount() > 1 ? 1 : 0;
  SelectRange(p, p);
  ensureCursorVisible();
}

// Returns whether the text was found. A hit is selected, or with CursorAfterSearch the caret is
// put behind it; a miss leaves caret and selection alone, but the view is centred on the caret's
// line in both cases.
bool TKestroMemo::Search(const QString& srcStr) {
  const bool ic = SearchOptions & soIgnoreCase;
  const QString hay = ic ? AsciiUpper(toPlainText()) : toPlainText();
  const QString needle = ic ? AsciiUpper(srcStr) : srcStr;
  qsizetype at = -1;
  // Starting behind the selection lets a repeated search move on to the next hit instead of
  // finding the selected one again.
  if (!(SearchOptions & soFromStart)) at = hay.indexOf(needle, textCursor().selectionEnd());
  if (at < 0 && (SearchOptions & (soFromStart | soWrap))) at = hay.indexOf(needle);
  // indexOf() finds an empty string at once, so an empty search text has to be ruled out here.
  const bool hit = at >= 0 && !needle.isEmpty();
  if (hit) {
    const int end = int(at + needle.size());
    if (CursorAfterSearch) SelectRange(end, end);
    else SelectRange(int(at), end);
  }
  CenterInView();
  return hit;
}

void TKestroMemo::AddString(const QString& text) {
  if (document()->isEmpty()) setPlainText(NormaliseBreaks(text));
  else appendPlainText(NormaliseBreaks(text));
}

void TKestroMemo::AddInteger(long long number) { AddString(QString::number(number)); }

void TKestroMemo::AddEntry(const QString& text, long long number) {
  AddString(text + QString::number(number));
}

// The breaks at both ends make this three lines: an empty one, the rule and another empty one.
void TKestroMemo::AddSeparator() { AddString("\n" + QString(20, '_') + "\n"); }

int TKestroMemo::CountWords() const {
  int words = 0;
  bool inWord = false;
  // A word is counted at its first non-space character, so "ab  c" gives 2 however wide the gap
  // is.
  for (const QChar c : toPlainText()) {
    const bool space = c.isSpace();
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

int TKestroMemo::CountNonEmptyLines() const {
  int n = 0;
  // A line holding only blanks counts as non-empty here.
  for (const QString& l : Lines()) n += l.isEmpty() ? 0 : 1;
  return n;
}

void TKestroMemo::CopyToClipboardAll() {
  selectAll();
  copy();
  // copy() needs a selection, so everything is selected first. Clearing it leaves the caret at the
  // end of the text, and an earlier selection is not restored.
  QTextCursor c = textCursor();
  c.clearSelection();
  setTextCursor(c);
}

void TKestroMemo::SwapLines(int x, int y) {
  if (x == y) return;
  QStringList l = Lines();
  // A line number out of range leaves the text untouched.
  if (x < 0 || y < 0 || x >= l.size() || y >= l.size()) return;
  l.swapItemsAt(x, y);
  SetLines(l);
}

void TKestroMemo::LineUp() {
  const int cur = CurrentLine();
  if (cur > 0) SwapLines(cur, cur - 1);
}

void TKestroMemo::LineDown() {
  const int cur = CurrentLine();
  if (cur + 1 < blockCount()) SwapLines(cur, cur + 1);
}

void TKestroMemo::SortLines() {
  QStringList l = Lines();
  QCollator order;
  order.setCaseSensitivity(Qt::CaseInsensitive);
  // The stable sort keeps lines that differ only in case in their present order.
  std::stable_sort(l.begin(), l.end(), order);
  SetLines(l);
}

void TKestroMemo::Randomize() {
  QStringList l = Lines();
  std::mt19937_64 rng{std::random_device{}()};
  std::shuffle(l.begin(), l.end(), rng);
  SetLines(l);
}

void TKestroMemo::RemoveEmptyLines() {
  QStringList l = Lines();
  l.removeIf([](const QString& s) { return s.isEmpty(); });
  SetLines(l);
}

void TKestroMemo::RemoveEmptyLinesEx() {
  // Trimming has to come first: it turns lines of blanks into empty ones, which the next step then
  // removes. The remaining lines stay trimmed.
  Trim();
  RemoveEmptyLines();
}

void TKestroMemo::RemoveLastEmptyLine() {
  QString t = toPlainText();
  if (t.endsWith('\n')) t.chop(1);
  setPlainText(t);
}

// Keeps the first of several lines that are equal apart from ASCII case, in its own spelling and
// place, and returns how many were dropped. Without duplicates the document is not replaced, so
// caret and undo history survive.
int TKestroMemo::RemoveDuplicates() {
  const QStringList l = Lines();
  QStringList kept;
  std::unordered_set<QString> seen;
  for (const QString& s : l)
    if (seen.insert(AsciiUpper(s)).second) kept << s;
  const int removed = int(l.size() - kept.size());
  if (removed) SetLines(kept);
  return removed;
}

void TKestroMemo::FilterLines(const QString& keepText) {
  const QString key = AsciiUpper(keepText);
  QStringList l = Lines();
  // Every line contains the empty string, so an empty keepText removes nothing.
  l.removeIf([&](const QString& s) { return !AsciiUpper(s).contains(key); });
  SetLines(l);
}

void TKestroMemo::KeepFirstLines(int howManyLines) {
  KAssert(howManyLines >= 0, "TKestroMemo.KeepFirstLines - negative count");
  // The count is tested again after the assertion, so a negative one cannot reach the code below.
  if (howManyLines < 0 || blockCount() <= howManyLines) return;
  if (howManyLines == 0) {
    clear();
    return;
  }
  SetLines(Lines().mid(0, howManyLines));
}

void TKestroMemo::Trim() {
  QStringList l = Lines();
  for (QString& s : l) s = TrimBlanks(s);
  SetLines(l);
}
