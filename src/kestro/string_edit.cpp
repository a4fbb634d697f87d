/*
 * Changes texts in one pass from left to right; ReplaceCharInPlace edits its argument, while the
 * other functions return a new string.
 */
#include "kestro/string_edit.h"

#include "kestro/ascii_case.h"
#include "kestro/assertion.h"

std::string InsertCharPeriodically(char c, std::string_view text, int n) {
  KAssert(n > 0, "InsertCharPeriodically needs a positive block length.");
  if (n <= 0) return std::string(text);
  const std::size_t block = static_cast<std::size_t>(n);
  std::string out;
  out.reserve(text.size() + text.size() / block);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Testing before the append, and not at 0, keeps c off both ends: "abcdefgh" with n = 4 and
    // '-' gives "abcd-efgh".
    if (i > 0 && i % block == 0) out += c;
    out += text[i];
  }
  return out;
}

void ReplaceCharInPlace(std::string& text, char oldChar, char newChar) {
  for (char& x : text)
    if (x == oldChar) x = newChar;
}

std::string ReplaceCharCopy(std::string_view text, char oldChar, char newChar) {
  std::string out(text);
  ReplaceCharInPlace(out, oldChar, newChar);
  return out;
}

std::string ReplaceNoCase(std::string_view text, std::string_view oldPart, std::string_view newPart) {
  if (oldPart.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = FindNoCase(text, oldPart); at != std::string_view::npos;
       at = FindNoCase(text, oldPart, from)) {
    out += text.substr(from, at - from);
    out += newPart;
    // The search goes on behind the match in text, so inserted text is not searched again: "aaa"
    // with "aa" replaced by "a" gives "aa".
    from = at + oldPart.size();
  }
  out += text.substr(from);
  return out;
}
