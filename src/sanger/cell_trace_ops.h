// The numeric work on the base cells and the trace, as plain routines over the two
// 1-based arrays (element 0 unused; an empty array holds nothing). Every routine that
// moves cells or positions keeps both directions of the base-trace link in step:
// a base's Ptr2Smpl and a position's Ptr2Base.
#pragma once
#include <span>
#include <string>

#include "sanger/cell.h"
#include "sanger/chroma_mx.h"

// Number of elements an array holds (its size without element 0).
template <class Array>
int CountOf(const Array& a) {
  return a.empty() ? 0 : static_cast<int>(a.size()) - 1;
}

// The base nearest to a position without one: at distance d = 1, 2, ... first the
// left, then the right neighbour; a side that passed its end is skipped while the other
// is still searched. -1 when no position holds a base.
int NearestBase(const AChromaMX& trace, int sample);

// Position for a new base after base `index`: halfway between its peak and the next
// base's peak (the trace end after the last base). Bases without a peak are passed over
// to the nearest peaked neighbours. noRoom: no free position lies between the two.
int MidPeak(std::span<const RCell5> cells, int noOfSamples, int index, bool& noRoom);

// Inserts `cell` so that it becomes base `before` (2..N+1), linked to a new peak between
// its neighbours; the trace widens by one position where no free position is left.
void InsertCell(ACells& cells, AChromaMX& trace, int before, RCell5 cell);
// Makes `cell` base 1; the trace grows by 12 empty positions at its end and base 1
// peaks at position 1 (the trace widens at its start when position 1 is taken).
void PrependCell(ACells& cells, AChromaMX& trace, RCell5 cell);
// Makes `cell` the last base; the trace grows by 24 empty positions and the new base
// peaks 12 positions before the new end. Without a trace the cell keeps no peak.
void AppendCell(ACells& cells, AChromaMX& trace, RCell5 cell);
// Removes base `pos`; its peak position loses its base, the trace keeps its length.
void RemoveCell(ACells& cells, AChromaMX& trace, int pos);
// Reverse complement in place: cells and positions mirrored, letters complemented,
// A/T and C/G heights swapped, links mapped (base b -> N-b+1, position p -> S-p+1).
void ReverseComplementCells(ACells& cells, AChromaMX& trace);

// Integer mean of the highest channel at the peaks of the non-gap bases; the divisor
// counts every base.
int MeanPeakHeight(std::span<const RCell5> cells, std::span<const RTracePoint> trace);
int HighestChannel(const RTracePoint& s);
// Height of the channel of a letter (A, C, G, T, either case); 0 for any other.
int ChannelHeight(const RTracePoint& s, char letter);
// Cells 1..N with an unresolved mismatch; with skipTrimmed the Trimmed cells do not count.
int CountUnsolvedMismatches(std::span<const RCell5> cells, bool skipTrimmed);

// Clears the links that point outside the other array: a peak outside 1..NoOfSamples
// (with a trace) and a position's base outside 1..NoOfBases. Answers how many.
int ClearLinksOutside(std::span<RCell5> cells, AChromaMX& trace);

// First broken link found, described; empty when every peaked base points to a position
// that points back, every assigned position points to a base that points back, and the
// peaks rise with the base index.
std::string LinkProblem(std::span<const RCell5> cells, const AChromaMX& trace);
// The half of LinkProblem that walks the bases only: every peaked base points to a
// position that points back, and the peaks rise. Enough where the trace had no links
// before the bases were linked, since then no other position can hold one.
std::string PeakLinkProblem(std::span<const RCell5> cells, const AChromaMX& trace);
