// Repairs of the peak positions of ABIF base calls, which real files often get wrong.
// Every repaired position stays within 1..min(sample count, 65535).
#pragma once
#include <cstdint>
#include <string>

#include "sanger/abif_side.h"

class TRamLog;

// Runs every repair on both sides in turn (a side without positions is left alone) and
// logs each change. On return each side has as many bases as positions.
void RepairPeakPositions(TSide& side1, TSide& side2, std::uint32_t noOfSamples,
                         const std::string& shortFileName, TRamLog& log);

// Bases sharing a position with the base before them move up one sample at a time, so a
// run 100, 100, 100 becomes 100, 101, 102. Linear in the number of bases; true when
// anything moved.
bool FixEqualNeighbours(TSide& side, std::uint32_t maxPos, TRamLog& log);
