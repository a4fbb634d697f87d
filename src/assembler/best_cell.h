// The end cell of a local alignment found from the scores alone, without directions; for a
// long A the columns can be split into stripes scored on several threads.
#pragma once
#include <cstdint>
#include <string>

#include "assembler/align_buffers.h"
#include "sanger/eng_records.h"

class TTextWordIndex;

struct TBestCell {
  std::int64_t Score = 0;
  int Row = 0;  // 1-based position in B
  int Col = 0;  // 1-based position in A
};

// A positive-scoring path that ends j rows down spans fewer than this many columns, for
// each gap costs more than a diagonal step can gain back; 0 when the scores give no bound.
std::int64_t ColumnSpan(const REngScor& Scor, std::int64_t j);

// The last best cell in scan order (B outer, A inner): the highest score, then the last
// row, then the last column. Without any positive cell: row len(B), column len(A).
// Throws std::bad_alloc when a stripe's rows could not be had.
template <class S>
TBestCell FindBestCell(const std::string& A, const std::string& B, const REngScor& Scor,
                       const RAlignSplit& Split);

// The same cell found by scoring only the windows around the places where B's words occur
// in A (seed_window.h). False, with Best untouched, when the best score there is not above
// what a path without such a word could reach: then only the whole matrix can tell.
template <class S>
bool FindBestCellSeeded(const std::string& A, const std::string& B, const REngScor& Scor, TBestCell& Best,
                        const TTextWordIndex* Words = nullptr);

// How many columns a path scoring Score may span when it ends j rows down: each column
// beyond j is a step across costing a gap, which the path's diagonal steps pay for.
// 0 when the scores give no bound.
std::int64_t PathColumns(const REngScor& Scor, std::int64_t j, std::int64_t Score);
