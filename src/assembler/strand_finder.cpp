/*
 * Tells whether a target shares a word with a source or with its reverse complement. Find
 * upper-cases both, stores the words of both strands in one open-addressing table, then rolls a
 * hash along the target and has Lookup test each word. The table lives in members that each call
 * rebuilds, so one finder cannot serve two calls at once.
 */
#include "assembler/strand_finder.h"

#include <cstring>

#include "assembler/word_hash.h"
#include "kestro/ascii_case.h"
#include "sanger/dna_utils.h"

namespace {
using word_hash::HashOf;
using word_hash::Spread;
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
    // A word found on both strands counts as forward, so a reverse match is only remembered while
    // probing goes on.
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
  // Fewer than two seeds per source letter keep the table under half full, so probing meets an
  // empty slot and stops. A source of 100 letters needs 400 and gets 512.
  std::size_t slots = 16;
  while (slots < 4 * source.size()) slots *= 2;
  FSlots.assign(slots, TSlot{});
  FMask = slots - 1;
  AddSeeds(std::string_view(FSeeds).substr(0, s.size()), false, 0);
  AddSeeds(std::string_view(FSeeds).substr(s.size()), true, s.size());

  const std::string t = UpperCaseAscii(target);
  const auto k = static_cast<std::size_t>(wordSize);
  if (t.size() < k) return 0;
  const std::uint64_t top = word_hash::LeadWeight(wordSize);
  std::uint64_t h = HashOf(t.data(), wordSize);
  int strand = 0;
  for (std::size_t p = 0;; ++p) {
    const int hit = Lookup(h, t.data() + p);
    if (hit == 1) return 1;
    // Not final: a forward word later in the target still wins.
    if (hit == -1) strand = -1;
    if (p + k >= t.size()) break;
    h = word_hash::Roll(h, t[p], t[p + k], top);
  }
  return strand;
}
