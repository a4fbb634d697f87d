/*
 * Splits text into lines and cuts 1-based column ranges out of them, returning views into the
 * caller's line.
 */
#include "sanger/text_file_lines.h"

#include "kestro/text_lines.h"

std::vector<std::string> TextFileLines(std::string_view data) {
  if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
  return SplitLines(data);
}

std::string_view FromColumn(std::string_view line, size_t col) {
  if (col == 0) col = 1;
  if (line.size() < col) return {};
  return line.substr(col - 1);
}

std::string_view ColumnRange(std::string_view line, size_t first, size_t last) {
  if (first == 0) first = 1;
  // Tested before the subtractions, which would wrap, and before substr, which throws past the
  // end. Columns 3..5 of "ABCD" give "CD".
  if (last < first || line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

bool HoldsNulBytes(std::string_view data) { return data.find('\0') != std::string_view::npos; }

std::string NotTextFileMessage(const std::string& path) {
  return "This is not a text file (it holds NUL bytes), so it cannot be read as a sequence: " + path;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}
