/*
 * Folds one byte at a time with the header's inline helpers, so lengths stay the same and the
 * locale plays no part.
 */
#include "kestro/ascii_case.h"

std::string LowerCaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string UpperCaseAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
  return CompareTextAscii(a, b) == 0;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 could sort before the
    // letters.
    const unsigned char x = static_cast<unsigned char>(LowerAscii(a[i]));
    const unsigned char y = static_cast<unsigned char>(LowerAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
  if (part.empty() || part.size() > text.size()) return std::string_view::npos;
  // For "ab" in "xABab" from 2, index 2 fails on its second byte and 3 is returned.
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && LowerAscii(text[i + k]) == LowerAscii(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}
