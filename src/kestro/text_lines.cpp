/*
 * Splits texts at line breaks and removes, replaces or inserts breaks, each in a scan over the
 * bytes. The routines differ in how they see CR LF: SplitLines and JoinToOneLine take the pair as
 * one unit, while the substituting and trimming ones treat CR and LF as separate characters.
 */
#include "kestro/text_lines.h"

#include <cmath>

#include "kestro/string_builder.h"

namespace {
bool IsBreak(char c) { return c == '\r' || c == '\n'; }
}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Skips the LF of a pair so that it does not end a second, empty line: "a\r\n\nb" gives "a",
    // "" and "b".
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // After a final break start equals n, so no empty line is added.
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

std::string SubstituteLineBreaks(std::string_view text) { return SubstituteLineBreaks(text, " "); }

std::string SubstituteLineBreaks(std::string_view text, std::string_view replacement) {
  // Both passes replace single characters, so one pass over the text gives the same.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsBreak(c))
      out += replacement;
    else
      out += c;
  }
  return out;
}

std::string StripLineBreaks(std::string_view text) { return SubstituteLineBreaks(text, ""); }

std::string StripTrailingLineBreak(std::string_view text) {
  // Two rounds cover a CR LF pair, but they also take two single breaks: "a\n\n\n" becomes "a\n".
  for (int k = 0; k < 2 && !text.empty() && IsBreak(text.back()); ++k) text.remove_suffix(1);
  return std::string(text);
}

std::string TrimLineBreaks(std::string_view text) {
  while (!text.empty() && IsBreak(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBreak(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string JoinToOneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Nothing takes the place of the pair, so "a\r\nb" becomes "ab".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += text[i] == '\t' ? ' ' : text[i];
  }
  return out;
}

std::string BreakIntoLines(std::string_view text, int n) {
  if (text.empty() || n <= 0) return std::string(text);
  const double len = static_cast<double>(text.size());
  TCStringBuilder sb(static_cast<std::ptrdiff_t>(len + std::nearbyint(len * 0.02)));
  const size_t block = static_cast<size_t>(n);
  for (size_t i = 0; i < text.size(); ++i) {
    sb.AddChar(text[i]);
    // i is 0-based, hence the + 1: with n = 3 "abcdef" gets a break after "c" and after "f".
    // Blocks are counted in bytes.
    if ((i + 1) % block == 0) sb.AddEnter();
  }
  return sb.AsText();
}
