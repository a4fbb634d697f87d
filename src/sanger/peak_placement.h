// Trace positions for the base peaks a chromatogram file stores, made fit to link.
#pragma once
#include <cstdint>
#include <vector>

// pos[1..n] are the proposed trace positions of bases 1..n (pos[0] unused); on return
// every position lies in 1..samples and they rise strictly with the base index:
// - a position outside the trace goes halfway between the previous base's peak and the
//   next in-range peak (the trace end when none follows);
// - a position at or before the previous base's peak moves one after it;
// - a position that would leave no room for the bases after it moves back.
// Returns the number of positions changed. More bases than positions cannot be placed:
// std::runtime_error.
int PlacePeaks(std::vector<std::int64_t>& pos, std::int64_t samples);
