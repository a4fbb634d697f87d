// One base cell and one trace position: fixed binary layouts that the own sample file
// stores raw (little-endian). Arrays of both count from 1; element 0 is never filled.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum TMismStat : std::uint8_t { msNormal = 0, msMisUnsolved = 1, msMisSolved = 2 };
enum TCtgMutation : std::uint8_t { mtNone = 0, mtDifference = 1, mtIndel = 2 };

// Per-letter scores 0..100.
struct RBaseProb {
  std::uint8_t A = 0, C = 0, G = 0, T = 0;
};

struct RCell5 {
  std::uint16_t Base = 0;  // the letter; element 0 / a grown cell holds 0
  std::uint8_t QV = 0;     // 0..100
  TMismStat MismStatus = msNormal;
  bool Trimmed = false;  // outside the good-quality range
  std::uint8_t Unused5 = 0;
  std::uint16_t EdtOrig = 0;  // letter before the first manual edit; 0 = never edited
  std::int32_t EditPtr = 0;   // contig edit that last changed the cell; 0 = none
  bool Bookmark = false;
  bool Vector = false;  // inside a detected vector
  std::uint16_t Unused14 = 0;
  std::uint32_t ColorB = 0;  // display background colour
  std::uint32_t ColorT = 0;  // display text colour
  std::int32_t Ptr2Smpl = 0;  // trace position of the base's peak; 0 = none
  std::uint16_t SnpOrig = 0;  // called letter before a double-peak replacement; 0 = none
  TCtgMutation CtgMutation = mtNone;
  RBaseProb CellProb;
  std::uint8_t SnpAreaRatio = 0;
  std::uint8_t SnpOverlap = 0;
  std::uint8_t Unused37[3] = {0, 0, 0};
};

struct RSample {
  std::uint16_t HeightA = 0, HeightC = 0, HeightG = 0, HeightT = 0;
  std::int32_t Ptr2Base = 0;  // base whose peak lies here; 0 = none
};

static_assert(sizeof(RCell5) == 40 && offsetof(RCell5, EdtOrig) == 6 && offsetof(RCell5, EditPtr) == 8 &&
              offsetof(RCell5, ColorB) == 16 && offsetof(RCell5, Ptr2Smpl) == 24 &&
              offsetof(RCell5, SnpOrig) == 28 && offsetof(RCell5, CellProb) == 31 &&
              offsetof(RCell5, SnpOverlap) == 36);
static_assert(sizeof(RSample) == 12 && offsetof(RSample, Ptr2Base) == 8);

using ACells = std::vector<RCell5>;
using XTrace = std::vector<std::uint16_t>;

// One channel copied out of a trace, indexed like the trace.
struct RTrace {
  XTrace Height;
  char Color = 0;  // A, C, G or T
};

inline char CellLetter(const RCell5& c) { return static_cast<char>(c.Base); }
inline std::uint16_t LetterCode(char c) { return static_cast<unsigned char>(c); }

// The empty cell: Base "?", everything else cleared except the contig mutation mark.
inline void ResetCell(RCell5& c) {
  const TCtgMutation keep = c.CtgMutation;
  c = RCell5{};
  c.Base = '?';
  c.CtgMutation = keep;
}
