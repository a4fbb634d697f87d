// The score pass of a local alignment in 16-bit cells laid out in stripes (Farrar): lane k
// of vector t holds column k * seg + t + 1, so a row's left-step chain runs between whole
// vectors and only the rare steps that cross lanes are taken in a second, lazy pass.
#pragma once
#include <cstdint>

#include "assembler/best_cell.h"

// The last best cell in scan order (B outer, A inner) of the local alignment of a[0..m-1]
// against b[0..n-1], counting only the columns from Counted on (a stripe's earlier columns
// only carry scores in); Col is 1-based in a. Without a positive counted cell: row n,
// column m. The scores must fit 16 bits as Fits16 in best_cell.cpp checks; m, n >= 1.
TBestCell StripedBestCell16(const unsigned char* a, int m, int Counted, const unsigned char* b, int n,
                            std::int16_t Match, std::int16_t Mismatch, std::int16_t Gap);
