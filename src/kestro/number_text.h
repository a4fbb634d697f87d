// Numbers and byte sizes as text. Always "." as the decimal point, whatever the locale.
#pragma once
#include <cstdint>
#include <string>

std::string Int64Text(std::int64_t value);

// Shortest decimal text of the value (at most 15 significant digits) in fixed notation,
// never with an exponent; then cut (not rounded) to at most `decimals` digits after the
// point, the point dropped with 0 decimals. A NaN is refused ("Float number is NAN!")
// while checks are on, and written "NAN" otherwise; infinities are "INF" and "-INF".
std::string FloatToDotStr(int decimals, double value);

// "0 Bytes", "N bytes", then KB, MB, GB, TB in steps of 1024 through FloatToDotStr.
std::string ByteSizeText(int decimals, std::int64_t size);
