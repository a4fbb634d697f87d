// Checks of the stored record counts against the byte counts of the header and the bytes
// left in the stream, made before anything is allocated.
#pragma once
#include <cstdint>

#include "kestro/mem_stream.h"

// The byte count of the cells 0..noOfBases: throws EVyreFormat for fewer than one base, a
// byte count other than recordBytes x (noOfBases + 1), or one that runs past the end.
std::uint64_t CheckedCellBytes(const TKestroMemStream& s, std::int64_t noOfBases, std::int32_t cellBytes,
                               std::uint64_t recordBytes);
// The byte count of the trace 0..noOfSamples (0 without a trace), checked the same way.
std::uint64_t CheckedTraceBytes(const TKestroMemStream& s, std::int64_t noOfSamples, std::int32_t traceBytes);
