// FindStrand for a target that is long and changes between calls (the growing pre-contig):
// the source's seed words and those of its reverse complement go into a small hash table,
// and one pass of a rolling hash over the target looks each of its words up, every hit
// checked letter by letter.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStrandFinder {
public:
  // 1 when a seed word of source (a word starting at 0 .. len - wordSize - 1) occurs in
  // target, -1 when one of its reverse complement does, else 0; both upper-cased first.
  int Find(const std::string& target, const std::string& source, int wordSize);

private:
  struct TSlot {
    std::uint64_t Hash = 0;
    int Start = -1;   // where the word starts in FSeeds; -1 for an empty slot
    bool Reverse = false;
  };
  void AddSeeds(std::string_view text, bool reverse, std::size_t offset);
  int Lookup(std::uint64_t hash, const char* word) const;

  int FWordSize = 0;
  std::string FSeeds;  // the upper-cased source, then its reverse complement
  std::vector<TSlot> FSlots;
  std::uint64_t FMask = 0;
};
