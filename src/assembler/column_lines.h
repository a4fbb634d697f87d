// The lines of a job that cover a column, for a walk over the columns that visits only
// those lines instead of every line of the job. A line covers the columns from its
// AsmOffset to its AsmEnd; outside them it has no cell, and a scan that skips cells
// without a base skips it there anyway.
#pragma once
#include <cstddef>
#include <vector>

class TAsmJobAbst;

class TColumnLines {
public:
  enum class TWalk { Ascending, Descending };
  // Lines [firstLine, endLine) of the job. Ascending: the lines may lose columns at their
  // end between calls (a base removed, no AsmOffset moved). Descending: the lines must not
  // change during the walk.
  TColumnLines(const TAsmJobAbst& job, int firstLine, int endLine, TWalk walk);
  // The lines that cover col, in line order. Columns asked in the walk's direction (or
  // the same column again) cost only the lines entering and leaving; a step back starts
  // the sweep afresh.
  const std::vector<int>& At(int col);

private:
  const TAsmJobAbst& FJob;
  TWalk FWalk;
  std::vector<int> FOrder;   // by AsmOffset (ascending) or by AsmEnd from the last (descending)
  std::size_t FNext = 0;     // the first line of FOrder not yet taken in
  std::vector<int> FActive;  // taken-in lines that still cover the last column, line order
  int FLastCol = 0;
  bool FStarted = false;

  bool Covers(int line, int col) const;
  bool Reached(int line, int col) const;
  void Restart();
};
