// The count line of a sequence text kept up to date edit by edit: the totals change by
// the counts of what an edit removed and inserted, so a keystroke in a long sequence
// costs the length of the keystroke, not of the sequence.
#pragma once
#include <QString>
#include <cstdint>

struct RSeqCounts {
  std::int64_t chars = 0;  // characters of the one-line form (line breaks left out)
  std::int64_t clean = 0;  // UTF-8 bytes other than blanks, TABs and digits
  std::int64_t gc = 0;     // C and G in either case

  RSeqCounts& operator+=(const RSeqCounts& o);
  RSeqCounts& operator-=(const RSeqCounts& o);
};

// The counts of a piece of text, its line breaks left out.
RSeqCounts CountSeqText(const QString& text);
// The same text as SeqCountLine of a text with these counts.
QString SeqCountLine(const RSeqCounts& counts);
