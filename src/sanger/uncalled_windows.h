// The UnCaR measure's uncalled maxima of all bases at once. The window of base i with L
// bases on its left and R on its right, positions Peak(i-L)+2 .. Peak(i+R)-2, is the
// stretch after Peak(i-L) followed by the units Peak(j)-1 .. Peak(j+1)-2 of the bases
// between; with the maxima of each stretch and unit taken once, a window costs L + R
// look-ups. A unit that starts before its window (peaks less than 3 positions apart) is
// read from the window's start instead.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "sanger/trace_view.h"

class TUncalledWindows {
public:
  // Takes the maxima of the uncalled heights (those of TUncalledHeights) straight from the
  // channels of w, each position visited once for all four channels; w must stay as it
  // is while windows are read. The peaks must be in order (PeaksInOrder).
  void Assign(const TTraceView& v, const RWorkTraces& w);
  // The same with AVX2 (wide: needs a processor that has it): the uncalled heights of the
  // units' positions taken sixteen positions at a time into one buffer, the channels side
  // by side, and each unit folded from it four positions at a time; or eight positions of
  // a unit at a time (the plain path of every x86-64). The tables come out the same.
  void Assign(const TTraceView& v, const RWorkTraces& w, bool wide);
  // Whether Assign takes the wide path on this processor.
  static bool WideUnits();
  // TUncalledHeights::RangeMax(c, Peak(i-L)+2, Peak(i+R)-2) for a window of
  // 1 <= i-L, i+R <= n, L+R >= 1; peak[j] = Peak(j).
  int WindowMax(const int* peak, int c, int i, int L, int R) const;
  // Both windows of a base with three bases or more on either side: m7 = WindowMax(peak,
  // c, i, 3, 3), m3 = WindowMax(peak, c, i, 1, 1), mostly from a few look-ups.
  void InteriorMax(const int* peak, int c, int i, int& m7, int& m3) const;
  // InteriorMax of every base 3 < i < n - 3 into m7[i] and m3[i], c = channel[i] (0 and
  // 0 for a base of channel -1).
  void InteriorMaxima(const int* peak, const std::int8_t* channel, int n, int* m7, int* m3) const;
  // The same four bases at a time where the processor offers AVX2 (wide) or one at a time.
  void InteriorMaxima(const int* peak, const std::int8_t* channel, int n, int* m7, int* m3, bool wide) const;

private:
  int UncalledAt(int c, int s) const;

  const std::uint16_t* FH[4] = {};
  // Indexed by base j and channel c as [4 * j + c]: the maxima over the stretch
  // Peak(j)+2 .. Peak(j+1)-2 and over the unit Peak(j)-1 .. Peak(j+1)-2.
  std::vector<std::uint16_t> FGap, FUnit;
  // The same indexing: the maxima over the units j-2 .. j+2 (bases 3..n-3).
  std::vector<std::uint16_t> FUnit5;
  // Scratch of the wide path: the uncalled heights of the units' positions, the four
  // channels of each position side by side; grown without being cleared (every element
  // read is written first).
  std::unique_ptr<std::uint16_t[]> FMixed;
  size_t FMixedSize = 0;
};

inline void TUncalledWindows::InteriorMax(const int* peak, int c, int i, int& m7, int& m3) const {
  const size_t ci = 4 * static_cast<size_t>(i) + static_cast<size_t>(c);
  // Units that start before their window (peaks less than 3 positions apart) are read
  // position by position.
  if (peak[i - 2] - peak[i - 3] >= 3) m7 = std::max(FGap[ci - 12], FUnit5[ci]);
  else m7 = WindowMax(peak, c, i, 3, 3);
  if (peak[i] - peak[i - 1] >= 3) m3 = std::max(FGap[ci - 4], FUnit[ci]);
  else m3 = WindowMax(peak, c, i, 1, 1);
}
