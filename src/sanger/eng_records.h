// Score and acceptance records shared by the library's older alignment and the
// console assembler's alignment engine; each program fills them with its own initialiser.
#pragma once
#include <cstdint>

// Scores of one alignment: GapOpen is charged for every gap position (no extension score).
struct REngScor {
  std::int32_t Match = 0;
  std::int32_t NonMatch = 0;
  std::int32_t GapOpen = 0;
};

// Overlap acceptance: seed word length, least identity (percent), least overlap (characters).
struct REngAsm {
  std::int32_t WordSize = 0;
  std::int32_t IdentProc = 0;
  std::int32_t MinOverlap = 0;
};

// Scores of the library's older local alignment (local_align.h): 10, -9, -11.
inline void InitEngScor(REngScor& scor) {
  scor.Match = 10;
  scor.NonMatch = -9;
  scor.GapOpen = -11;
}
