// Double peaks: a second channel's dome under a called base, large enough against the
// called dome and overlapping it enough, marks a heterozygous position.
#pragma once
#include <cstdint>

#include "sanger/eng_settings.h"
#include "sanger/trace_view.h"

struct RSecondPeak {
  bool Found = false;
  char Other = 0;                // letter of the largest accepted second peak
  std::uint8_t AreaRatio = 0;    // its area in percent of the called dome, rounded half up
  std::uint8_t Overlap = 0;      // overlap in percent of its own area, rounded half up
};

// Nearest integer, halves to the even neighbour.
std::int64_t RoundHalfEven(double x);
// Ptr2Smpl(B) - Ptr2Smpl(A) for 1 <= A < B <= n.
int PeakDistance(const TTraceView& v, int A, int B);
// The test of one base (A, C, G or T in either case, with both neighbours).
RSecondPeak FindSecondaryPeak(const TTraceView& v, const RWorkTraces& w, int Index, const REngSNP& e,
                              double smallDomeArea);
