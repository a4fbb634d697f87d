// Big-endian reads from a chromatogram file held whole in memory (ABIF, SCF), the
// big-endian 16- and 32-bit writes of the SCF writer, and the widening of a file's bytes.
// Callers check extents first (InFile); the readers here do no checking of their own.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

using TFileBytes = std::span<const std::uint8_t>;

// True when count elements of width bytes from pos lie inside the file (64-bit sums,
// so no count or offset from the file can wrap).
inline bool InFile(TFileBytes file, std::uint64_t pos, std::uint64_t count, std::uint64_t width) {
  const std::uint64_t size = file.size();
  return pos <= size && count <= (size - pos) / width;
}

inline std::uint16_t BeU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t BeU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

inline std::uint16_t Be16At(const std::uint8_t* src, std::uint64_t i) {
  std::uint16_t v;
  std::memcpy(&v, src + 2 * i, 2);
  return std::endian::native == std::endian::little ? __builtin_bswap16(v) : v;
}

inline void PutBe16(std::uint8_t* dst, std::uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap16(v);
  std::memcpy(dst, &v, 2);
}

inline void PutBe32(std::uint8_t* dst, std::uint32_t v) {
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
  std::memcpy(dst, &v, 4);
}

// n big-endian 16-bit values from src into dst; blocks of a fixed length so the
// compiler turns the loop into vector code at -O2 as well.
inline void DecodeBe16(const std::uint8_t* __restrict src, std::uint16_t* __restrict dst, std::uint64_t n) {
  constexpr std::uint64_t kBlock = 32;
  std::uint64_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (std::uint64_t j = i; j < i + kBlock; ++j) dst[j] = Be16At(src, j);
  for (; i < n; ++i) dst[i] = Be16At(src, i);
}

// n bytes from src widened into dst, in blocks as DecodeBe16.
inline void WidenBytes(const std::uint8_t* __restrict src, std::uint16_t* __restrict dst, std::uint64_t n) {
  constexpr std::uint64_t kBlock = 32;
  std::uint64_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (std::uint64_t j = i; j < i + kBlock; ++j) dst[j] = src[j];
  for (; i < n; ++i) dst[i] = src[i];
}
