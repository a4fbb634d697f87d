// The trace as a sample holds it in memory: the four heights of every position, and
// apart from them the positions that carry a base (a position's Ptr2Base). A real trace
// has ten to fifteen positions per base, so a list of the linked positions costs far
// less than a base number at every position: 8 bytes a position instead of `RSample`'s
// 12. `RSample` joins both again where one position is read or written whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "sanger/cell.h"

// The heights of one trace position, laid out as the first 8 bytes of `RSample`.
struct RTracePoint {
  std::uint16_t HeightA = 0, HeightC = 0, HeightG = 0, HeightT = 0;
};
static_assert(sizeof(RTracePoint) == 8);

// The allocator of the heights: a grown position is left as the memory held it (every
// AChromaMX call that grows the array writes the new positions itself).
template <class T>
struct TUnfilledAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = TUnfilledAllocator<U>;
  };
  TUnfilledAllocator() = default;
  template <class U>
  TUnfilledAllocator(const TUnfilledAllocator<U>&) noexcept {}
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A position that carries a base: Ptr2Base of position Pos is Base (never 0).
struct RTraceLink {
  std::int32_t Pos = 0;
  std::int32_t Base = 0;
};

// A sorted list of links, position by position.
using ATraceLinks = std::vector<RTraceLink>;

// Ptr2Base of position s in links sorted by position; 0 when none.
std::int32_t LinkedBase(std::span<const RTraceLink> links, int s);
// Index of the first link at or after position s.
std::size_t FirstLinkFrom(std::span<const RTraceLink> links, int s);
// The same, searched from the index `hint` (the answer for a nearby position): a few
// steps for positions visited in rising order.
std::size_t FirstLinkFrom(std::span<const RTraceLink> links, int s, std::size_t hint);

// Positions 0..size()-1; element 0 is never filled by the program but is kept as read.
class AChromaMX {
public:
  AChromaMX() = default;
  explicit AChromaMX(std::size_t n) : FPoints(n, RTracePoint{}) {}

  std::size_t size() const { return FPoints.size(); }
  bool empty() const { return FPoints.empty(); }
  std::size_t capacity() const { return FPoints.capacity(); }
  // Grown positions are zero; the links of cut positions go.
  void resize(std::size_t n);
  // The same for a caller that writes every grown position next: they are left as the
  // memory held them.
  void ResizeForOverwrite(std::size_t n);
  void clear();
  void swap(AChromaMX& other) noexcept;

  // Heights
  RTracePoint& operator[](std::size_t s) { return FPoints[s]; }
  const RTracePoint& operator[](std::size_t s) const { return FPoints[s]; }
  RTracePoint* data() { return FPoints.data(); }
  const RTracePoint* data() const { return FPoints.data(); }
  // The heights alone (a contiguous range of `RTracePoint`, so a span converts).
  RTracePoint* begin() { return FPoints.data(); }
  RTracePoint* end() { return FPoints.data() + FPoints.size(); }
  const RTracePoint* begin() const { return FPoints.data(); }
  const RTracePoint* end() const { return FPoints.data() + FPoints.size(); }

  // Ptr2Base of a position (0 = none) and its change; 0 removes the link.
  std::int32_t Base(int s) const { return LinkedBase(FLinks, s); }
  void SetBase(int s, std::int32_t base) {
    // The importers link positions in rising order: an append.
    if (FLinks.empty() || FLinks.back().Pos < s) {
      if (base != 0) FLinks.push_back({s, base});
      return;
    }
    SetBaseAmid(s, base);
  }
  // Moves the link of base from position `from` to the free position `to` (sets it at
  // `to` when `from` does not carry it); hint as for FirstLinkFrom.
  void MoveBase(int from, int to, std::int32_t base, std::size_t hint = 0);
  std::span<const RTraceLink> Links() const { return FLinks; }
  // The links for changes in place that keep them in order: renumbered or dropped bases
  // (RemoveLinksIf), a link moved to a free position between its neighbours.
  std::span<RTraceLink> LinksToRenumber() { return FLinks; }
  template <class Pred>
  std::size_t RemoveLinksIf(Pred pred) {
    const std::size_t before = FLinks.size();
    std::erase_if(FLinks, pred);
    return before - FLinks.size();
  }
  void ReserveLinks(std::size_t n) { FLinks.reserve(n); }
  // SetBase(cells[i].Ptr2Smpl, i) for i = 1..cells.size() - 1 into a trace without links,
  // for peaks that rise with i.
  void LinkRisingPeaks(std::span<const RCell5> cells);

  // A new position at q (0..size()): it copies q's heights (zero at the end) and carries
  // no base; positions q.. move up by one, links with them.
  void InsertPosition(std::size_t q);
  // Positions 1..size()-1 in reverse order, links with them (position 0 stays).
  void ReversePositions();

  // One position whole, and the whole trace as records.
  RSample Record(int s) const;
  void SetRecord(int s, const RSample& r);
  std::vector<RSample> Records() const;
  static AChromaMX FromRecords(std::span<const RSample> records);

private:
  void SetBaseAmid(int s, std::int32_t base);

  std::vector<RTracePoint, TUnfilledAllocator<RTracePoint>> FPoints;
  ATraceLinks FLinks;
};
