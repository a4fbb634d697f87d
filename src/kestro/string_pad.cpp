/*
 * Pads texts by first working out how many bytes are missing and then adding that many in front or
 * behind, so a text already wide enough comes back whole.
 */
#include "kestro/string_pad.h"

#include "kestro/number_text.h"

namespace {
std::size_t Missing(std::string_view text, int width) {
  // The sign test comes before the cast, which would turn a negative width into a huge count.
  return width > 0 && static_cast<std::size_t>(width) > text.size()
             ? static_cast<std::size_t>(width) - text.size()
             : 0;
}
}  // namespace

std::string PadWithZeros(std::string_view text, int width) {
  return std::string(Missing(text, width), '0') + std::string(text);
}

std::string PadToNumberWidth(std::string_view text, std::int64_t number) {
  return PadWithZeros(text, static_cast<int>(Int64Text(number).size()));
}

std::string PadRightChar(std::string_view text, char c, int width) {
  return std::string(text) + std::string(Missing(text, width), c);
}

std::string PadLeftText(std::string_view text, std::string_view pad, int width) {
  const std::size_t need = Missing(text, width);
  if (pad.empty() || need == 0) return std::string(text);
  std::string out;
  out.reserve(need + text.size());
  while (out.size() < need) out += pad;
  // With need 5 and pad "ab" the loop stops at 6 bytes; this cuts them to "ababa".
  out.resize(need);
  out += text;
  return out;
}
