/*
 * Byte-wise text edits: one changes its argument in place, the others return new strings.
 */
#include "assembler/console_text.h"

#include <algorithm>

#include "kestro/ascii_case.h"

std::string IntToText(std::int32_t value) { return std::to_string(value); }

void ReplaceCharInPlaceAnsi(std::string& text, char oldChar, char newChar) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

std::string ReplaceNoCaseAnsi(std::string_view text, std::string_view oldText, std::string_view newText) {
  std::string out;
  size_t from = 0;
  // The search resumes behind the match in the source, so inserted text is not searched again: "a"
  // to "aa" turns "ba" into "baa".
  for (size_t at; (at = FindNoCase(text, oldText, from)) != std::string_view::npos; from = at + oldText.size()) {
    out.append(text.substr(from, at - from));
    out.append(newText);
  }
  out.append(text.substr(from));
  return out;
}

std::string StripSpacesAnsi(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string TextRangeAnsi(std::string_view text, long long a, long long b) {
  if (b < a) return {};
  const long long size = static_cast<long long>(text.size());
  // Bounds are clamped before the unsigned casts: 0 .. 3 of "ABCDE" gives "ABC", 6 .. 9 gives
  // nothing.
  const long long from = std::max(a, 1LL);
  const long long to = std::min(b, size);
  if (from > to) return {};
  return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}
