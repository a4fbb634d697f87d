/*
 * Turns numbers into text by taking digits from std::to_chars and placing the decimal point by
 * hand. FloatToDotStr deals with NaN and infinities, lets FixedText lay out the digits that
 * ToDecimal extracts, and then cuts the result. ByteSizeText picks a unit and uses the same path
 * for its fraction.
 */
#include "kestro/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "kestro/assertion.h"

namespace {
// Digits and decimal exponent of the value rounded to 15 significant digits,
// trailing zeros dropped: value = 0.d1d2d3... * 10^(exp10 + 1).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exp10 = 0;
};

// Needs a finite value, since the parsing relies on an 'e' in the text. Precision 14 gives one
// digit before the point and 14 after: 1234.5 becomes 1.23450000000000e+03, so digits is "12345"
// and exp10 is 3.
Decimal ToDecimal(double value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  Decimal d;
  std::size_t i = 0;
  if (text[i] == '-') { d.negative = true; ++i; }
  const std::size_t e = text.find('e');
  for (; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.exp10 = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string FixedText(double value) {
  // Also catches negative zero, which would otherwise get a minus sign.
  if (value == 0) return "0";
  const Decimal d = ToDecimal(value);
  std::string out = d.negative ? "-" : "";
  const int nd = static_cast<int>(d.digits.size());
  if (d.exp10 < 0) {
    out += "0.";
    // 0.00125 has digits "125" and exp10 -3, so two zeros go in after the point.
    out.append(static_cast<std::size_t>(-d.exp10 - 1), '0');
    out += d.digits;
  } else if (d.exp10 + 1 >= nd) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.exp10 + 1 - nd), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(d.exp10 + 1));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.exp10 + 1));
  }
  return out;
}
}  // namespace

std::string Int64Text(std::int64_t value) { return std::to_string(value); }

std::string FloatToDotStr(int decimals, double value) {
  if (std::isnan(value)) {
    KAssert(false, "Float number is NAN!");
    return "NAN";
  }
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  std::string text = FixedText(value);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  if (decimals <= 0) return text.substr(0, point);
  // 2.999 with 2 decimals gives "2.99", and 1.5 with 3 stays "1.5" without padding.
  const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);
  if (keep < text.size()) text.resize(keep);
  return text;
}

std::string ByteSizeText(int decimals, std::int64_t size) {
  constexpr double kKB = 1024.0;
  constexpr double kMB = kKB * 1024.0;
  constexpr double kGB = kMB * 1024.0;
  constexpr double kTB = kGB * 1024.0;
  if (size == 0) return "0 Bytes";
  if (size < 1024) return Int64Text(size) + " bytes";
  const double s = static_cast<double>(size);
  // Because the text is cut, 1048575 with 2 decimals gives "1023.99 KB" and not 1024.
  if (s < kMB) return FloatToDotStr(decimals, s / kKB) + " KB";
  if (s < kGB) return FloatToDotStr(decimals, s / kMB) + " MB";
  if (s < kTB) return FloatToDotStr(decimals, s / kGB) + " GB";
  return FloatToDotStr(decimals, s / kTB) + " TB";
}
