/*
 * Keeps the heights of a trace in one array and its base links in a second list sorted by
 * position. Lookups are binary searches, so each change must leave that list in rising order:
 * appends rely on rising input, insertions search for their place, and reversing the positions
 * reverses the list too. Cutting or shifting positions adjusts the links in the same call, so the
 * two arrays stay matched.
 */
#include "sanger/chroma_mx.h"

#include <algorithm>

static_assert(offsetof(RSample, HeightA) == offsetof(RTracePoint, HeightA) &&
              offsetof(RSample, HeightT) == offsetof(RTracePoint, HeightT));

// A binary search whose steps choose their half without a jump: the positions searched
// for follow no pattern the processor could predict.
std::size_t FirstLinkFrom(std::span<const RTraceLink> links, int s) {
  if (links.empty()) return 0;
  const RTraceLink* base = links.data();
  std::size_t n = links.size();
  // The answer stays between base and base + n. With links at 10, 20, 30 and s = 25, base moves to
  // 20, then to 30, and the result is index 2.
  while (n > 1) {
    const std::size_t half = n / 2;
    base += half * static_cast<std::size_t>(base[half - 1].Pos < s);
    n -= half;
  }
  return static_cast<std::size_t>(base - links.data()) + (base->Pos < s ? 1 : 0);
}

// From the hint outwards in steps that double, then a binary search of the last step: a
// few comparisons when the answer lies near the hint, never many more than a whole search.
std::size_t FirstLinkFrom(std::span<const RTraceLink> links, int s, std::size_t hint) {
  // A poor hint costs time but never changes the result; one past the end is cut to the size.
  hint = std::min(hint, links.size());
  if (hint > 0 && links[hint - 1].Pos >= s) {  // the answer lies at or before hint - 1
    std::size_t hi = hint - 1;                  // links[hi] is at or after s
    for (std::size_t step = 1;; step *= 2) {
      if (step > hi) return FirstLinkFrom(links.first(hi), s);
      const std::size_t lo = hi - step;
      if (links[lo].Pos < s) return lo + 1 + FirstLinkFrom(links.subspan(lo + 1, hi - lo - 1), s);
      hi = lo;
    }
  }
  std::size_t lo = hint;  // every link before lo lies before s
  if (lo == links.size() || links[lo].Pos >= s) return lo;
  // From hint 10 with the answer at 14, the probes are 11, 13 and 17; the last is at or after s,
  // so only 14 to 16 are searched.
  for (std::size_t step = 1;; step *= 2) {  // links[lo] lies before s
    const std::size_t probe = lo + step;
    if (probe >= links.size()) return lo + 1 + FirstLinkFrom(links.subspan(lo + 1), s);
    if (links[probe].Pos >= s) return lo + 1 + FirstLinkFrom(links.subspan(lo + 1, probe - lo - 1), s);
    lo = probe;
  }
}

std::int32_t LinkedBase(std::span<const RTraceLink> links, int s) {
  const std::size_t k = FirstLinkFrom(links, s);
  return k < links.size() && links[k].Pos == s ? links[k].Base : 0;
}

void AChromaMX::resize(std::size_t n) {
  const std::size_t old = FPoints.size();
  ResizeForOverwrite(n);
  // The allocator leaves grown elements unfilled, so without this fill they would hold leftover
  // memory.
  if (n > old) std::fill(FPoints.begin() + static_cast<std::ptrdiff_t>(old), FPoints.end(), RTracePoint{});
}

void AChromaMX::ResizeForOverwrite(std::size_t n) {
  FPoints.resize(n);
  // The list is sorted, so its last link alone tells whether any link was cut.
  if (!FLinks.empty() && static_cast<std::size_t>(FLinks.back().Pos) >= n)
    FLinks.resize(FirstLinkFrom(FLinks, static_cast<int>(n)));
}

void AChromaMX::clear() {
  FPoints.clear();
  FLinks.clear();
}

void AChromaMX::swap(AChromaMX& other) noexcept {
  FPoints.swap(other.FPoints);
  FLinks.swap(other.FLinks);
}

void AChromaMX::SetBaseAmid(int s, std::int32_t base) {
  // SetBase calls this only when the last link lies at or after s, so k is a valid index and at
  // may be read.
  const std::size_t k = FirstLinkFrom(FLinks, s);
  const auto at = FLinks.begin() + static_cast<std::ptrdiff_t>(k);
  if (at->Pos == s) {
    if (base != 0) at->Base = base;
    else FLinks.erase(at);
  } else if (base != 0) {
    FLinks.insert(at, {s, base});
  }
}

void AChromaMX::MoveBase(int from, int to, std::int32_t base, std::size_t hint) {
  const std::size_t k = FirstLinkFrom(FLinks, from, hint);
  // A link at from that names another base is left alone; only the new link at to is set.
  if (k < FLinks.size() && FLinks[k].Pos == from && FLinks[k].Base == base) {
    // In place when no other link lies between the two positions.
    const bool leftOk = k == 0 || FLinks[k - 1].Pos < to;
    const bool rightOk = k + 1 == FLinks.size() || FLinks[k + 1].Pos > to;
    // With links at 10, 20 and 30, moving 20 to 25 only changes Pos. Moving it to 35 would break
    // the order, so the link is erased and set anew.
    if (leftOk && rightOk) {
      FLinks[k].Pos = to;
      return;
    }
    FLinks.erase(FLinks.begin() + static_cast<std::ptrdiff_t>(k));
  }
  SetBase(to, base);
}

void AChromaMX::LinkRisingPeaks(std::span<const RCell5> cells) {
  // An array without bases must stop here, as size() - 1 would wrap around for an empty one.
  if (cells.size() < 2) return;
  FLinks.reserve(FLinks.size() + cells.size() - 1);
  // Nothing is searched or sorted here; peaks that do not rise would leave a list the binary
  // searches cannot use.
  for (std::size_t i = 1; i < cells.size(); ++i) FLinks.push_back({cells[i].Ptr2Smpl, static_cast<std::int32_t>(i)});
}

void AChromaMX::InsertPosition(std::size_t q) {
  const RTracePoint copy = q < FPoints.size() ? FPoints[q] : RTracePoint{};
  FPoints.insert(FPoints.begin() + static_cast<std::ptrdiff_t>(q), copy);
  // All links from q on shift by the same step, so their order holds and q itself has none.
  for (std::size_t k = FirstLinkFrom(FLinks, static_cast<int>(q)); k < FLinks.size(); ++k) ++FLinks[k].Pos;
}

void AChromaMX::ReversePositions() {
  if (FPoints.size() < 2) return;
  std::reverse(FPoints.begin() + 1, FPoints.end());
  const int last = static_cast<int>(FPoints.size()) - 1;
  const auto first = FLinks.begin() + static_cast<std::ptrdiff_t>(FirstLinkFrom(FLinks, 1));
  for (auto it = first; it != FLinks.end(); ++it) it->Pos = last - it->Pos + 1;
  // Mirroring turns rising positions into falling ones: with last = 100, links at 30 and 60 become
  // 71 and 41. Reversing the list restores the order, and a link at position 0 stays in front.
  std::reverse(first, FLinks.end());
}

RSample AChromaMX::Record(int s) const {
  const RTracePoint& p = FPoints[static_cast<std::size_t>(s)];
  return {p.HeightA, p.HeightC, p.HeightG, p.HeightT, Base(s)};
}

void AChromaMX::SetRecord(int s, const RSample& r) {
  FPoints[static_cast<std::size_t>(s)] = {r.HeightA, r.HeightC, r.HeightG, r.HeightT};
  SetBase(s, r.Ptr2Base);
}

std::vector<RSample> AChromaMX::Records() const {
  std::vector<RSample> out(FPoints.size());
  for (std::size_t s = 0; s < out.size(); ++s) {
    const RTracePoint& p = FPoints[s];
    out[s] = {p.HeightA, p.HeightC, p.HeightG, p.HeightT, 0};
  }
  // Filling in the links afterwards takes one pass over the list instead of a search for each
  // position.
  for (const RTraceLink& l : FLinks) out[static_cast<std::size_t>(l.Pos)].Ptr2Base = l.Base;
  return out;
}

AChromaMX AChromaMX::FromRecords(std::span<const RSample> records) {
  AChromaMX t(records.size());
  for (std::size_t s = 0; s < records.size(); ++s) {
    const RSample& r = records[s];
    t.FPoints[s] = {r.HeightA, r.HeightC, r.HeightG, r.HeightT};
    // Records are read in rising order, so appending keeps the list sorted.
    if (r.Ptr2Base != 0) t.FLinks.push_back({static_cast<std::int32_t>(s), r.Ptr2Base});
  }
  return t;
}
