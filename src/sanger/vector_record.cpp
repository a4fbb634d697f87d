/*
 * Converts the two text fields of a database record between Windows-1252 bytes and UTF-8. Both
 * directions go through code points and share one table for the range where the byte and the code
 * point differ. A field is a length byte followed by its characters, one byte each, so lengths
 * count characters and not UTF-8 bytes.
 */
#include "sanger/vector_record.h"

#include <cstdint>

namespace {
// Both offsets point at the length byte; the text starts one byte later.
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kValueAt = 257;
// A length byte can never reach past its field.
static_assert(kNameAt + 1 + TVector::kMaxText == kValueAt && kValueAt + 1 + TVector::kMaxText == TVector::kSize);

// Code points of the bytes 0x80..0x9F; the five unassigned bytes keep their own value.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::uint32_t CodePoint(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

void PutUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough, as the table holds nothing above 0xFFFF. 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

unsigned char ToCp1252(std::uint32_t cp) {
  // Code points 0x80 to 0x9F are left to the table: only the five that stand for themselves there
  // are found, the others become "?".
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

// Next code point of UTF-8 text at i (advanced); a malformed byte counts as one "?".
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // At least one byte is consumed on each call, so a loop over the text ends even on malformed
  // input.
  const unsigned char b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  const int extra = b < 0xC0 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return '?';
  // The mask strips the length marker of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes.
  std::uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The byte that does not fit is not consumed; the next call reads it as a new start.
    if ((c & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

std::string FieldText(const TVector& v, std::size_t at) {
  std::string out;
  const std::size_t n = v.Bytes[at];
  for (std::size_t k = 0; k < n; ++k) PutUtf8(out, CodePoint(v.Bytes[at + 1 + k]));
  return out;
}

void PutField(TVector& v, std::size_t at, std::string_view text) {
  std::size_t n = 0;
  // The limit applies to converted characters, so a multi-byte character is never split. The
  // length is known only after the loop and is stored last.
  for (std::size_t i = 0; i < text.size() && n < TVector::kMaxText;) v.Bytes[at + 1 + n++] = ToCp1252(NextCodePoint(text, i));
  v.Bytes[at] = static_cast<unsigned char>(n);
}
}  // namespace

std::string TVector::Name() const { return FieldText(*this, kNameAt); }
std::string TVector::Value() const { return FieldText(*this, kValueAt); }

TVector TVector::Make(std::string_view name, std::string_view value, bool active) {
  // Starts zero-filled, so the bytes past each text are zero; PutField does not clear them.
  TVector v;
  v.Bytes[0] = active ? 1 : 0;
  PutField(v, kNameAt, name);
  PutField(v, kValueAt, value);
  return v;
}
