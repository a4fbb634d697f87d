/*
 * Counts a text in one pass and formats the result as the count line; the counts are plain sums
 * over characters, which is what lets += and -= adjust a total piece by piece.
 */
#include "viewer/seq_counts.h"

#include "kestro/number_text.h"

namespace {
// Bytes of the character at i in UTF-8; a surrogate pair counts once, as 4.
int Utf8Bytes(const QString& s, qsizetype& i) {
  const char16_t c = s[i].unicode();
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
    ++i;
    return 4;
  }
  // Half a surrogate pair standing alone also lands here and counts as 3.
  return 3;
}
}  // namespace

RSeqCounts& RSeqCounts::operator+=(const RSeqCounts& o) {
  chars += o.chars;
  clean += o.clean;
  gc += o.gc;
  return *this;
}

RSeqCounts& RSeqCounts::operator-=(const RSeqCounts& o) {
  chars -= o.chars;
  clean -= o.clean;
  gc -= o.gc;
  return *this;
}

RSeqCounts CountSeqText(const QString& text) {
  RSeqCounts n;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\n' || c == u'\r') continue;
    ++n.chars;
    // Blanks and digits stay in chars but not in clean: "AC 12\nG" gives chars 6, clean 3 and gc
    // 2.
    if (c == u' ' || c == u'\t' || (c >= u'0' && c <= u'9')) continue;
    if (c == u'C' || c == u'G' || c == u'c' || c == u'g') ++n.gc;
    const qsizetype at = i;
    n.clean += Utf8Bytes(text, i);
    n.chars += i - at;  // the second half of a surrogate pair
  }
  return n;
}

QString SeqCountLine(const RSeqCounts& t) {
  // The percentage is taken of clean, not chars; a text with nothing clean gives 0 instead of
  // dividing by zero.
  const double gc = t.clean > 0 ? 100.0 * static_cast<double>(t.gc) / static_cast<double>(t.clean) : 0.0;
  return QString::number(t.chars) + " bases. GC percent: " + QString::fromStdString(FloatToDotStr(2, gc)) + "%";
}
