// The search for a multiplex identifier (MID) at the clip point of a read, and how each
// program compares a MID with the read there. The viewer uses the library's overlap test
// (overlap_similarity.h); the console installs its alignment engine's overlap test at
// start-up (ProgramMidProfile), so the library never depends on the assembler and tests
// can run both forms side by side.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "sanger/eng_records.h"

// True when mid and part (the read's letters at the clip point) overlap well enough.
using TMidComparison = std::function<bool(const std::string& mid, const std::string& part, const REngScor& scores,
                                          const REngAsm& thresholds)>;

// WordSize 10, least identity 80 %, no least overlap.
inline constexpr REngAsm kMidThresholds{10, 80, 0};

struct RMidProfile {
  REngScor Scores;
  TMidComparison Compare;
};

// The library's overlap test with the older alignment's scores (InitEngScor).
RMidProfile ViewerMidProfile();
// The console's own overlap test and scores; throws std::invalid_argument without a test.
RMidProfile ConsoleMidProfile(const REngScor& scores, TMidComparison overlapTest);

extern RMidProfile ProgramMidProfile;

// Compares mid with the letters of sequence from position from (1-based) on, as many as
// mid has. Nothing to compare (an empty mid, a start outside the sequence, or fewer
// letters left than mid has) is no match.
bool MIDMatches(std::string_view sequence, std::string_view mid, int from,
                const RMidProfile& profile = ProgramMidProfile);
