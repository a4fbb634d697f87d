#include "sanger/scf_delta.h"

#include <bit>
#include <cstring>

#include "sanger/file_bytes.h"

// Both passes of the coding are folded into one loop: the first difference d1 and the
// second difference d2 (decoding: the two running sums r and s).

void ScfDecode16(const std::uint8_t* src, std::size_t n, std::uint16_t* out) {
  std::uint16_t r = 0, s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::uint16_t>((src[2 * i] << 8) | src[2 * i + 1]);
    r = static_cast<std::uint16_t>(r + v);
    s = static_cast<std::uint16_t>(s + r);
    out[i] = s;
  }
}

void ScfDecode8(const std::uint8_t* src, std::size_t n, std::uint16_t* out) {
  std::uint8_t r = 0, s = 0;
  for (std::size_t i = 0; i < n; ++i) {
    r = static_cast<std::uint8_t>(r + src[i]);
    s = static_cast<std::uint8_t>(s + r);
    out[i] = s;
  }
}

namespace {
inline std::uint16_t SecondDifference(const std::uint16_t* values, std::size_t i) {
  return static_cast<std::uint16_t>(values[i] - 2 * values[i - 1] + values[i - 2]);
}

// Values 2..n-1, in blocks of a fixed length coded into a local array first: the
// compiler turns that loop into vector code at -O2 too.
void Encode16From2(const std::uint16_t* values, std::size_t n, std::uint8_t* dst) {
  constexpr std::size_t kBlock = 32;
  std::size_t i = 2;
  for (; i + kBlock <= n; i += kBlock) {
    std::uint16_t block[kBlock];
    for (std::size_t j = 0; j < kBlock; ++j) {
      const std::uint16_t d = SecondDifference(values, i + j);
      block[j] = std::endian::native == std::endian::little ? __builtin_bswap16(d) : d;
    }
    std::memcpy(dst + 2 * i, block, sizeof block);
  }
  for (; i < n; ++i) PutBe16(dst + 2 * i, SecondDifference(values, i));
}
}  // namespace

// The second difference is values[i] - 2 values[i-1] + values[i-2] (modulo 2^16, with
// zeros before the first value); written that way the loop has no carried state.
void ScfEncode16(const std::uint16_t* values, std::size_t n, std::uint8_t* dst) {
  if (n > 0) PutBe16(dst, values[0]);
  if (n > 1) PutBe16(dst + 2, static_cast<std::uint16_t>(values[1] - 2 * values[0]));
  Encode16From2(values, n, dst);
}

void ScfEncode8(const std::uint16_t* values, std::size_t n, std::uint8_t* dst) {
  std::uint8_t prev = 0, prevD1 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::uint8_t>(values[i]);
    const auto d1 = static_cast<std::uint8_t>(v - prev);
    dst[i] = static_cast<std::uint8_t>(d1 - prevD1);
    prev = v;
    prevD1 = d1;
  }
}
