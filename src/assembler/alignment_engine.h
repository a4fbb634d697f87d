// The assembler's pairwise alignments over 8-bit base texts ("-" is a gap). Scores are
// 32-bit; each call reuses per-thread buffers: one direction byte per cell and rolling
// score rows.
#pragma once
#include <string>

#include "sanger/eng_records.h"

class TTextWordIndex;
struct TWholeWidthMemo;

// Local alignment, scores floored at 0; a tie goes to the diagonal, then a B character
// against a gap, then an A character against a gap; the last best cell in scan order
// (B outer, A inner) ends it. On return A and B hold the aligned segments (equal length,
// "-" for gaps) and Start/End are 1-based positions in the texts passed in.
// Without any positive cell (or with an empty input) the segments are empty,
// EndA = len(A), StartA = len(A) + 1, and likewise for B.
// Returns false only when the matrices could not be had: the error line is shown and the
// no-alignment result is set, so a caller that ignores the result sees no overlap.
// Words, when given and an index of A, finds where B's words lie in A without a pass over A;
// Memo then keeps what a pass over A's whole width found, for the next alignment of B
// against a changed A (best_cell.h).
bool LocalAlign(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
                const REngScor& Scor, const TTextWordIndex* Words = nullptr, TWholeWidthMemo* Memo = nullptr);

// The local alignment widened to an end-to-end overlap by ungapped flanks on both sides;
// Ident is the percentage of flanked columns whose letters agree (case ignored). True
// when Ident >= IdentProc and the flanked length >= MinOverlap.
bool OverlapTestEx(const std::string& A, const std::string& B, const REngScor& Scor,
                   const REngAsm& Asm, float& Ident);
bool OverlapTest(const std::string& A, const std::string& B, const REngScor& Scor,
                 const REngAsm& Asm);

// Places Q inside P (blanks of both ignored): a global alignment of Q against a free
// stretch of P, +1 / -1 / -2 per match / mismatch / gap. Q becomes its own characters with
// "^" wherever P has a character Q lacks; the result is the number of P characters before
// the first one aligned to Q, or -1 when memory ran out (Q is then left as it was).
// Words, when given and an index of P, serves as in LocalAlign.
int SubStringAlign(std::string P, std::string& Q, const TTextWordIndex* Words = nullptr);
