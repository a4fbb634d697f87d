/*
 * Converts text between its file form and its shown form. SeqWrapped does the line-break work;
 * SeqOneLine is the same pass with row length 0, and SeqCountLine builds on it. SeqTextFromFile
 * and SeqTextToFile are the decoding and encoding halves for file bytes.
 */
#include "viewer/seq_view_text.h"

#include "kestro/code_page.h"
#include "kestro/number_text.h"
#include "sanger/dna_utils.h"

namespace {
bool IsBreak(QChar c) { return c == u'\n' || c == u'\r'; }
}  // namespace

QString SeqOneLine(QStringView text) { return SeqWrapped(text, 0); }

// One pass over the text into a buffer of its final size at most.
QString SeqWrapped(QStringView text, int rowLength, QStringView lineBreak) {
  // An upper bound on the breaks, needed because the loop writes without checks: 140 letters at 70
  // reserve 3 and use 2.
  const qsizetype rows = rowLength > 0 ? text.size() / rowLength + 1 : 0;
  QString out(text.size() + rows * lineBreak.size(), Qt::Uninitialized);
  QChar* d = out.data();
  const QChar* const begin = d;
  int col = 0;
  for (const QChar c : text) {
    if (IsBreak(c)) continue;
    *d++ = (c == u'\t') ? QChar(u' ') : c;
    if (rowLength > 0 && ++col == rowLength) {
      for (const QChar b : lineBreak) *d++ = b;
      col = 0;
    }
  }
  out.truncate(d - begin);
  return out;
}

QString SeqCountLine(const QString& text) {
  const QString line = SeqOneLine(text);
  const double gc = GCPercent(line.toStdString());
  return QString::number(line.size()) + " bases. GC percent: " +
         QString::fromStdString(FloatToDotStr(2, gc < 0 ? 0.0 : gc)) + "%";
}

// Counts the kept characters before `pos`, then walks `after` until as many have passed. From
// AC\nGT to ACGT, position 3 becomes 2; mapping 2 back gives 2, in front of the break.
qsizetype SeqMapPosition(QStringView before, qsizetype pos, QStringView after) {
  qsizetype kept = 0;  // characters other than line breaks in front of pos
  const QChar* b = before.constData();
  for (qsizetype i = 0; i < pos && i < before.size(); ++i) kept += !IsBreak(b[i]);
  const QChar* a = after.constData();
  qsizetype i = 0;
  for (; i < after.size() && kept > 0; ++i) kept -= !IsBreak(a[i]);
  return i;
}

QString SeqTextFromFile(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromStdString(Cp1252ToUtf8(bytes));
}

std::string SeqTextToFile(const QString& text, bool eightBit) {
  std::string utf8 = text.toStdString();
  if (!eightBit) return utf8;
  std::string bytes = Utf8ToCp1252(utf8);
  // Converting back must give the same text; if a character was lost, the whole text stays UTF-8.
  return Cp1252ToUtf8(bytes) == utf8 ? bytes : utf8;
}
