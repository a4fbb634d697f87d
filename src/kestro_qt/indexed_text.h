// A plain text held as one string with "\n" breaks, and the start of every line in it,
// so that a line is found by a binary search and an edit costs the length of the text
// moved plus the lines after it, never a layout of the whole text.
#pragma once
#include <QString>
#include <vector>

class TIndexedText {
public:
  TIndexedText() = default;
  explicit TIndexedText(QString text) { SetText(std::move(text)); }

  const QString& Text() const { return text_; }
  // `text` must hold its breaks as "\n" only.
  void SetText(QString text);
  qsizetype Size() const { return text_.size(); }
  qsizetype LineCount() const { return static_cast<qsizetype>(starts_.size()); }
  qsizetype LineStart(qsizetype line) const { return starts_[static_cast<size_t>(line)]; }
  // Characters of the line without its break.
  qsizetype LineLength(qsizetype line) const;
  // The line holding position pos (0..Size()); a break belongs to the line it ends.
  qsizetype LineOf(qsizetype pos) const;
  qsizetype LongestLine() const;
  // Position pos counted without the breaks before it.
  qsizetype CharsBefore(qsizetype pos) const { return pos - LineOf(pos); }
  // Where the character numbered `chars` among those that are no break stands; Size()
  // when there are not that many.
  qsizetype PosOfChar(qsizetype chars) const;
  // Replaces `removed` characters at pos (both already clamped to the text) by `inserted`.
  void Replace(qsizetype pos, qsizetype removed, const QString& inserted);

private:
  QString text_;
  std::vector<qsizetype> starts_{0};
  mutable qsizetype longest_ = 0;
  mutable bool longestKnown_ = true;
};
