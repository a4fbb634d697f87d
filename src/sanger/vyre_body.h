// Pieces shared by the readers of the version bodies.
#pragma once
#include <cstdint>

#include "sanger/vyre_format.h"

// The raw trace 0..noOfSamples, after the counts were checked; empty for 0.
std::vector<RSample> ReadVyreTrace(TKestroMemStream& s, std::int64_t noOfSamples, std::int32_t traceBytes);
// An ordinal outside the known kinds reads as bfNone.
TBioFileType FileTypeFromOrdinal(std::uint8_t b);

void ReadVyreBody5(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d, TRamLog& log);
void ReadVyreBodyOld(TKestroMemStream& s, const RVyreHeader& h, RVyreData& d);
