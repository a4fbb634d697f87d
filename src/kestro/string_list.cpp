/*
 * Keeps text lines in a vector and, while sorted_ is set, relies on their being in Compare order,
 * because Find is a binary search. Add and IndexOf use Find on a sorted list, while Insert and Put
 * refuse one, since they could place a line out of order. Loading text or changing the letter-case
 * setting therefore sorts again. Loops that delete run from the last index down, so the indices
 * still to be visited do not shift.
 */
#include "kestro/string_list.h"

#include <algorithm>

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"
#include "kestro/text_lines.h"

namespace {
// One generator, seeded at first use, serves every list shuffled without a generator of its own.
std::mt19937& SharedRng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
}  // namespace

const std::string& TTSL::operator[](int index) const {
  CheckIndex(index);
  return lines_[static_cast<std::size_t>(index)];
}

void TTSL::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TTSL::CheckUnsorted() const {
  if (sorted_) throw EListError("Operation not allowed on sorted list");
}

int TTSL::Compare(std::string_view a, std::string_view b) const {
  // Searching, sorting and duplicate checks all use this result, so with caseSensitive_ off "Ab"
  // and "aB" are the same line.
  if (caseSensitive_) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  return CompareTextAscii(a, b);
}

bool TTSL::Find(std::string_view line, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = Compare(lines_[static_cast<std::size_t>(mid)], line);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;  // keep going left: the first equal line
    }
  }
  // lo ends at the first line not below the one sought. In a, c, c a search for c gives 1, b gives
  // 1 with found false, and d gives 3, the place to insert at the end.
  index = lo;
  return found;
}

int TTSL::Add(std::string line) {
  // duplicates_ counts in a sorted list only; an unsorted one takes every line.
  if (!sorted_) {
    lines_.push_back(std::move(line));
    return Count() - 1;
  }
  int index = 0;
  if (Find(line, index)) {
    if (duplicates_ == TDuplicates::Ignore) return index;
    if (duplicates_ == TDuplicates::Error) throw EListError("String list does not allow duplicates");
    // Accept: after the equal lines, so equal lines keep their order of adding.
    while (index < Count() && Compare(lines_[static_cast<std::size_t>(index)], line) == 0) ++index;
  }
  lines_.insert(lines_.begin() + index, std::move(line));
  return index;
}

void TTSL::Insert(int index, std::string line) {
  CheckUnsorted();
  // An index equal to Count() is valid here and appends, unlike in CheckIndex.
  if (index < 0 || index > Count())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TTSL::Put(int index, std::string line) {
  CheckUnsorted();
  CheckIndex(index);
  lines_[static_cast<std::size_t>(index)] = std::move(line);
}

void TTSL::Delete(int index) {
  CheckIndex(index);
  lines_.erase(lines_.begin() + index);
}

void TTSL::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(lines_[static_cast<std::size_t>(a)], lines_[static_cast<std::size_t>(b)]);
}

int TTSL::IndexOf(std::string_view line) const {
  // Both ways return the lowest index among equal lines, so the result does not depend on which
  // search ran.
  if (sorted_) {
    int index = 0;
    return Find(line, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(lines_[static_cast<std::size_t>(i)], line) == 0) return i;
  return -1;
}

// A list of one empty line gives CR LF and an empty list gives "", so the two stay distinct.
std::string TTSL::Text() const {
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void TTSL::SetText(std::string_view text) {
  lines_ = SplitLines(text);
  if (sorted_) Sort();
}

void TTSL::SetSorted(bool on) {
  // Sorts before the flag is set; turning the flag off leaves the order as it is.
  if (on && !sorted_) Sort();
  sorted_ = on;
}

void TTSL::SetCaseSensitive(bool on) {
  if (on == caseSensitive_) return;
  caseSensitive_ = on;
  // Lines ordered under the old setting may be out of order under the new one, and Find would miss
  // them.
  if (sorted_) Sort();
}

void TTSL::Sort() {
  std::stable_sort(lines_.begin(), lines_.end(),
                   [this](const std::string& a, const std::string& b) { return Compare(a, b) < 0; });
}

int TTSL::FindLine(std::string_view needle) const {
  if (needle.empty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (lines_[static_cast<std::size_t>(i)].find(needle) != std::string::npos) return i;
  return -1;
}

int TTSL::RemoveLine(std::string_view needle) {
  const int i = FindLine(needle);
  if (i >= 0) Delete(i);
  // The index is where the line stood before it was deleted.
  return i;
}

int TTSL::RemoveNotFound(std::string_view needle) {
  int removed = 0;
  for (int i = Count() - 1; i >= 0; --i) {
    const std::string& l = lines_[static_cast<std::size_t>(i)];
    if (l.find(needle) == std::string::npos) {
      Delete(i);
      ++removed;
    }
  }
  return removed;
}

void TTSL::RemoveTopLines(int count) {
  KAssert(count <= Count(), "Cannot remove more lines than the list holds.");
  // Without the check, the first deletion of a missing line throws and nothing goes.
  for (int i = count - 1; i >= 0; --i) Delete(i);
}

void TTSL::RemoveEmptyLines() {
  for (int i = Count() - 1; i >= 0; --i)
    if (lines_[static_cast<std::size_t>(i)].empty()) Delete(i);
}

void TTSL::Shuffle() { Shuffle(SharedRng()); }

void TTSL::Shuffle(std::mt19937& rng) {
  // Position i may draw itself, so a line can stay put. Three lines give 3 * 2 = 6 equally likely
  // outcomes, one for each order.
  for (int i = Count() - 1; i >= 1; --i) {
    std::uniform_int_distribution<int> pick(0, i);
    Exchange(i, pick(rng));
  }
  // A list of no lines or one is still in order and keeps its flag.
  if (Count() > 1) sorted_ = false;
}

void TTSL::RemoveDuplicateString(std::string_view text) {
  for (int i = Count() - 1; i >= 0; --i) {
    if (SameTextAscii(lines_[static_cast<std::size_t>(i)], text)) {
      Delete(i);
      return;
    }
  }
}

void TTSL::RemoveDuplicates() {
  // Decides which spelling survives. In a case-sensitive list b, a, B sorts to B, a, b; B is added
  // first and b is then ignored, leaving a, B.
  Sort();
  TTSL unique;
  unique.SetCaseSensitive(false);
  unique.SetDuplicates(TDuplicates::Ignore);
  // Without this, Add would append every line and never apply the Ignore setting.
  unique.SetSorted(true);
  for (std::string& l : lines_) unique.Add(std::move(l));
  *this = std::move(unique);
}
