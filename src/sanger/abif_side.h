// The plain data an ABIF file yields: four channels and two sets of base calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One trace channel ("DATA" 9..12).
struct TAbiTrace {
  char Name = '?';             // base letter, from the base-order tag
  std::uint32_t NumberOf = 0;  // points stored in the file
  std::uint64_t Offset = 0;    // file position of the points
  std::vector<std::uint16_t> Points;
};

// One set of base calls: letters ("PBAS"), peak positions ("PLOC"), QVs ("PCON").
struct TSide {
  std::uint32_t NrOfBases = 0;
  std::uint32_t NrOfPtrs = 0;
  std::uint64_t BaseArrayOfset = 0;         // file position of the letters
  std::vector<std::uint16_t> Ptr2Smpl;      // [0] is 0; positions of bases 1..NrOfPtrs
  std::string BaseArray;                    // letter of base i at index i - 1
  std::uint32_t QvCount = 0;
  std::uint64_t QvOffset = 0;               // file position of the QVs
  std::vector<std::uint16_t> QvMX;          // QV of base i at index i - 1
  std::uint64_t PtrsMXOffset = 0;           // file position of the peak positions
};
