/*
 * Judges whether two texts overlap by running a local alignment, stretching it without gaps to the
 * nearer text end on both sides, and testing the identity and length of the whole.
 */
#include <algorithm>
#include <cstdint>

#include "assembler/alignment_engine.h"
#include "sanger/dna_utils.h"

bool OverlapTestEx(const std::string& A, const std::string& B, const REngScor& Scor,
                   const REngAsm& Asm, float& Ident) {
  Ident = 0;
  std::string aa = A, ab = B;
  int startA = 0, startB = 0, endA = 0, endB = 0;
  if (!LocalAlign(aa, ab, startA, startB, endA, endB, Scor)) return false;
  std::string ea, eb;
  if (startA > 1 && startB > 1) {
    // Starts are 1-based: with startA 5 and startB 3, k is 2, so letters 3-4 of A pair with
    // letters 1-2 of B.
    const int k = std::min(startA, startB) - 1;
    ea = A.substr(startA - 1 - k, k);
    eb = B.substr(startB - 1 - k, k);
  }
  ea += aa;
  eb += ab;
  const int tailA = static_cast<int>(A.size()) - endA, tailB = static_cast<int>(B.size()) - endB;
  if (tailA > 0 && tailB > 0) {
    const int k = std::min(tailA, tailB);
    ea += A.substr(endA, k);
    eb += B.substr(endB, k);
  }
  const std::int64_t L = static_cast<std::int64_t>(ea.size());
  if (L == 0) return false;
  std::int64_t marks = 0;
  for (std::int64_t p = 0; p < L; ++p) marks += !SameBase(ea[p], eb[p]);
  // Three mismatched columns in 60 give 95.
  Ident = static_cast<float>((L - marks) * 100) / static_cast<float>(L);
  return Ident >= static_cast<float>(Asm.IdentProc) && L >= Asm.MinOverlap;
}

bool OverlapTest(const std::string& A, const std::string& B, const REngScor& Scor,
                 const REngAsm& Asm) {
  float ident = 0;
  return OverlapTestEx(A, B, Scor, Asm, ident);
}
