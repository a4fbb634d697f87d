// Which texts hold which words of a fixed length: built once for all lines of a job, it
// answers the neighbour gate ("does some seed word of B occur in A?") for every A at once,
// instead of one substring search per word and pair.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSeedWordIndex {
public:
  // Indexes every word of wordSize characters (every start position) of every text.
  // The texts must outlive the index.
  TSeedWordIndex(const std::vector<std::string>& texts, int wordSize);

  // Sets hit[t] for every text t below limit that holds a seed word of source: a word
  // starting at positions 0 .. len(source) - wordSize - 1 (the last start is never a seed).
  // hit must have at least limit entries; entries already set stay set.
  void MarkTextsSharingSeedWord(std::string_view source, int limit, std::vector<char>& hit) const;

private:
  int FWordSize;
  std::unordered_map<std::string_view, int> FWordIds;
  std::vector<std::vector<int>> FTextsOfWord;  // ascending text numbers, per word id
};
