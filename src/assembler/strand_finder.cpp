#include "assembler/strand_finder.h"

#include <cstring>

#include "kestro/ascii_case.h"
#include "sanger/dna_utils.h"

namespace {
constexpr std::uint64_t kBase = 0x100000001b3ull;

std::uint64_t HashOf(const char* word, int k) {
  std::uint64_t h = 0;
  for (int i = 0; i < k; ++i) h = h * kBase + static_cast<unsigned char>(word[i]);
  return h;
}

std::uint64_t Spread(std::uint64_t h) { return (h ^ (h >> 29)) * 0xbf58476d1ce4e5b9ull; }
}  // namespace

void TStrandFinder::AddSeeds(std::string_view text, bool reverse, std::size_t offset) {
  const auto k = static_cast<std::size_t>(FWordSize);
  for (std::size_t p = 0; p + k < text.size(); ++p) {
    const char* word = FSeeds.data() + offset + p;
    const std::uint64_t h = HashOf(word, FWordSize);
    std::uint64_t at = Spread(h) & FMask;
    while (FSlots[at].Start >= 0) at = (at + 1) & FMask;
    FSlots[at] = {h, static_cast<int>(offset + p), reverse};
  }
}

// 1 for a seed word of the source, -1 for one of its reverse complement, else 0.
int TStrandFinder::Lookup(std::uint64_t hash, const char* word) const {
  int found = 0;
  for (std::uint64_t at = Spread(hash) & FMask; FSlots[at].Start >= 0; at = (at + 1) & FMask) {
    const TSlot& s = FSlots[at];
    if (s.Hash != hash || std::memcmp(FSeeds.data() + s.Start, word, static_cast<std::size_t>(FWordSize)) != 0)
      continue;
    if (!s.Reverse) return 1;
    found = -1;
  }
  return found;
}

int TStrandFinder::Find(const std::string& target, const std::string& source, int wordSize) {
  if (wordSize < 1 || source.size() <= static_cast<std::size_t>(wordSize)) return 0;
  FWordSize = wordSize;
  const std::string s = UpperCaseAscii(source);
  FSeeds = s + ReverseComplement(s);
  std::size_t slots = 16;
  while (slots < 4 * source.size()) slots *= 2;
  FSlots.assign(slots, TSlot{});
  FMask = slots - 1;
  AddSeeds(std::string_view(FSeeds).substr(0, s.size()), false, 0);
  AddSeeds(std::string_view(FSeeds).substr(s.size()), true, s.size());

  const std::string t = UpperCaseAscii(target);
  const auto k = static_cast<std::size_t>(wordSize);
  if (t.size() < k) return 0;
  std::uint64_t top = 1;  // kBase^(k-1), to take the leaving letter out
  for (int i = 1; i < wordSize; ++i) top *= kBase;
  std::uint64_t h = HashOf(t.data(), wordSize);
  int strand = 0;
  for (std::size_t p = 0;; ++p) {
    const int hit = Lookup(h, t.data() + p);
    if (hit == 1) return 1;
    if (hit == -1) strand = -1;
    if (p + k >= t.size()) break;
    h = (h - static_cast<unsigned char>(t[p]) * top) * kBase + static_cast<unsigned char>(t[p + k]);
  }
  return strand;
}
