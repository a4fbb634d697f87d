// Keyboard, mouse and context menu of the long-text editor.
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

#include "kestro_qt/long_text_edit.h"

namespace {
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Text a key may type: no control characters other than TAB.
bool Typeable(const QString& t) {
  // DEL (0x7f) needs its own test because it lies above the control range below 32.
  return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'\t' || c.unicode() >= 32; }) &&
         !t.contains(QChar(0x7f));
}
}  // namespace

// A surrogate pair is one character for the caret.
qsizetype TLongTextEdit::StepLeft(qsizetype pos) const {
  if (pos <= 0) return 0;
  const QString& t = FText.Text();
  // From behind a pair at 4 and 5 the caret goes from 6 to 4; an unpaired surrogate counts as one
  // step.
  return pos >= 2 && t[pos - 1].isLowSurrogate() && t[pos - 2].isHighSurrogate() ? pos - 2 : pos - 1;
}

qsizetype TLongTextEdit::StepRight(qsizetype pos) const {
  const QString& t = FText.Text();
  if (pos >= t.size()) return t.size();
  return pos + 1 < t.size() && t[pos].isHighSurrogate() && t[pos + 1].isLowSurrogate() ? pos + 2 : pos + 1;
}

// Forward passes the rest of the word and the gap behind it, backward the gap and then the word,
// so both stop at a word's start or the text's edge. In "ab, cd" 0 goes to 4, and 4 goes back to
// 0. Line breaks count as gap, so the move crosses lines.
qsizetype TLongTextEdit::WordEdge(qsizetype pos, bool forward) const {
  const QString& t = FText.Text();
  if (forward) {
    while (pos < t.size() && IsWordChar(t[pos])) ++pos;
    while (pos < t.size() && !IsWordChar(t[pos])) ++pos;
  } else {
    while (pos > 0 && !IsWordChar(t[pos - 1])) --pos;
    while (pos > 0 && IsWordChar(t[pos - 1])) --pos;
  }
  return pos;
}

// Up and Down keep the column the caret had before it met a shorter line.
qsizetype TLongTextEdit::VerticalMove(qsizetype lines) {
  const qsizetype line = FText.LineOf(FCaret);
  // From column 30, a line of 10 characters puts the caret at 10, and a following line of 50 puts
  // it back at 30, because the wanted column is stored and not the one reached.
  const qsizetype col = FWantedColumn >= 0 ? FWantedColumn : FCaret - FText.LineStart(line);
  const qsizetype to = std::clamp<qsizetype>(line + lines, 0, FText.LineCount() - 1);
  FWantedColumn = col;
  return FText.LineStart(to) + std::min(col, FText.LineLength(to));
}

// Finds the first table row whose move or select key matches, computes the target for its kind and
// moves the caret there, keeping the anchor for a select key. Returns false without touching
// anything when no row matches, so that the key can be tried as an edit.
bool TLongTextEdit::MoveKey(QKeyEvent* e) {
  using K = QKeySequence;
  struct TMove {
    K::StandardKey move, select;
    int kind;
  };
  // Line and block keys share kinds 6 and 7, as a line here always runs from break to break.
  static const TMove moves[] = {
      {K::MoveToNextChar, K::SelectNextChar, 0},         {K::MoveToPreviousChar, K::SelectPreviousChar, 1},
      {K::MoveToNextLine, K::SelectNextLine, 2},         {K::MoveToPreviousLine, K::SelectPreviousLine, 3},
      {K::MoveToNextPage, K::SelectNextPage, 4},         {K::MoveToPreviousPage, K::SelectPreviousPage, 5},
      {K::MoveToStartOfLine, K::SelectStartOfLine, 6},   {K::MoveToEndOfLine, K::SelectEndOfLine, 7},
      {K::MoveToStartOfBlock, K::SelectStartOfBlock, 6}, {K::MoveToEndOfBlock, K::SelectEndOfBlock, 7},
      {K::MoveToStartOfDocument, K::SelectStartOfDocument, 8},
      {K::MoveToEndOfDocument, K::SelectEndOfDocument, 9},
      {K::MoveToNextWord, K::SelectNextWord, 10},        {K::MoveToPreviousWord, K::SelectPreviousWord, 11},
  };
  for (const TMove& m : moves) {
    const bool select = e->matches(m.select);
    if (!select && !e->matches(m.move)) continue;
    const qsizetype line = FText.LineOf(FCaret);
    qsizetype to = FCaret;
    qsizetype wanted = -1;
    switch (m.kind) {
      // Without selecting, Left and Right first collapse a selection to its near edge instead of
      // stepping from the caret.
      case 0: to = HasSelection() && !select ? std::max(FAnchor, FCaret) : StepRight(FCaret); break;
      case 1: to = HasSelection() && !select ? std::min(FAnchor, FCaret) : StepLeft(FCaret); break;
      case 2: to = VerticalMove(1); break;
      case 3: to = VerticalMove(-1); break;
      case 4: to = VerticalMove(VisibleRows()); break;
      case 5: to = VerticalMove(-VisibleRows()); break;
      case 6: to = FText.LineStart(line); break;
      case 7: to = FText.LineStart(line) + FText.LineLength(line); break;
      case 8: to = 0; break;
      case 9: to = Length(); break;
      case 10: to = WordEdge(FCaret, true); break;
      case 11: to = WordEdge(FCaret, false); break;
    }
    // SetCaret resets the wanted column, so the value left by VerticalMove is saved here and put
    // back after it. Other moves leave it at -1, and the next Up or Down starts from the caret's
    // real column.
    if (m.kind >= 2 && m.kind <= 5) wanted = FWantedColumn;
    SetCaret(to, select);
    FWantedColumn = wanted;
    EnsureCaretVisible();
    return true;
  }
  return false;
}

// A selection is removed whichever direction is asked for. Otherwise one step of the caret is
// removed, so a surrogate pair goes as a whole.
void TLongTextEdit::DeleteChar(bool forward) {
  if (HasSelection()) {
    InsertTyped(QString());
    return;
  }
  const qsizetype from = forward ? FCaret : StepLeft(FCaret);
  const qsizetype to = forward ? StepRight(FCaret) : FCaret;
  // At the start or end of the text there is nothing to remove, and going on would record an empty
  // undo step.
  if (from == to) return;
  Replace(from, to - from, QString());
  SetCaret(from);
  EnsureCaretVisible();
}

bool TLongTextEdit::EditKey(QKeyEvent* e) {
  // Shift+Backspace deletes like Backspace; with other modifiers the key is left to the tests
  // below.
  if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier)) DeleteChar(false);
  else if (e->matches(QKeySequence::Delete)) DeleteChar(true);
  else if (e->matches(QKeySequence::InsertParagraphSeparator) || e->matches(QKeySequence::InsertLineSeparator))
    InsertTyped(QStringLiteral("\n"));
  else if (e->matches(QKeySequence::SelectAll)) SelectAll();
  else if (e->matches(QKeySequence::Copy)) Copy();
  else if (e->matches(QKeySequence::Cut)) Cut();
  else if (e->matches(QKeySequence::Paste)) Paste();
  else if (e->matches(QKeySequence::Undo)) Undo();
  else if (e->matches(QKeySequence::Redo)) Redo();
  else if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) FOverwrite = !FOverwrite;
  else return false;
  viewport()->update();
  return true;
}

void TLongTextEdit::keyPressEvent(QKeyEvent* e) {
  // Moves and commands come first, so typing sees only what they declined. Enter has to be caught
  // there, as its control character is not typeable.
  if (MoveKey(e) || EditKey(e)) return;
  // Ctrl and Meta combinations are shortcuts, not text, and go on to the base class if no command
  // took them.
  if (!(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && Typeable(e->text())) {
    InsertTyped(e->text());
    return;
  }
  QAbstractScrollArea::keyPressEvent(e);
}

void TLongTextEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Only committed text enters the document, as one edit over the selection; text still being
  // composed is not inserted.
  if (!e->commitString().isEmpty()) InsertTyped(e->commitString());
  e->accept();
}

qsizetype TLongTextEdit::PosAt(QPoint p) const {
  const int lh = LineHeight();
  // Integer division rounds towards zero, so a point just above the view would fall on row 0. With
  // a line height of 20, y = -5 gives row -1, which lets a drag reach the line above.
  const qsizetype row = p.y() >= 0 ? p.y() / lh : -1 - (-p.y() / lh);
  const qsizetype line = std::clamp<qsizetype>(verticalScrollBar()->value() + row, 0, FText.LineCount() - 1);
  // Rounds to the nearest gap between characters: at a width of 8, a point 13 pixels past the
  // margin gives column 2, behind the second character.
  const qsizetype col = horizontalScrollBar()->value() + qRound(std::max(0, p.x() - kMargin) / CharWidth());
  // A point beyond the end of a line lands on its end, before the break.
  return FText.LineStart(line) + std::min(col, FText.LineLength(line));
}

void TLongTextEdit::mousePressEvent(QMouseEvent* e) {
  // Other buttons leave the caret alone, so a right click keeps the selection for the context
  // menu.
  if (e->button() != Qt::LeftButton) return;
  SetCaret(PosAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void TLongTextEdit::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) return;
  SetCaret(PosAt(e->position().toPoint()), true);
  // Dragging past an edge makes PosAt return a place outside the view, and this scrolls to it.
  EnsureCaretVisible();
}

void TLongTextEdit::mouseReleaseEvent(QMouseEvent* e) { e->setAccepted(e->button() == Qt::LeftButton); }

void TLongTextEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const qsizetype at = PosAt(e->position().toPoint());
  const QString& t = FText.Text();
  // Grows both ways from the clicked gap. With no word character on either side, the selection
  // stays empty and only the caret is placed.
  qsizetype from = at, to = at;
  while (from > 0 && IsWordChar(t[from - 1])) --from;
  while (to < t.size() && IsWordChar(t[to])) ++to;
  Select(from, to);
}

void TLongTextEdit::contextMenuEvent(QContextMenuEvent* e) {
  // exec returns only when the menu is closed, so it can live on the stack; the enabled states are
  // those at opening.
  QMenu menu(this);
  menu.addAction(tr("&Undo"), this, &TLongTextEdit::Undo)->setEnabled(CanUndo());
  menu.addAction(tr("&Redo"), this, &TLongTextEdit::Redo)->setEnabled(CanRedo());
  menu.addSeparator();
  menu.addAction(tr("Cu&t"), this, &TLongTextEdit::Cut)->setEnabled(HasSelection());
  menu.addAction(tr("&Copy"), this, &TLongTextEdit::Copy)->setEnabled(HasSelection());
  menu.addAction(tr("&Paste"), this, &TLongTextEdit::Paste);
  // Enabled only with a selection, which DeleteChar removes as a whole, so the direction passed
  // does not matter.
  menu.addAction(tr("Delete"), this, [this] { DeleteChar(true); })->setEnabled(HasSelection());
  menu.addSeparator();
  menu.addAction(tr("Select All"), this, &TLongTextEdit::SelectAll)->setEnabled(Length() > 0);
  menu.exec(e->globalPos());
}

void TLongTextEdit::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  viewport()->update();
}

void TLongTextEdit::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}
