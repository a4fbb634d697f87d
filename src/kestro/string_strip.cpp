/*
 * Builds shortened copies of texts, either by passing each byte through a keep test or by cutting
 * one piece off the end of the view before copying it.
 */
#include "kestro/string_strip.h"

namespace {
template <class Keep>
std::string Filtered(std::string_view text, Keep keep) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (keep(static_cast<unsigned char>(c))) out += c;
  return out;
}
}  // namespace

std::string StripSpaces(std::string_view text) {
  return Filtered(text, [](unsigned char c) { return c != ' '; });
}

std::string StripTrailingSpace(std::string_view text) {
  if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string StripSuffix(std::string_view text, std::string_view ending) {
  if (text.ends_with(ending)) text.remove_suffix(ending.size());
  return std::string(text);
}

std::string StripDigits(std::string_view text) {
  return Filtered(text, [](unsigned char c) { return c < '0' || c > '9'; });
}

std::string KeepPrintable(std::string_view text) {
  // Bytes from 128 up pass only because Filtered hands them over as unsigned char; as negative
  // chars they would fail the test and UTF-8 letters would be lost.
  return Filtered(text, [](unsigned char c) { return c >= 32 || c == '\t' || c == '\n' || c == '\r'; });
}
