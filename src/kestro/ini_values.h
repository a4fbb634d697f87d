// Text encodings of the values kept in the settings file. Every parser answers nothing
// for a text it cannot read completely, so callers fall back to their default.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A colour as 0x00BBGGRR (red in the low byte); system colours are 0xFF0000nn.
using TKestroColor = std::uint32_t;

// Without the blanks and TABs at either end, as names and values are read.
std::string_view TrimIniBlanks(std::string_view s);

// Strings: "\" , CR and LF become "\\", "\r" and "\n", so a value stays on its line;
// a value with blanks at either end, or one already in double quotes, is quoted.
std::string EncodeIniString(std::string_view value);
// Reverse of EncodeIniString; a backslash before any other character is kept as it is.
std::string DecodeIniString(std::string_view stored);

// Decimal with an optional sign, or hexadecimal after "$" or "0x" (up to 8 digits, read
// as the 32-bit pattern).
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// Shortest text that reads back to the same value, always with "." as the separator.
std::string FormatIniFloat(double value);
// Accepts "." or, for files written with a comma locale, a single ",".
std::optional<double> ParseIniFloat(std::string_view text);

// "YYYY-MM-DD".
std::string FormatIniDate(std::chrono::year_month_day date);
// Exactly "YYYY-MM-DD" naming a real day of the years 1..9999.
std::optional<std::chrono::year_month_day> ParseIniDate(std::string_view text);

// A colour's name (clBlack, clBtnFace...) when it has one, else "$" and 8 hex digits.
std::string FormatIniColor(TKestroColor color);
// A colour name (any case) or an integer as ParseIniInteger reads it.
std::optional<TKestroColor> ParseIniColor(std::string_view text);
