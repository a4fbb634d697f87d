// One record of the vector and primer database: 513 bytes, in memory exactly as in the
// file, so a database read and written again is byte-identical.
//   0: active flag (0 = inactive)   1: name length   2..256: name (8-bit)
//   257: value length               258..512: value (8-bit)
// Bytes past a length are kept but not significant.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct TVector {
  static constexpr std::size_t kSize = 513;
  static constexpr std::size_t kMaxText = 255;

  std::array<unsigned char, kSize> Bytes{};

  // Active flag, name and value (converted from Windows-1252 to UTF-8).
  bool Active() const { return Bytes[0] != 0; }
  std::string Name() const;
  std::string Value() const;

  // A zero-filled record; the UTF-8 texts are converted to Windows-1252 ("?" for what
  // it cannot hold) and cut to 255 characters.
  static TVector Make(std::string_view name, std::string_view value, bool active);
};
