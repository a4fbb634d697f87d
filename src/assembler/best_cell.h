// The end cell of a local alignment found from the scores alone, without directions; for a
// long A the columns can be split into stripes scored on several threads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

// What the last whole-width pass of a read against a text indexed in pieces
// (TTextWordIndex) found: the next pass against the changed text scores only the columns a
// change can reach, for every other cell scores as it did then.
struct TWholeWidthMemo {
  std::string B;               // the read
  REngScor Scor{};
  TBestCell Best;              // the last best cell then (positive; else no memo)
  int Piece = -1, Offset = 0;  // the piece holding its column, and the column's place in it
  std::vector<int> Order;      // the pieces' ids in text order then
};

// FindBestCell, taken from Memo where it holds a pass of the same read and scores and
// Words indexes A: only the columns whose cells a path through a changed piece (or over a
// new junction of pieces) can reach are scored, and their best is set against the earlier
// best cell, which lies elsewhere and so scores as it did; the whole width otherwise.
// Memo then holds this pass.
template <class S>
TBestCell FindBestCellRemembered(const std::string& A, const std::string& B, const REngScor& Scor,
                                 const RAlignSplit& Split, const TTextWordIndex* Words, TWholeWidthMemo* Memo);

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
