#include "kestro_qt/indexed_text.h"

#include <algorithm>

#include "kestro/assertion.h"

void TIndexedText::SetText(QString text) {
  text_ = std::move(text);
  starts_.assign(1, 0);
  const QChar* d = text_.constData();
  for (qsizetype i = 0; i < text_.size(); ++i)
    if (d[i] == u'\n') starts_.push_back(i + 1);
  longestKnown_ = false;
}

qsizetype TIndexedText::LineLength(qsizetype line) const {
  const size_t l = static_cast<size_t>(line);
  const qsizetype end = l + 1 < starts_.size() ? starts_[l + 1] - 1 : text_.size();
  return end - starts_[l];
}

qsizetype TIndexedText::LineOf(qsizetype pos) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<qsizetype>(it - starts_.begin()) - 1;
}

// Line l holds the characters numbered from starts_[l] - l on (its breaks not counted),
// so the first line whose end lies past `chars` holds it.
qsizetype TIndexedText::PosOfChar(qsizetype chars) const {
  size_t lo = 0, hi = starts_.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const qsizetype first = starts_[mid] - static_cast<qsizetype>(mid);
    if (first + LineLength(static_cast<qsizetype>(mid)) > chars) hi = mid;
    else lo = mid + 1;
  }
  if (lo == starts_.size()) return text_.size();
  return starts_[lo] + (chars - (starts_[lo] - static_cast<qsizetype>(lo)));
}

qsizetype TIndexedText::LongestLine() const {
  if (!longestKnown_) {
    longest_ = 0;
    for (qsizetype l = 0; l < LineCount(); ++l) longest_ = std::max(longest_, LineLength(l));
    longestKnown_ = true;
  }
  return longest_;
}

// A break at b starts a line at b + 1: the starts in (pos, pos + removed] went with the
// removed text, the later ones move by the change in length, and each break inserted
// adds its own start.
void TIndexedText::Replace(qsizetype pos, qsizetype removed, const QString& inserted) {
  KAssert(pos >= 0 && removed >= 0 && pos + removed <= text_.size(), "TIndexedText.Replace - range outside the text");
  const auto first = std::upper_bound(starts_.begin(), starts_.end(), pos);
  const auto last = std::upper_bound(first, starts_.end(), pos + removed);
  const qsizetype delta = inserted.size() - removed;
  for (auto it = last; it != starts_.end(); ++it) *it += delta;
  std::vector<qsizetype> added;
  for (qsizetype i = 0; i < inserted.size(); ++i)
    if (inserted[i] == u'\n') added.push_back(pos + i + 1);
  const auto at = starts_.erase(first, last);
  starts_.insert(at, added.begin(), added.end());
  text_.replace(pos, removed, inserted);
  longestKnown_ = false;
}
