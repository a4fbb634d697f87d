// How well two sequences overlap end to end, by the older local alignment widened without
// gaps to both sides.
#pragma once
#include <string_view>

#include "sanger/eng_records.h"

class TRamLog;

// Percent of equal letters (case ignored; a gap against a letter differs) over the widened
// overlap, whose length goes to overlapLength; -1 (and length 0) when the alignment fails.
// Empty inputs fail the check; with checks off they give -1.
double OverlapSimilarity(std::string_view seq1, std::string_view seq2, const REngScor& scores, TRamLog* log,
                         int& overlapLength);

// The overlap reaches thresholds.IdentProc percent and thresholds.MinOverlap letters.
// A failed alignment never passes.
bool OverlapAccepted(std::string_view seq1, std::string_view seq2, const REngScor& scores, TRamLog* log,
                     const REngAsm& thresholds);
