// The UnCaR measure's uncalled maxima of all bases at once. The window of base i with L
// bases on its left and R on its right, positions Peak(i-L)+2 .. Peak(i+R)-2, is the
// stretch after Peak(i-L) followed by whole units Peak(j)-1 .. Peak(j+1)-2; with the
// maxima of each stretch and unit taken once, a window costs L + R look-ups.
#pragma once
#include <cstdint>
#include <vector>

#include "sanger/qv_measures.h"

class TUncalledWindows {
public:
  // The peaks are in order (peaksInOrder = PeaksInOrder(v)) and at least 3 positions
  // apart, so that no unit reaches before its window.
  static bool Fits(const TTraceView& v, bool peaksInOrder);
  // Takes the maxima from u (filled for the same trace, blocks not needed); v must fit.
  void Assign(const TTraceView& v, const TUncalledHeights& u);
  // u.RangeMax(c, Peak(i-L)+2, Peak(i+R)-2) for a window of 1 <= i-L, i+R <= n, L+R >= 1.
  int WindowMax(int c, int i, int L, int R) const;

private:
  // By channel, indexed by base j: the stretch Peak(j)+2 .. Peak(j+1)-2 and the unit
  // Peak(j)-1 .. Peak(j+1)-2.
  std::vector<std::uint16_t> FGap[4], FUnit[4];
};
