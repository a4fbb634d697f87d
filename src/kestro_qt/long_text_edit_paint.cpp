// Drawing of the long-text editor: only the rows and columns on screen, each character
// in one cell of the fixed-pitch font.
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "kestro_qt/long_text_edit.h"

// Repaints only the rows that the exposed rectangle touches, hands each to PaintLine() and draws
// the caret last, so that it lies on top of the text.
void TLongTextEdit::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  p.setFont(font());
  const int lh = LineHeight();
  const qsizetype first = verticalScrollBar()->value();
  const qsizetype firstCol = horizontalScrollBar()->value();
  // The two spare columns cover cells that the right edge cuts through.
  const int cols = VisibleColumns() + 2;
  const int top = std::max(0, e->rect().top() / lh);
  // Both ends are inclusive: with 16-pixel rows, a rectangle from y 20 to y 50 repaints rows 1 to
  // 3.
  const int bottom = e->rect().bottom() / lh;
  for (int row = top; row <= bottom && first + row < FText.LineCount(); ++row)
    PaintLine(p, first + row, row * lh, firstCol, cols);

  const qsizetype line = FText.LineOf(FCaret);
  if (!hasFocus() || line < first || line > first + bottom) return;
  const int x = kMargin + qRound(static_cast<qreal>(FCaret - FText.LineStart(line) - firstCol) * CharWidth());
  const int y = static_cast<int>(line - first) * lh;
  QColor caret = palette().color(QPalette::Text);
  if (FOverwrite) {
    // The overwrite caret covers a whole cell, so it is translucent to keep the character under it
    // readable.
    caret.setAlpha(96);
    p.fillRect(QRectF(x, y, CharWidth(), lh), caret);
  } else {
    p.fillRect(x, y, 1, lh, caret);
  }
}

// The line's visible piece in three runs: before, inside and after the selection. A
// selected line break shows as one selected cell behind the line.
void TLongTextEdit::PaintLine(QPainter& p, qsizetype line, int y, qsizetype firstCol, int cols) const {
  const qsizetype start = FText.LineStart(line);
  const qsizetype end = start + FText.LineLength(line);
  // A line shorter than the scroll offset gives from == to == end, so no text is drawn.
  const qsizetype from = std::min(start + firstCol, end);
  const qsizetype to = std::min(from + cols, end);
  const qsizetype selFrom = std::min(FAnchor, FCaret), selTo = std::max(FAnchor, FCaret);
  // Clamping makes the three runs meet without gaps. With 10 to 90 visible, a selection of 5 to 20
  // becomes 10 to 20, and one of 95 to 99 becomes the empty range 90 to 90.
  const qsizetype inFrom = std::clamp(selFrom, from, to), inTo = std::clamp(selTo, from, to);
  const qreal cw = CharWidth();
  const int lh = LineHeight(), ascent = fontMetrics().ascent();
  auto xOf = [&](qsizetype pos) { return kMargin + static_cast<qreal>(pos - start - firstCol) * cw; };
  const QPalette& pal = palette();
  if (inTo > inFrom) p.fillRect(QRectF(xOf(inFrom), y, xOf(inTo) - xOf(inFrom), lh), pal.color(QPalette::Highlight));
  if (selFrom <= end && selTo > end && end - start >= firstCol)
    p.fillRect(QRectF(xOf(end), y, cw, lh), pal.color(QPalette::Highlight));
  auto run = [&](qsizetype a, qsizetype b, QPalette::ColorRole role) {
    if (b <= a) return;
    QString piece = FText.Text().mid(a, b - a);
    // One space per tab keeps the later characters in their cells.
    piece.replace(u'\t', u' ');
    p.setPen(pal.color(role));
    p.drawText(QPointF(xOf(a), y + ascent), piece);
  };
  run(from, inFrom, QPalette::Text);
  run(inFrom, inTo, QPalette::HighlightedText);
  run(inTo, to, QPalette::Text);
}
