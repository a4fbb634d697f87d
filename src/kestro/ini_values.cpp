/*
 * Converts strings, integers, floats, dates and colours to one-line text and back, keeping no
 * state between calls. The number parsers rest on from_chars, which stops quietly at the first
 * character it cannot use, so they also check that it reached the end: "12x" gives nothing rather
 * than 12. Colours are looked up in the name table first and fall back on the integer parser.
 * Decoding a string has no failing case, as unrecognised escapes stay as they are.
 */
#include "kestro/ini_values.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

#include "kestro/ascii_case.h"

std::string_view TrimIniBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

namespace {
bool NeedsQuotes(std::string_view s) {
  if (s.empty()) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // Blanks at the ends would be lost to trimming, and an outer pair of quotes would be taken off
  // by DecodeIniString. A lone quote mark is both front and back, hence the size test.
  return blank(s.front()) || blank(s.back()) || (s.size() >= 2 && s.front() == '"' && s.back() == '"');
}

// The first name of a value wins when writing; aliases are read too.
constexpr std::array<std::pair<std::string_view, TKestroColor>, 53> kColorNames{{
    {"clBlack", 0x000000},  {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080},  {"clNavy", 0x800000},   {"clPurple", 0x800080},
    {"clTeal", 0x808000},   {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},  {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},
    {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B}, {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014}, {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017}, {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clLtGray", 0xC0C0C0},
}};
}  // namespace

std::string EncodeIniString(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  // Tested after escaping, which leaves blanks and quotes alone. The value "x", quotes included,
  // is stored as ""x"", and decoding takes off just the outer pair.
  return NeedsQuotes(out) ? "\"" + out + "\"" : out;
}

std::string DecodeIniString(std::string_view stored) {
  if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"')
    stored = stored.substr(1, stored.size() - 2);
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
    if (c == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
      out += next == '\\' ? '\\' : next == 'r' ? '\r' : '\n';
      // Skips the second character of the pair, so that in \\n the second backslash does not start
      // a new escape: the result is one backslash and the letter n.
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  text = TrimIniBlanks(text);
  const size_t prefix = text.starts_with('$') ? 1 : text.starts_with("0x") || text.starts_with("0X") ? 2 : 0;
  if (prefix > 0) {
    const std::string_view hex = text.substr(prefix);
    std::uint32_t v = 0;
    // Nine digits are refused even with leading zeros. Eight may set the top bit, so $FFFFFFFF
    // comes out as -1 after the cast.
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    const auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
    if (ec != std::errc() || p != hex.data() + hex.size()) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // from_chars takes a minus sign but no plus. A value outside the 32-bit range, such as
  // 2147483648, sets ec and gives nothing.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatIniFloat(double value) {
  char buf[64];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::optional<double> ParseIniFloat(std::string_view text) {
  std::string t(TrimIniBlanks(text));
  if (t.find('.') == std::string::npos) {
    const size_t comma = t.find(',');
    // A comma counts as the decimal separator only when it is single and no "." is present: "3,5"
    // reads as 3.5, while "1,234.5" and "1,2,3" stop at a comma and give nothing.
    if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos) t[comma] = '.';
  }
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  double v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string FormatIniDate(std::chrono::year_month_day date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buf;
}

std::optional<std::chrono::year_month_day> ParseIniDate(std::string_view text) {
  text = TrimIniBlanks(text);
  // The length test comes first so that the fixed indexes exist; "2024-2-3" has 8 characters and
  // fails here.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](size_t pos, size_t len) -> std::optional<int> {
    int v = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d || *y < 1) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                                         std::chrono::day(static_cast<unsigned>(*d))};
  // The digits alone would allow month 13 or 30 February; ok() checks the month and the day's
  // range in it, leap years included.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::string FormatIniColor(TKestroColor color) {
  // The scan runs in table order, so 0xC0C0C0 is written as clSilver and not clLtGray. A value
  // without a name, such as 0x123456, becomes $00123456.
  for (const auto& [name, value] : kColorNames)
    if (value == color) return std::string(name);
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

std::optional<TKestroColor> ParseIniColor(std::string_view text) {
  text = TrimIniBlanks(text);
  for (const auto& [name, value] : kColorNames)
    if (SameTextAscii(name, text)) return value;
  const auto v = ParseIniInteger(text);
  if (!v) return std::nullopt;
  // $FF00000F arrives as a negative integer, and the cast restores the same 32 bits.
  return static_cast<TKestroColor>(*v);
}
