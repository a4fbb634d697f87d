// Simulated capillary reads of a known reference: both strands, a poor start, errors and
// falling QVs toward the end, and some failed reads of noise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RSimParams {
  int Reads = 96;
  int MinLen = 500;          // called bases per read
  int MaxLen = 1000;
  double FailedFraction = 0.05;
  double ErrorScale = 1.0;   // 0 gives error-free reads (QVs still fall toward the ends)
  std::uint64_t Seed = 1;
};

struct RSimBase {
  char Base;
  std::uint8_t QV;
};

struct RSimRead {
  std::string Name;
  bool Reverse = false;
  bool Failed = false;
  std::int64_t Start = 0;   // 0-based first reference position the read spans
  std::int64_t End = 0;     // one past the last
  int Errors = 0;           // substitutions, insertions and deletions made
  std::vector<RSimBase> Called;

  std::string Bases() const;
};

// Probability that the called base at position i (0-based) of a read of length len is
// wrong: high over the first few dozen bases, low in the middle, rising toward the end.
double SimErrorProbability(int i, int len);

// The reads, in order; a reference shorter than MaxLen + 50 bases throws
// std::invalid_argument, as do lengths outside 1 .. MaxLen.
std::vector<RSimRead> SimulateReads(const std::string& reference, const RSimParams& params);

std::string ReverseComplement(const std::string& dna);
