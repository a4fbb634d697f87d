/*
 * Works by shifts on unsigned values, so results do not depend on the host's byte order.
 */
#include "kestro/byte_swap.h"

#include "kestro/assertion.h"

namespace {
std::uint32_t Reversed(std::uint32_t v) {
  // 0x11223344 becomes 0x44332211.
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
}  // namespace

void SwapCardinal(std::uint32_t& value) { value = Reversed(value); }

void SwapLongInt(std::int32_t& value) {
  value = static_cast<std::int32_t>(Reversed(static_cast<std::uint32_t>(value)));
}

std::uint8_t ByteOfDword(int position, std::uint32_t value) {
  if (position < 1 || position > 4) throw std::out_of_range("Invalid byte position");
  // Position 2 of 0x11223344 shifts by 16 and keeps the low byte, 0x22.
  return static_cast<std::uint8_t>(value >> (8 * (4 - position)));
}

std::uint8_t ByteOfDwordChecked(int position, std::uint32_t value) {
  // With the checks off, ByteOfDword still throws for a bad position.
  KAssert(position >= 1 && position <= 4);
  return ByteOfDword(position, value);
}
