// The count line of a sequence text kept up to date edit by edit: every block of the
// document carries the counts of its own text, and the totals change only by what an
// edit touched, so a keystroke in a long sequence costs the length of its line.
#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

class QTextDocument;

struct RSeqCounts {
  std::int64_t chars = 0;  // characters of the one-line form (line breaks left out)
  std::int64_t clean = 0;  // UTF-8 bytes other than blanks, TABs and digits
  std::int64_t gc = 0;     // C and G in either case
};

class TSeqBlockCount : public QObject {
  Q_OBJECT
public:
  // Follows the document from now on (its current text included).
  explicit TSeqBlockCount(QTextDocument* doc);
  const RSeqCounts& Totals() const { return *FTotals; }
  // The same text as SeqCountLine of the document's text.
  QString CountLine() const;

private:
  void Recount(int position, int charsAdded);
  QTextDocument* FDoc;
  std::shared_ptr<RSeqCounts> FTotals;
};

// The counts of one line of text.
RSeqCounts CountSeqLine(const QString& line);
