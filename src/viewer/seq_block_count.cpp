#include "viewer/seq_block_count.h"

#include <QTextBlock>
#include <QTextDocument>

#include "kestro/number_text.h"

namespace {
// A block's counts; they leave the totals with the block (or when replaced).
class TBlockCounts : public QTextBlockUserData {
public:
  TBlockCounts(const RSeqCounts& own, std::shared_ptr<RSeqCounts> totals) : own_(own), totals_(std::move(totals)) {
    totals_->chars += own_.chars;
    totals_->clean += own_.clean;
    totals_->gc += own_.gc;
  }
  ~TBlockCounts() override {
    totals_->chars -= own_.chars;
    totals_->clean -= own_.clean;
    totals_->gc -= own_.gc;
  }

private:
  RSeqCounts own_;
  std::shared_ptr<RSeqCounts> totals_;
};

// Bytes of the character at i in UTF-8; a surrogate pair counts once, as 4.
int Utf8Bytes(const QString& s, qsizetype& i) {
  const char16_t c = s[i].unicode();
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
    ++i;
    return 4;
  }
  return 3;
}
}  // namespace

RSeqCounts CountSeqLine(const QString& line) {
  RSeqCounts n;
  n.chars = line.size();
  for (qsizetype i = 0; i < line.size(); ++i) {
    const char16_t c = line[i].unicode();
    if (c == u' ' || c == u'\t' || (c >= u'0' && c <= u'9')) continue;
    if (c == u'C' || c == u'G' || c == u'c' || c == u'g') ++n.gc;
    n.clean += Utf8Bytes(line, i);
  }
  return n;
}

TSeqBlockCount::TSeqBlockCount(QTextDocument* doc)
    : QObject(doc), FDoc(doc), FTotals(std::make_shared<RSeqCounts>()) {
  connect(doc, &QTextDocument::contentsChange, this,
          [this](int position, int, int charsAdded) { Recount(position, charsAdded); });
  Recount(0, doc->characterCount());
}

// Blocks that went with the edit took their counts with them; the blocks the edit left
// or made are counted again.
void TSeqBlockCount::Recount(int position, int charsAdded) {
  QTextBlock block = FDoc->findBlock(position);
  const QTextBlock last = FDoc->findBlock(position + charsAdded);
  for (; block.isValid(); block = block.next()) {
    block.setUserData(new TBlockCounts(CountSeqLine(block.text()), FTotals));
    if (block == last) break;
  }
}

QString TSeqBlockCount::CountLine() const {
  const RSeqCounts& t = *FTotals;
  const double gc = t.clean > 0 ? 100.0 * static_cast<double>(t.gc) / static_cast<double>(t.clean) : 0.0;
  return QString::number(t.chars) + " bases. GC percent: " + QString::fromStdString(FloatToDotStr(2, gc)) + "%";
}
