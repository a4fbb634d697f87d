// A four-channel trace for a simulated read: one peak per called base in its channel,
// lower and broader with falling quality, over a little cross-talk from the others.
#pragma once
#include <cstdint>

#include "readsim/sim_reads.h"
#include "sanger/scf_obj.h"

inline constexpr int kSimPeakSpacing = 12;  // trace samples per base, on average

// Fills the traces, bases, peak positions and probabilities (the called base's
// probability is its QV) of an SCF version 3.00 object.
void FillSimScf(TScfObj& scf, const RSimRead& read, std::uint64_t seed);
