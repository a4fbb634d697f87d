// A seeded random source whose numbers are the same with every compiler and library:
// the engine is fully specified by the standard, and the distributions are our own.
#pragma once
#include <cstdint>
#include <random>

class TSimRandom {
public:
  explicit TSimRandom(std::uint64_t seed) : FEngine(seed) {}

  double Uniform();                    // [0, 1)
  double Uniform(double lo, double hi);  // [lo, hi)
  int Below(int n);                    // 0 .. n-1; n >= 1
  int Between(int lo, int hi);         // lo .. hi inclusive
  double Normal();                     // mean 0, deviation 1 (Box-Muller)

private:
  std::mt19937_64 FEngine;
};
