/*
 * Turns UTF-8 text into blocks of a read-only document: breaks are unified, the text is split at
 * them, and each piece is appended at the end in the current insert format. A flag tells whether a
 * first line exists, since an empty document already holds one empty block.
 */
#include "kestro_qt/kestro_rich_edit.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "kestro/text_lines.h"

TKestroRichEdit::TKestroRichEdit(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setUndoRedoEnabled(false);
}

void TKestroRichEdit::CopyAll() {
  selectAll();
  copy();
}

void TKestroRichEdit::Add(const std::string& text) {
  AddFormated(SubstituteLineBreaks(text));
}

void TKestroRichEdit::AddFormated(const std::string& text) {
  QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  all.replace(QChar(0), QChar(' '));
  // Pairs go before lone carriage returns; the other way round "a\r\nb" would give three lines
  // instead of two.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(QChar('\r'), QChar('\n'));
  for (const QString& line : all.split(QChar('\n'))) AppendLine(line);
}

void TKestroRichEdit::AppendLine(const QString& line) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  if (FHasLine) cursor.insertBlock();
  // insertText never reads markup, so file names and network text stay plain.
  cursor.insertText(line, FInsertFormat);
  FHasLine = true;
}

void TKestroRichEdit::ScrollDown() {
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->maximum());
}

void TKestroRichEdit::ClearContent() {
  clear();
  FHasLine = false;
}

QStringList TKestroRichEdit::LinesOf() const {
  QStringList lines;
  // Without this check the empty block of a cleared document would count as a line.
  if (!FHasLine) return lines;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines;
}
