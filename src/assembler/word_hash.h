#pragma once
// The rolling hash of fixed-length words that the seed searches share: a word's hash, the
// factor that takes its first letter out, and the step to the next word of a text.

#include <cstdint>

namespace word_hash {
constexpr std::uint64_t kBase = 0x100000001b3ull;

inline std::uint64_t HashOf(const char* word, int k) {
  std::uint64_t h = 0;
  for (int i = 0; i < k; ++i) h = h * kBase + static_cast<unsigned char>(word[i]);
  return h;
}

// kBase^(k-1): the weight of a word's first letter.
inline std::uint64_t LeadWeight(int k) {
  std::uint64_t top = 1;
  for (int i = 1; i < k; ++i) top *= kBase;
  return top;
}

// The hash of the word one letter on: `out` leaves at the front, `in` comes at the back.
inline std::uint64_t Roll(std::uint64_t h, char out, char in, std::uint64_t lead) {
  return (h - static_cast<unsigned char>(out) * lead) * kBase + static_cast<unsigned char>(in);
}

// Spreads a hash over a power-of-two table's slots.
inline std::uint64_t Spread(std::uint64_t h) { return (h ^ (h >> 29)) * 0xbf58476d1ce4e5b9ull; }
}  // namespace word_hash
