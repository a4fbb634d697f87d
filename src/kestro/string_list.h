// TTSL: an indexed list of text lines (indices from 0) with the usual sorted, duplicate
// and letter-case settings, plus line search, removal, shuffling and de-duplication.
// Letter case means ASCII letters; other bytes compare as unsigned values.
#pragma once
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A bad index, a duplicate refused, or a change that would break a sorted list.
class EListError : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

// What Add does with a line equal to one already in a sorted list.
enum class TDuplicates { Accept, Ignore, Error };

class TTSL {
public:
  TTSL() = default;
  explicit TTSL(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  int Count() const { return static_cast<int>(lines_.size()); }
  bool Empty() const { return lines_.empty(); }
  const std::string& operator[](int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  // Appends, or in a sorted list inserts at the sorted place; returns the index.
  // A duplicate in a sorted list is refused (Error) or skipped, returning the index of the
  // line already there (Ignore).
  int Add(std::string line);
  void Insert(int index, std::string line);  // not in a sorted list
  void Put(int index, std::string line);     // not in a sorted list
  void Delete(int index);
  void Exchange(int a, int b);
  void Clear() { lines_.clear(); }
  int IndexOf(std::string_view line) const;  // -1 when absent

  // Every line followed by CR LF / the lines of a text split at CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view text);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool on);
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool on);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  void Sort();  // stable, by the list's letter-case setting

  // Index of the first line holding the needle (case-sensitive); -1 also for "".
  int FindLine(std::string_view needle) const;
  // Deletes the line FindLine finds; returns its index or -1.
  int RemoveLine(std::string_view needle);
  // Deletes every line not holding the needle; returns how many went. Every line holds "".
  int RemoveNotFound(std::string_view needle);
  // Deletes the first count lines; count above Count is a caller error.
  void RemoveTopLines(int count);
  void RemoveEmptyLines();
  // Fisher-Yates; the list is no longer sorted afterwards.
  void Shuffle();
  void Shuffle(std::mt19937& rng);
  // From the last line up, deletes the first line equal to text ignoring case; at most one.
  void RemoveDuplicateString(std::string_view text);
  void RemoveDuplicateFile(std::string_view fileName) { RemoveDuplicateString(fileName); }
  // Leaves each distinct line once (case ignored, the first in sorted order stays); the
  // list is then sorted, ignores duplicates and ignores case.
  void RemoveDuplicates();

private:
  int Compare(std::string_view a, std::string_view b) const;
  bool Find(std::string_view line, int& index) const;  // binary search of a sorted list
  void CheckIndex(int index) const;
  void CheckUnsorted() const;

  std::vector<std::string> lines_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = TDuplicates::Accept;
};
