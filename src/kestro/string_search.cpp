/*
 * Finds, cuts out and counts parts of texts. The four marker routines share one pattern: they
 * locate the first occurrence with FindNoCase, return "" when there is none, and otherwise differ
 * only in where they cut. The counting routines restart the search behind each hit, and how far
 * they step decides whether overlapping hits count.
 */
#include "kestro/string_search.h"

#include "kestro/ascii_case.h"

namespace {
constexpr std::size_t npos = std::string_view::npos;
}

std::string TextAfter(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? std::string() : std::string(text.substr(at + marker.size()));
}

std::string TextBefore(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? std::string() : std::string(text.substr(0, at));
}

std::string TextFrom(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? std::string() : std::string(text.substr(at));
}

std::string TextUpTo(std::string_view text, std::string_view marker) {
  const std::size_t at = FindNoCase(text, marker);
  return at == npos ? std::string() : std::string(text.substr(0, at + marker.size()));
}

std::string TextRange(std::string_view text, int first, int last) {
  // Both ends are clamped in long long before the cast to size_t, so a negative first cannot wrap.
  // For "abcdef", 0..3 gives "abc" and 5..9 gives "ef".
  const long long from = first < 1 ? 1 : first;
  const long long to = last > static_cast<long long>(text.size()) ? static_cast<long long>(text.size()) : last;
  if (to < from) return std::string();
  return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

std::string FirstCharOf(std::string_view text) { return std::string(text.substr(0, 1)); }

std::string LastCharOf(std::string_view text) {
  return text.empty() ? std::string() : std::string(1, text.back());
}

bool StartsWithChar(std::string_view text, char c) { return !text.empty() && text.front() == c; }

int CountSubstr(std::string_view part, std::string_view text, bool caseSensitive) {
  if (part.empty() || text.empty()) return 0;
  int count = 0;
  std::size_t at = 0;
  while (true) {
    at = caseSensitive ? text.find(part, at) : FindNoCase(text, part, at);
    if (at == npos) return count;
    ++count;
    // Stepping over the whole hit keeps occurrences apart: "aa" is counted twice in "aaaa".
    at += part.size();
  }
}

int CountCharIn(char c, std::string_view text) {
  int count = 0;
  for (char x : text) count += x == c;
  return count;
}

int PosNoCase(std::string_view part, std::string_view text) {
  const std::size_t at = FindNoCase(text, part);
  // Shifts the 0-based offset by one, which frees 0 to mean absent.
  return at == npos ? 0 : static_cast<int>(at) + 1;
}

bool OccursMoreThan(std::string_view part, std::string_view text, int n) {
  // Even zero hits are more than a negative n, so no search is needed.
  if (n < 0) return true;
  if (part.empty()) return false;
  int hits = 0;
  // Moving on by one byte lets hits overlap: "aa" is found three times in "aaaa". The loop ends as
  // soon as n is exceeded.
  for (std::size_t at = text.find(part); at != npos; at = text.find(part, at + 1))
    if (++hits > n) return true;
  return false;
}
