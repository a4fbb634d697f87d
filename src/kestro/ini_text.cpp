/*
 * Parses INI text into lines and answers or changes one key at a time by scanning those lines anew
 * on each call. FindSection turns a section name into a range of line indexes; Get, Keys and Set
 * walk that range and let Entry split each line. Set edits the line list directly, and Text joins
 * it again with the line break and byte-order mark noted by the constructor.
 */
#include "kestro/ini_text.h"

#include "kestro/ascii_case.h"
#include "kestro/ini_values.h"
#include "kestro/text_lines.h"

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The section name when the line is a "[name]" header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = TrimIniBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimIniBlanks(line.substr(1, close - 1));
}

bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// Key and value of a "key=value" line; nothing for headers, comments and other lines.
std::optional<std::pair<std::string_view, std::string_view>> Entry(std::string_view line) {
  const std::string_view t = TrimIniBlanks(line);
  if (t.empty() || t.front() == '[' || IsComment(t)) return std::nullopt;
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return std::pair{TrimIniBlanks(t.substr(0, eq)), TrimIniBlanks(t.substr(eq + 1))};
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace

// HeaderName trims the name and stops at the first "]", so "a]b" would read back as "a".
bool IsValidIniSection(std::string_view name) {
  return !name.empty() && TrimIniBlanks(name).size() == name.size() && !HasLineBreak(name) &&
         name.find(']') == std::string_view::npos;
}

bool IsValidIniKey(std::string_view name) {
  // A key has to come back from Entry unchanged: "a=b" would be cut to "a", and a leading "[", ";"
  // or "#" would make the line no entry at all.
  return !name.empty() && TrimIniBlanks(name).size() == name.size() && !HasLineBreak(name) &&
         name.find('=') == std::string_view::npos && name.front() != '[' && !IsComment(name);
}

TIniText::TIniText(std::string_view text) {
  if (text.starts_with(kBom)) {
    bom_ = true;
    text.remove_prefix(kBom.size());
  }
  const size_t br = text.find_first_of("\r\n");
  // The first break found decides for the whole document: CR followed by LF gives CRLF, CR alone
  // gives CR, and LF keeps the default.
  if (br != std::string_view::npos && text[br] == '\r')
    eol_ = br + 1 < text.size() && text[br + 1] == '\n' ? "\r\n" : "\r";
  lines_ = SplitLines(text);
}

std::string TIniText::Text() const {
  std::string out = bom_ ? std::string(kBom) : std::string();
  for (const std::string& line : lines_) out += line + eol_;
  return out;
}

std::optional<TIniText::Range> TIniText::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i]);
    if (!name || !SameTextAscii(*name, section)) continue;
    // Any header ends the range, even one repeating this name, so entries under a second "[A]" are
    // not reached.
    size_t end = i + 1;
    while (end < lines_.size() && !HeaderName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

bool TIniText::HasSection(std::string_view section) const { return FindSection(section).has_value(); }

std::optional<std::string> TIniText::Get(std::string_view section, std::string_view key) const {
  const auto r = FindSection(section);
  if (!r) return std::nullopt;
  for (size_t i = r->header + 1; i < r->end; ++i) {
    const auto e = Entry(lines_[i]);
    if (e && SameTextAscii(e->first, key)) return std::string(e->second);
  }
  return std::nullopt;
}

std::vector<std::string> TIniText::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto r = FindSection(section);
  if (!r) return keys;
  for (size_t i = r->header + 1; i < r->end; ++i)
    if (const auto e = Entry(lines_[i])) keys.emplace_back(e->first);
  return keys;
}

void TIniText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  const auto r = FindSection(section);
  if (!r) {
    if (!lines_.empty() && !TrimIniBlanks(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(std::move(line));
    return;
  }
  size_t after = r->header + 1;  // insert point: after the last non-blank line
  for (size_t i = r->header + 1; i < r->end; ++i) {
    const auto e = Entry(lines_[i]);
    if (e && SameTextAscii(e->first, key)) {
      // The file's own spelling of the key is kept. e->first points into the line being replaced,
      // which works because the new text is built in full before the assignment.
      lines_[i] = std::string(e->first) + "=" + std::string(value);
      return;
    }
    // With the lines "[A]", "x=1", "", "[B]", adding y to A leaves after at 2, so y lands before
    // the blank line that parts the sections. Comments count as non-blank.
    if (!TrimIniBlanks(lines_[i]).empty()) after = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after), std::move(line));
}
