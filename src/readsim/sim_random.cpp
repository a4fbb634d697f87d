/*
 * Turns the engine's 64-bit output into real, integer and normal numbers, with each distribution
 * built on Uniform().
 */
#include "readsim/sim_random.h"

#include <cmath>
#include <numbers>

double TSimRandom::Uniform() {
  // Keeps the top 53 bits, as many as a double holds exactly, so the result can't round up to 1.
  return static_cast<double>(FEngine() >> 11) * 0x1.0p-53;
}

double TSimRandom::Uniform(double lo, double hi) {
  return lo + (hi - lo) * Uniform();
}

int TSimRandom::Below(int n) {
  return static_cast<int>(Uniform() * n);
}

int TSimRandom::Between(int lo, int hi) {
  return lo + Below(hi - lo + 1);
}

double TSimRandom::Normal() {
  const double u1 = 1.0 - Uniform();  // (0, 1]: log stays finite
  const double u2 = Uniform();
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}
