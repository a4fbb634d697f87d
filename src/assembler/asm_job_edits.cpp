// The contig's mismatch count and the history of contig base edits.
#include <algorithm>

#include "assembler/asm_job_abst.h"

void TAsmJobAbst::SetMismatch(int col, TMismStat status) {
  TVyreObjEx& contig = *getVyr(ContigLine());
  const int pos = Cell2VyrBasePos(col, contig);
  const TMismStat old = contig.getMismatch(pos);
  if (old == status) return;
  // The total moves only when a position enters or leaves msMisUnsolved; a change between two
  // other states leaves it as it is.
  if (status == msMisUnsolved) ++TotalMismatches;
  else if (old == msMisUnsolved) --TotalMismatches;
  contig.setMismatch(pos, status);
  contig.ComputeColors();
}

// Edit numbers start at 1 and 0 means no edit, so the history holds one entry more than the
// counter: n = 3 gives indexes 0 to 3, and a negative n still leaves entry 0.
void TAsmJobAbst::SetEditCounter(int n) {
  FEditCounter = n;
  FEditMx.resize(static_cast<size_t>(std::max(n, 0)) + 1);
}

void TAsmJobAbst::EditBase(int col, int line, TMismStat mismatch, char newBase) {
  TVyreObjEx& s = *getVyr(line);
  const int pos = Cell2VyrBasePos(col, s);
  if (line != ContigLine()) {
    s.EditBase(pos, newBase, 0);
    return;
  }
  const char orig = s.getBase(pos);
  SetEditCounter(FEditCounter + 1);
  FEditMx[static_cast<size_t>(FEditCounter)] = {newBase, orig, mismatch};
  // Each read with a base in this column remembers the edit number. The reads outlive a rebuilt
  // contig, so RestoreEdits can find the edit again even when its column has moved.
  for (int i = FirstInputLine(); i < ContigLine(); ++i) {
    TVyreObjEx& in = *getVyr(i);
    if (CellHasBase(in, col)) in.setEditPoint(Cell2VyrBasePos(col, in), FEditCounter);
  }
  s.EditBase(pos, newBase, FEditCounter, mismatch);
}

void TAsmJobAbst::RestoreEdits(int fromCol) {
  if (FEditCounter <= 0) return;
  TVyreObjEx& contig = *getVyr(ContigLine());
  const int cells = CellCount();
  for (int col = std::max(fromCol, 0); col < cells; ++col) {
    int line = FirstInputLine();
    while (line < ContigLine() && !CellHasBase(col, line)) ++line;
    if (line >= ContigLine()) continue;
    const int b = getVyr(line)->getEditPoint(Cell2VyrBasePos(col, line));
    if (b <= 0 || b > FEditCounter) continue;
    // An edit returns only when all the bases in the column carry the same number; a column whose
    // reads now disagree keeps the base it was rebuilt with.
    bool same = true;
    for (int i = line + 1; i < ContigLine() && same; ++i)
      same = !CellHasBase(col, i) || getVyr(i)->getEditPoint(Cell2VyrBasePos(col, i)) == b;
    if (!same || !CellHasBase(contig, col)) continue;
    const REdit& e = FEditMx[static_cast<size_t>(b)];
    if (e.EdtBase == 0) continue;
    const int pos = Cell2VyrBasePos(col, contig);
    contig.setBase(pos, e.EdtBase);
    contig.setEdtOrig(pos, e.OrigBase);
    contig.setMismatch(pos, e.Mismatch);
  }
}
