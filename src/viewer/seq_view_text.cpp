#include "viewer/seq_view_text.h"

#include "kestro/number_text.h"
#include "sanger/dna_utils.h"

namespace {
bool IsBreak(QChar c) { return c == u'\n' || c == u'\r'; }
}  // namespace

QString SeqOneLine(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (IsBreak(c)) continue;
    out += (c == u'\t') ? QChar(u' ') : c;
  }
  return out;
}

QString SeqWrapped(const QString& text, int rowLength) {
  const QString line = SeqOneLine(text);
  if (rowLength <= 0) return line;
  QString out;
  out.reserve(line.size() + 2 * (line.size() / rowLength + 1));
  for (qsizetype i = 0; i < line.size(); i += rowLength) {
    out += line.mid(i, rowLength);
    if (i + rowLength <= line.size()) out += u"\r\n";
  }
  return out;
}

QString SeqCountLine(const QString& text) {
  const QString line = SeqOneLine(text);
  const double gc = GCPercent(line.toStdString());
  return QString::number(line.size()) + " bases. GC percent: " +
         QString::fromStdString(FloatToDotStr(2, gc < 0 ? 0.0 : gc)) + "%";
}

int SeqMapPosition(const QString& before, int pos, const QString& after) {
  int kept = 0;  // characters other than line breaks in front of pos
  for (int i = 0; i < pos && i < before.size(); ++i)
    if (!IsBreak(before[i])) ++kept;
  int i = 0;
  for (; i < after.size() && kept > 0; ++i)
    if (!IsBreak(after[i])) --kept;
  return i;
}
