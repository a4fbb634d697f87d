/*
 * Refuses stored record counts that disagree with the header's byte count or the bytes left in the
 * stream. Each public function first limits the count to its range and works out the expected
 * size; CheckBytes then makes both comparisons and returns the size to read.
 */
#include "sanger/vyre_counts.h"

#include <string>

#include "sanger/vyre_abstract.h"
#include "sanger/vyre_format.h"
#include "sanger/vyre_records.h"

namespace {

std::uint64_t CheckBytes(const TKestroMemStream& s, std::int32_t stored, std::uint64_t expected,
                         const std::string& what) {
  // The sign is tested first, since the cast would turn -1 into a huge number.
  if (stored < 0 || static_cast<std::uint64_t>(stored) != expected)
    throw EVyreFormat("the byte count of the " + what + " (" + std::to_string(stored) +
                      ") does not match their stored number (" + std::to_string(expected) + " bytes expected)");
  if (expected > s.Remaining())
    throw EVyreFormat("the file ends inside the " + what + " (" + std::to_string(expected) + " bytes needed, " +
                      std::to_string(s.Remaining()) + " left)");
  return expected;
}

}  // namespace

std::uint64_t CheckedCellBytes(const TKestroMemStream& s, std::int64_t noOfBases, std::int32_t cellBytes,
                               std::uint64_t recordBytes) {
  // INT32_MAX itself is refused, so that noOfBases + 1 still fits 32 bits.
  if (noOfBases < 1 || noOfBases >= INT32_MAX)
    throw EVyreFormat("invalid number of bases: " + std::to_string(noOfBases));
  return CheckBytes(s, cellBytes, recordBytes * static_cast<std::uint64_t>(noOfBases + 1), "cells");
}

std::uint64_t CheckedTraceBytes(const TKestroMemStream& s, std::int64_t noOfSamples, std::int32_t traceBytes) {
  if (noOfSamples < 0 || noOfSamples > kMaxSamples)
    throw EVyreFormat("invalid number of trace positions: " + std::to_string(noOfSamples));
  // Entry 0 exists only with a trace: 1 sample takes 2 records, 0 samples take none.
  const std::uint64_t expected = noOfSamples == 0 ? 0 : kSampleBytes * static_cast<std::uint64_t>(noOfSamples + 1);
  return CheckBytes(s, traceBytes, expected, "trace");
}
