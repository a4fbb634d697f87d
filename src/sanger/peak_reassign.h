// Moves each base's peak from a slope onto the nearby top of its own channel.
#pragma once
#include <span>

#include "sanger/cell.h"
#include "sanger/chroma_mx.h"

// cells: n + 1 elements, trace: NoOfSamples + 1 elements (element 0 unused in both).
// A peak moves by at most 5 positions, never onto a position that already carries a
// base and never onto or past the peak of the neighbouring base, so peaks keep rising
// with the base index. Returns the number of peaks moved.
int ReassignPeaks(std::span<RCell5> cells, AChromaMX& trace);
// The same without the wide tests of eight bases a step, for checks of them.
int ReassignPeaksBaseline(std::span<RCell5> cells, AChromaMX& trace);
