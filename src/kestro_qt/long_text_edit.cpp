/*
 * Holds the editing core and scroll arithmetic of the editor. Edits run through Apply, which
 * changes the indexed text, carries caret and anchor along, refreshes the scroll bars and emits
 * Edited; SetText alone replaces everything and resets the history itself. Typed edits are then
 * recorded as steps for undo, while layout edits only raise a counter that tells older steps their
 * positions no longer hold. Undo and Redo build the opposite of a step, apply it and hand it to
 * the other list.
 */
#include "kestro_qt/long_text_edit.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {
QString WithPlainBreaks(const QString& text) {
  return text.contains(u'\r') ? TKestroMemo::NormaliseBreaks(text) : text;
}

// Scroll bars take int, while positions are qsizetype; a negative count, as when the text is
// shorter than the view, becomes 0.
int ClampToInt(qsizetype v) { return static_cast<int>(std::clamp<qsizetype>(v, 0, INT_MAX)); }
}  // namespace

TLongTextEdit::TLongTextEdit(QWidget* parent) : QAbstractScrollArea(parent) {
  // Columns are turned into pixels with a single character width, which needs a fixed-pitch font.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  // The selection stays visible when the box loses the focus.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  UpdateScrollBars();
}

void TLongTextEdit::SetText(const QString& text) {
  // The old text must be taken before FText is overwritten, because the signal at the end reports
  // it as removed.
  TStep step{0, FText.Text(), WithPlainBreaks(text)};
  FText.SetText(step.inserted);
  FCaret = FAnchor = 0;
  FWantedColumn = -1;
  FUndo.clear();
  FRedo.clear();
  FMergeTyping = false;
  FUnmodifiedAt = 0;
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
  emit Edited(0, step.removed, step.inserted);
}

void TLongTextEdit::Replace(qsizetype pos, qsizetype removed, const QString& text, TEdit kind) {
  // pos is clamped first, as the limit for removed depends on it: in a text of 10, pos 8 with
  // removed 5 leaves 2.
  pos = std::clamp<qsizetype>(pos, 0, Length());
  removed = std::clamp<qsizetype>(removed, 0, Length() - pos);
  TStep step{pos, FText.Text().mid(pos, removed), WithPlainBreaks(text)};
  Apply(step, kind);
  if (kind == TEdit::Typed) PushUndo(std::move(step));
  FMergeTyping = false;
}

void TLongTextEdit::Record(TStep& step) const {
  step.chars = FText.CharsBefore(step.pos);
  step.layout = FLayout;
}

// A new edit drops the steps undone before it, and with them an unmodified text there.
void TLongTextEdit::PushUndo(TStep step) {
  Record(step);
  // With the mark at depth 3 and two steps undone, the depth is 1 and the unmodified text lies in
  // the redo list about to be cleared, so no depth can stand for it any more.
  if (FUnmodifiedAt > static_cast<qsizetype>(FUndo.size())) FUnmodifiedAt = -1;
  FUndo.push_back(std::move(step));
  FRedo.clear();
}

// The step that takes `step` back. In the layout it was done in, it stands where it was;
// after a layout edit its inserted text is found by its characters, whatever breaks now
// lie among them.
TLongTextEdit::TStep TLongTextEdit::Reverted(const TStep& step) const {
  if (step.layout == FLayout) return TStep{step.pos, step.inserted, step.removed};
  const qsizetype from = FText.PosOfChar(step.chars);
  const qsizetype chars = step.inserted.size() - step.inserted.count(u'\n');
  // The end is taken just behind the last inserted character, so a break following it stays. If
  // "AC" was inserted at 4 and the text is now "GGTTA\nC", characters 4 and 5 stand at 4 and 6,
  // and the range 4 to 7 is replaced. A step that inserted no characters gives an empty range.
  const qsizetype to = chars > 0 ? std::min(FText.PosOfChar(step.chars + chars - 1) + 1, Length()) : from;
  return TStep{from, FText.Text().mid(from, to - from), step.removed};
}

// A position inside the replaced range goes behind the new text; later ones move with it.
void TLongTextEdit::Apply(const TStep& step, TEdit kind) {
  FText.Replace(step.pos, step.removed.size(), step.inserted);
  const qsizetype end = step.pos + step.removed.size();
  const qsizetype delta = step.inserted.size() - step.removed.size();
  // Replacing 3 characters at 10 by 5 moves 11 and 13 to 15 and 20 to 22, while 10 stays. A caret
  // at the very start therefore remains before the new text, and callers that want it behind call
  // SetCaret afterwards.
  auto follow = [&](qsizetype p) {
    if (p <= step.pos) return p;
    return p >= end ? p + delta : step.pos + step.inserted.size();
  };
  FCaret = follow(FCaret);
  FAnchor = follow(FAnchor);
  FWantedColumn = -1;
  if (kind == TEdit::Layout) ++FLayout;
  UpdateScrollBars();
  viewport()->update();
  // Emitted last, when text, caret, layout count and scroll bars already agree.
  emit Edited(step.pos, step.removed, step.inserted);
}

// Ends a run of merged typing and forgets the wanted column; a caller that needs either one must
// set it after this call.
void TLongTextEdit::SetCaret(qsizetype pos, bool keepAnchor) {
  FCaret = std::clamp<qsizetype>(pos, 0, Length());
  if (!keepAnchor) FAnchor = FCaret;
  FWantedColumn = -1;
  FMergeTyping = false;
  viewport()->update();
}

void TLongTextEdit::Select(qsizetype anchor, qsizetype caret) {
  SetCaret(anchor);
  SetCaret(caret, true);
}

QString TLongTextEdit::SelectedText() const {
  const qsizetype from = std::min(FAnchor, FCaret);
  return FText.Text().mid(from, std::max(FAnchor, FCaret) - from);
}

// Typing replaces the selection; in overwrite mode it replaces as many characters of
// the caret's line as it brings, never the line break. Where the owner lays the lines
// out, the breaks are passed over: the characters replaced are the next ones.
void TLongTextEdit::InsertTyped(const QString& text) {
  const QString t = WithPlainBreaks(text);
  qsizetype from = std::min(FAnchor, FCaret);
  qsizetype len = std::max(FAnchor, FCaret) - from;
  if (len == 0 && FOverwrite) {
    const QString& all = FText.Text();
    qsizetype next = from;
    while (FBreaksAreLayout && next < all.size() && all[next] == u'\n') ++next;
    if (next < all.size()) from = next;
    // n counts the characters replaced, len also the breaks between them. Typing "AB" at 1 in
    // "AC\nGT" replaces "C\nG" when breaks are layout, otherwise only "C".
    for (qsizetype n = 0; n < t.size() && from + len < all.size(); ++len) {
      if (all[from + len] != u'\n') ++n;
      else if (!FBreaksAreLayout) break;
    }
  }
  // Empty text is still an edit when something is selected: that is how Cut and DeleteChar remove
  // a selection.
  if (len == 0 && t.isEmpty()) return;
  // Single characters typed one behind the other join one undo step. A replaced range never joins,
  // so each overwritten character is undone by itself.
  const bool merge = FMergeTyping && len == 0 && t.size() == 1 && !FUndo.empty() &&
                     FUndo.back().removed.isEmpty() && FUndo.back().pos + FUndo.back().inserted.size() == from;
  TStep step{from, FText.Text().mid(from, len), t};
  Apply(step, TEdit::Typed);
  if (merge) {
    // Merging leaves the undo depth as it is, so a mark at this depth would keep calling the
    // changed text unmodified.
    if (FUnmodifiedAt == static_cast<qsizetype>(FUndo.size())) FUnmodifiedAt = -1;
    FUndo.back().inserted += t;
    FRedo.clear();
  } else {
    PushUndo(std::move(step));
  }
  SetCaret(from + t.size());
  // Set after SetCaret, which clears it. A line break ends the run, so the next line starts a new
  // step.
  FMergeTyping = t.size() == 1 && t != u"\n";
  EnsureCaretVisible();
}

void TLongTextEdit::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

void TLongTextEdit::Cut() {
  if (!HasSelection()) return;
  Copy();
  InsertTyped(QString());
}

void TLongTextEdit::Paste() {
  const QString text = QGuiApplication::clipboard()->text();
  // With no text on the clipboard, going on would delete the selection.
  if (!text.isEmpty()) InsertTyped(text);
}

// The redo list holds the steps that undid the edits: redoing one takes it back.
void TLongTextEdit::Undo() {
  if (FUndo.empty()) return;
  TStep back = Reverted(FUndo.back());
  FUndo.pop_back();
  Apply(back, TEdit::Typed);
  SetCaret(back.pos + back.inserted.size());
  // Recorded after Apply, so that position and layout match the text as it now is. The step is
  // pushed directly because PushUndo would clear the redo list.
  Record(back);
  FRedo.push_back(std::move(back));
  EnsureCaretVisible();
}

void TLongTextEdit::Redo() {
  if (FRedo.empty()) return;
  TStep step = Reverted(FRedo.back());
  FRedo.pop_back();
  Apply(step, TEdit::Typed);
  SetCaret(step.pos + step.inserted.size());
  // As in Undo, pushed without PushUndo, which would drop the steps still to be redone.
  Record(step);
  FUndo.push_back(std::move(step));
  EnsureCaretVisible();
}

qreal TLongTextEdit::CharWidth() const {
  // At least 1, since the width is used as a divisor.
  return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
}
int TLongTextEdit::LineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }
int TLongTextEdit::VisibleRows() const { return std::max(1, viewport()->height() / LineHeight()); }
int TLongTextEdit::VisibleColumns() const {
  return std::max(1, static_cast<int>((viewport()->width() - 2 * kMargin) / CharWidth()));
}

// The scroll bars count lines and columns, not pixels.
void TLongTextEdit::UpdateScrollBars() {
  const int rows = VisibleRows(), cols = VisibleColumns();
  // The maximum puts the last line at the bottom: 100 lines with 30 rows scroll to 70.
  verticalScrollBar()->setRange(0, ClampToInt(FText.LineCount() - rows));
  verticalScrollBar()->setPageStep(rows);
  verticalScrollBar()->setSingleStep(1);
  // One column more than the longest line leaves room for the caret behind its last character.
  horizontalScrollBar()->setRange(0, ClampToInt(FText.LongestLine() + 1 - cols));
  horizontalScrollBar()->setPageStep(cols);
  horizontalScrollBar()->setSingleStep(1);
}

void TLongTextEdit::EnsureCaretVisible() {
  const qsizetype line = FText.LineOf(FCaret);
  const qsizetype col = FCaret - FText.LineStart(line);
  QScrollBar* v = verticalScrollBar();
  const int rows = VisibleRows();
  if (line < v->value()) v->setValue(ClampToInt(line));
  else if (line >= v->value() + rows) v->setValue(ClampToInt(line - rows + 1));
  QScrollBar* h = horizontalScrollBar();
  const int cols = VisibleColumns();
  if (col < h->value()) h->setValue(ClampToInt(col));
  else if (col >= h->value() + cols) h->setValue(ClampToInt(col - cols + 1));
}

// The bars count lines and columns, so the view is redrawn instead of shifted by the pixel offsets
// passed in.
void TLongTextEdit::scrollContentsBy(int, int) { viewport()->update(); }

void TLongTextEdit::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollBars();
}

void TLongTextEdit::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  // A new font changes how many rows and columns fit, and with them the scroll ranges.
  if (e->type() == QEvent::FontChange) {
    UpdateScrollBars();
    viewport()->update();
  }
}
