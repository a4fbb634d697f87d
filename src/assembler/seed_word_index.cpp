/*
 * Numbers each distinct word of a fixed length and lists the texts that hold it, then marks the
 * texts sharing a word with a source. The constructor fills both tables; the query only reads
 * them. The map's keys are views into the given strings, so those must stay unchanged while the
 * index is in use.
 */
#include "assembler/seed_word_index.h"

#include <algorithm>


TSeedWordIndex::TSeedWordIndex(const std::vector<std::string>& texts, int wordSize) : FWordSize(wordSize) {
  if (wordSize <= 0) return;
  const auto k = static_cast<std::size_t>(wordSize);
  std::size_t words = 0;
  for (const std::string& t : texts) words += t.size() >= k ? t.size() - k + 1 : 0;
  FWordIds.reserve(words);
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::string_view text = texts[t];
    for (std::size_t p = 0; p + k <= text.size(); ++p) {
      const auto [it, added] = FWordIds.try_emplace(text.substr(p, k), static_cast<int>(FTextsOfWord.size()));
      if (added) FTextsOfWord.emplace_back();
      std::vector<int>& owners = FTextsOfWord[static_cast<std::size_t>(it->second)];
      // Texts are visited in ascending order, so a look at the last owner is enough to list each
      // text once and keep the list sorted.
      if (owners.empty() || owners.back() != static_cast<int>(t)) owners.push_back(static_cast<int>(t));
    }
  }
}

void TSeedWordIndex::MarkTextsSharingSeedWord(std::string_view source, int limit, std::vector<char>& hit) const {
  if (FWordSize <= 0) return;
  const auto k = static_cast<std::size_t>(FWordSize);
  // Each distinct word once: a read with a long run repeats its words many times.
  std::vector<int> ids;
  for (std::size_t p = 0; p + k < source.size(); ++p) {
    const auto it = FWordIds.find(source.substr(p, k));
    if (it != FWordIds.end()) ids.push_back(it->second);
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (int id : ids)
    for (int t : FTextsOfWord[static_cast<std::size_t>(id)]) {
      // The owners ascend, so the rest are past the limit too.
      if (t >= limit) break;
      hit[static_cast<std::size_t>(t)] = 1;
    }
}
