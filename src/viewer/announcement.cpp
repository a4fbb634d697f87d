/*
 * Splits a news text into counter, comment and news, and tells whether a text is news at all. Both
 * ways rest on ReadCounter, which separates a real 0 from an unreadable line; ParseNewsCounter
 * gives 0 for both.
 */
#include "viewer/announcement.h"

#include <charconv>

#include "kestro/text_lines.h"

void RAnnounement::Clear() {
  Counter = 0;
  Comment.clear();
  News.clear();
}

void RAnnounement::LoadFromString(std::string_view text) {
  Clear();
  // Left in place, the mark would stand before the digits and the counter would read as 0.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string> lines = SplitLines(text);
  if (!lines.empty()) Counter = ParseNewsCounter(lines[0]);
  if (lines.size() > 1) Comment = lines[1];
  for (size_t i = 2; i < lines.size(); ++i) News += lines[i] + "\r\n";
}

namespace {
bool ReadCounter(std::string_view line, std::int32_t& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The whole line must be used up: "12" passes, "12abc" stops early and fails, as does "+5",
  // since from_chars takes no plus sign.
  return ec == std::errc() && end == line.data() + line.size() && !line.empty();
}
}  // namespace

std::int32_t ParseNewsCounter(std::string_view line) {
  std::int32_t value = 0;
  return ReadCounter(line, value) ? value : 0;
}

bool IsNewsText(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t end = text.find_first_of("\r\n");
  std::int32_t value = 0;
  return ReadCounter(text.substr(0, end == std::string_view::npos ? text.size() : end), value);
}
