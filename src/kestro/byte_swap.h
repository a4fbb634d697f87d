// Byte order of 32-bit values, for the big-endian file formats.
#pragma once
#include <cstdint>
#include <stdexcept>

// Reverse the four bytes in place.
void SwapCardinal(std::uint32_t& value);
void SwapLongInt(std::int32_t& value);

// Byte 1 to 4 of the value, 1 being the most significant. Any other position throws
// std::out_of_range("Invalid byte position").
std::uint8_t ByteOfDword(int position, std::uint32_t value);
// The same, with positions outside 1..4 first refused as a caller error.
std::uint8_t ByteOfDwordChecked(int position, std::uint32_t value);
