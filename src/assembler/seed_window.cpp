#include "assembler/seed_window.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "assembler/text_word_index.h"
#include "assembler/word_hash.h"

namespace {
using word_hash::HashOf;
using word_hash::Spread;

// The words of a short text in an open-addressing table; each start is kept, so a word
// that occurs twice in the text gives two hits.
struct TWordTable {
  struct TSlot {
    std::uint64_t Hash = 0;
    int Start = -1;  // 0-based start in the text; -1 for an empty slot
  };
  std::vector<TSlot> Slots;
  std::uint64_t Mask = 0;

  TWordTable(const std::string& text, int k) {
    const std::size_t words = text.size() - static_cast<std::size_t>(k) + 1;
    std::size_t n = 16;
    while (n < 2 * words) n *= 2;
    Slots.assign(n, TSlot{});
    Mask = n - 1;
    for (std::size_t p = 0; p < words; ++p) {
      const std::uint64_t h = HashOf(text.data() + p, k);
      std::uint64_t at = Spread(h) & Mask;
      while (Slots[at].Start >= 0) at = (at + 1) & Mask;
      Slots[at] = {h, static_cast<int>(p)};
    }
  }
};

// s(M) for M matches in runs of at most k - 1: the steps that must part the runs. With H
// word occurrences a run of r >= k matches holds r - k + 1 of them, so the runs number at
// least (M - H) / (k - 1).
std::int64_t Separators(std::int64_t M, int k, long H) {
  M = std::max<std::int64_t>(0, M - H);
  return M == 0 ? 0 : (M + k - 2) / (k - 1) - 1;
}
}  // namespace

RSeedCounts& ThreadSeedCounts() {
  thread_local RSeedCounts counts;
  return counts;
}

namespace {
std::atomic<long> gTried{0}, gDecided{0};
}

RSeedCounts ProcessSeedCounts() { return {gTried.load(), gDecided.load()}; }

void CountSeedRoad(TSeedRoad Road) {
  RSeedCounts& mine = ThreadSeedCounts();
  switch (Road) {
    case TSeedRoad::Tried: ++mine.Tried; ++gTried; break;
    case TSeedRoad::Decided: ++mine.Decided; ++gDecided; break;
  }
}

bool WordHitDiagonals(const std::string& Long, const std::string& Short, int k, std::size_t Cap,
                      std::vector<int>& Diagonals) {
  Diagonals.clear();
  const auto ku = static_cast<std::size_t>(k);
  if (k < 1 || Short.size() < ku || Long.size() < ku) return true;
  const TWordTable table(Short, k);
  const std::uint64_t top = word_hash::LeadWeight(k);
  const char* t = Long.data();
  std::uint64_t h = HashOf(t, k);
  for (std::size_t p = 0;; ++p) {
    for (std::uint64_t at = Spread(h) & table.Mask; table.Slots[at].Start >= 0; at = (at + 1) & table.Mask) {
      const auto& s = table.Slots[at];
      if (s.Hash != h || std::memcmp(Short.data() + s.Start, t + p, ku) != 0) continue;
      if (Diagonals.size() >= Cap) return false;
      Diagonals.push_back(static_cast<int>(p) - s.Start);  // (p + 1) - (Start + 1)
    }
    if (p + ku >= Long.size()) break;
    h = word_hash::Roll(h, t[p], t[p + ku], top);
  }
  return true;
}

bool WordHitDiagonals(const std::string& Long, const std::string& Short, int k, std::size_t Cap,
                      std::vector<int>& Diagonals, const TTextWordIndex* Words) {
  if (Words == nullptr || Words->WordLength() != k || Words->Text() != Long)
    return WordHitDiagonals(Long, Short, k, Cap, Diagonals);
  return Words->Diagonals(Short, Cap, Diagonals);
}

std::vector<TSeedWindow> HitWindows(std::vector<int> Diagonals, int ShortLen, std::int64_t Reach,
                                    int LongLen) {
  std::sort(Diagonals.begin(), Diagonals.end());
  std::vector<TSeedWindow> out;
  for (int d : Diagonals) {
    const std::int64_t first = std::max<std::int64_t>(1, d - Reach - 1);
    const std::int64_t last = std::min<std::int64_t>(LongLen, std::int64_t{d} + ShortLen + Reach + 1);
    if (first > last) continue;
    if (!out.empty() && first <= out.back().Last + 1) {
      out.back().Last = std::max(out.back().Last, static_cast<int>(last));
      ++out.back().Hits;
      out.back().HighDiagonal = d;
      continue;
    }
    out.push_back({static_cast<int>(first), static_cast<int>(last), 1, d, d});
  }
  return out;
}

// A path without k consecutive matches holds its M matches in runs of at most k - 1, so at
// least s(M) other steps lie between them. Each costs at least the cheaper of a mismatch
// and a gap when it takes a row of B (at most n - M rows are left for them), and a gap when
// it does not. The bound is the best Match * M less that cost over every M.
std::int64_t LocalHitFreeBound(const REngScor& Scor, int k, int n, long Hits) {
  if (Scor.Match <= 0 || Scor.NonMatch >= 0 || Scor.GapOpen >= 0 || k < 2) return -1;
  const std::int64_t pRow = std::min<std::int64_t>(-std::int64_t{Scor.NonMatch}, -std::int64_t{Scor.GapOpen});
  const std::int64_t pCol = -std::int64_t{Scor.GapOpen};
  std::int64_t best = 0;
  for (std::int64_t M = 0; M <= n; ++M) {
    const std::int64_t s = Separators(M, k, Hits), rows = n - M;
    const std::int64_t cost = pRow <= pCol ? pRow * std::min(s, rows) + pCol * std::max<std::int64_t>(0, s - rows)
                                           : pCol * s;
    best = std::max(best, Scor.Match * M - cost);
  }
  return best;
}

// Every letter of Q the path covers is a match (+1), a mismatch (-1) or against a gap (-2);
// parting steps beyond the unmatched letters are gaps in Q (-2). A path from P's first row
// may leave a leading part of Q out, so it covers n' <= n letters: the bound takes the best n'.
std::int64_t PlaceHitFreeBound(int k, int n, long Hits) {
  if (k < 2) return -1;
  std::int64_t best = std::numeric_limits<std::int64_t>::min();
  for (std::int64_t M = 0; M <= n; ++M) {
    const std::int64_t s = Separators(M, k, Hits);
    best = std::max(best, M + s <= n ? M - s : n - 2 * s);
  }
  return best;
}

// A path scoring above Bound has (Match + |gap|) * U + |gap| * L <= Match * n - Bound - 1 for
// its U steps down and L steps across, so it leaves its diagonal by at most this much.
std::int64_t LocalReach(const REngScor& Scor, int n, std::int64_t Bound) {
  return std::max<std::int64_t>(0, (std::int64_t{Scor.Match} * n - Bound - 1) / -std::int64_t{Scor.GapOpen});
}

// Score <= n - 2 mismatches - 3 L - 2 U for L letters of Q against gaps and U letters of P
// against gaps; above Bound, U <= (n - Bound - 1) / 2 and L less.
std::int64_t PlaceReach(int n, std::int64_t Bound) { return std::max<std::int64_t>(0, (n - Bound - 1) / 2); }
