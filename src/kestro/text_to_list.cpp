/*
 * Turns texts into lists by way of SplitLines, so line breaks already in the text split it too,
 * even when a delimiter is given.
 */
#include "kestro/text_to_list.h"

#include "kestro/text_lines.h"

TTSL TextToList(std::string_view text) { return TTSL(SplitLines(text)); }

TTSL SplitToList(std::string_view text, std::string_view delimiter) {
  if (delimiter.empty()) return TextToList(text);
  std::string joined;
  std::size_t from = 0;
  for (std::size_t at = text.find(delimiter); at != std::string_view::npos;
       at = text.find(delimiter, from)) {
    joined += text.substr(from, at - from);
    joined += "\r\n";
    from = at + delimiter.size();
  }
  // Adds what follows the last delimiter, or the whole text when none occurred.
  joined += text.substr(from);
  return TextToList(joined);
}
