// The SCF sample coding: every channel is stored as second differences of its values,
// in modular arithmetic of the sample width (16 bits, or 8 bits for one-byte samples),
// so any trace of that width codes and decodes exactly.
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes n big-endian 16-bit coded values at src into out.
void ScfDecode16(const std::uint8_t* src, std::size_t n, std::uint16_t* out);
// Decodes n one-byte coded values at src into out (values 0..255).
void ScfDecode8(const std::uint8_t* src, std::size_t n, std::uint16_t* out);
// Codes n values into 2 * n big-endian bytes at dst.
void ScfEncode16(const std::uint16_t* values, std::size_t n, std::uint8_t* dst);
// Codes the low bytes of n values into n bytes at dst.
void ScfEncode8(const std::uint16_t* values, std::size_t n, std::uint8_t* dst);
