// The library's older pairwise alignment: a local alignment with one score for every gap
// position over two full matrices, and the overlap similarity built on it.
#pragma once
#include <cstdint>
#include <string>

#include "sanger/eng_records.h"

class TRamLog;

// Where a local alignment lies in its two inputs (1-based, inclusive) and its score.
struct RLocalAlignSpan {
  int Start1 = 0;
  int End1 = 0;
  int Start2 = 0;
  int End2 = 0;
  std::int32_t Score = 0;
};

inline constexpr const char* kMemoryHelpAddress =
    "https://www.tolvo.example/help/knowledge%20base/RAM/how%20much%20RAM.html";

// What a program may set: the most memory one alignment may take, and the help page
// named when an alignment needs more.
struct RLocalAlignSettings {
  std::uint64_t MaxMatrixBytes = std::uint64_t{4} << 30;
  std::string HelpAddress = kMemoryHelpAddress;
};
extern RLocalAlignSettings LocalAlignSettings;

// Bytes both matrices need: a 4-byte score and a 1-byte direction per cell over
// (len1 + 1) x (len2 + 1) cells; saturates instead of wrapping.
std::uint64_t LocalAlignBytes(std::uint64_t len1, std::uint64_t len2);

// Aligns seq1 with seq2 (letters compared exactly, case counting). On success both
// become the aligned texts, of equal length with "-" for gaps, and span tells where they
// came from. Empty or blank-holding inputs fail the check; with checks off, and when the
// matrices would not fit in memory (an error line to log, which may be null), the
// result is false and the inputs stay as they were.
bool LocalAlign(std::string& seq1, std::string& seq2, const REngScor& scores, RLocalAlignSpan& span,
                TRamLog* log = nullptr);
