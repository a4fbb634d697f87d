/*
 * Sweeps over columns with the job's lines sorted by where the walk meets them first. At takes
 * lines from FOrder as the column reaches them and drops those that no longer cover it, so FNext
 * moves only forward until Restart. The returned reference is to FActive itself, which the next
 * call of At changes.
 */
#include "assembler/column_lines.h"

#include <algorithm>
#include <numeric>

#include "assembler/asm_job_abst.h"

TColumnLines::TColumnLines(const TAsmJobAbst& job, int firstLine, int endLine, TWalk walk) : FJob(job), FWalk(walk) {
  if (endLine > firstLine) {
    FOrder.resize(static_cast<std::size_t>(endLine - firstLine));
    std::iota(FOrder.begin(), FOrder.end(), firstLine);
  }
  if (FWalk == TWalk::Ascending)
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&](int a, int b) { return job.getVyr(a)->AsmOffset < job.getVyr(b)->AsmOffset; });
  else
    std::stable_sort(FOrder.begin(), FOrder.end(),
                     [&](int a, int b) { return job.getVyr(a)->AsmEnd() > job.getVyr(b)->AsmEnd(); });
}

bool TColumnLines::Covers(int line, int col) const { return FJob.CellHasBase(col, line); }

// The line's first column in the walk's direction is at or before col.
bool TColumnLines::Reached(int line, int col) const {
  const TVyreObjEx& s = *FJob.getVyr(line);
  return FWalk == TWalk::Ascending ? s.AsmOffset <= col : s.AsmEnd() >= col;
}

void TColumnLines::Restart() {
  FNext = 0;
  FActive.clear();
}

const std::vector<int>& TColumnLines::At(int col) {
  const bool back = FWalk == TWalk::Ascending ? col < FLastCol : col > FLastCol;
  if (FStarted && back) Restart();
  FStarted = true;
  FLastCol = col;
  for (; FNext < FOrder.size() && Reached(FOrder[FNext], col); ++FNext) {
    const int line = FOrder[FNext];
    // FOrder runs by position, so each line is inserted at its place by number.
    FActive.insert(std::upper_bound(FActive.begin(), FActive.end(), line), line);
  }
  // Runs for a repeated column too, so a line shortened in between drops out.
  std::erase_if(FActive, [&](int line) { return !Covers(line, col); });
  return FActive;
}
