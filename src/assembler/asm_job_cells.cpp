// The job read as a matrix: cells by column and line, whole columns, line order.
#include <algorithm>
#include <numeric>

#include "assembler/asm_job_abst.h"
#include "assembler/column_lines.h"
#include "sanger/letters.h"

// Tells only whether the column falls within the sample's span, both ends included. A gap or a
// gray base inside that span still counts as a base here; callers that must skip gray cells use
// CellGrayEx or CellIsNotBlank.
bool TAsmJobAbst::CellHasBase(const TVyreObj& sample, int col) {
  return col >= sample.AsmOffset && col <= sample.AsmEnd();
}

RCell5 TAsmJobAbst::Cell(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  // Positions in a sample start at 1 while columns start at 0: with AsmOffset 5, column 5 is
  // position 1 and column 7 is position 3. A column outside the sample yields a reset cell.
  if (CellHasBase(s, col)) return s.Cell(Cell2VyrBasePos(col, s));
  RCell5 c;
  ResetCell(c);
  return c;
}

// Unlike Cell, there is no span check: the caller must pass a column the line covers, since the
// column just before AsmOffset would become position 0.
void TAsmJobAbst::CellSet(int col, int line, const RCell5& cell) {
  TVyreObjEx& s = *getVyr(line);
  s.CellSet(Cell2VyrBasePos(col, s), cell);
}

void TAsmJobAbst::CellSetP(int col, int line, const RCell5& cell) {
  TVyreObjEx& s = *getVyr(line);
  s.CellSetP(Cell2VyrBasePos(col, s), cell);
}

char TAsmJobAbst::getBase(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  // The '\0' for an uncovered column differs from '-', so the ColumnHasGap overloads can compare
  // without checking coverage first.
  return CellHasBase(s, col) ? s.getBase(Cell2VyrBasePos(col, s)) : '\0';
}

void TAsmJobAbst::setBase(int col, int line, char base) {
  TVyreObjEx& s = *getVyr(line);
  s.setBase(Cell2VyrBasePos(col, s), base);
}

char TAsmJobAbst::getSnpOrig(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  return s.getSnpOrig(Cell2VyrBasePos(col, s));
}

void TAsmJobAbst::setSnpOrig(int col, int line, char base) {
  TVyreObjEx& s = *getVyr(line);
  s.setSnpOrig(Cell2VyrBasePos(col, s), base);
}

TMismStat TAsmJobAbst::getCellMism(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  return s.getMismatch(Cell2VyrBasePos(col, s));
}

void TAsmJobAbst::setCellMism(int col, int line, TMismStat status) {
  TVyreObjEx& s = *getVyr(line);
  s.setMismatch(Cell2VyrBasePos(col, s), status);
}

int TAsmJobAbst::CellQV(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  return s.getQV(Cell2VyrBasePos(col, s));
}

bool TAsmJobAbst::CellGray(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  return s.getBaseGr(Cell2VyrBasePos(col, s));
}

// Coverage is tested first, so CellGray is asked only about positions inside the sample. This is
// the exact opposite of CellIsNotBlank.
bool TAsmJobAbst::CellGrayEx(int col, int line) const { return !CellHasBase(col, line) || CellGray(col, line); }

bool TAsmJobAbst::CellIsNotBlank(int col, int line) const { return CellHasBase(col, line) && !CellGray(col, line); }

bool TAsmJobAbst::CellIsMutant(int col, int line) const {
  const TVyreObjEx& s = *getVyr(line);
  return CellHasBase(s, col) && s.CellIsMutant(Cell2VyrBasePos(col, s));
}

int TAsmJobAbst::CellCount() const {
  if (Count() == 0) return 0;
  // The contig counts too while it is in the list; BuildContigLine removes it first, so the new
  // width comes from the input lines alone. A highest AsmEnd of 99 gives 100 columns.
  int last = getVyr(0)->AsmEnd();
  for (int i = 1; i < Count(); ++i) last = std::max(last, getVyr(i)->AsmEnd());
  return last + 1;
}

bool TAsmJobAbst::ColumnIsEmpty(int col) const {
  for (int i = 0; i < ContigLine(); ++i)
    if (CellHasBase(col, i)) return false;
  return true;
}

// The reference is not asked for QVs, and a column that no read covers returns true.
bool TAsmJobAbst::ColumnHasQv(int col) const {
  for (int i = FirstInputLine(); i < InputLines(); ++i)
    if (CellHasBase(col, i) && !getVyr(i)->QVExist()) return false;
  return true;
}

bool TAsmJobAbst::ColumnHasGap(int col) const {
  for (int i = FirstInputLine(); i < InputLines(); ++i)
    if (getBase(col, i) == '-') return true;
  return false;
}

bool TAsmJobAbst::ColumnHasGap(int col, std::span<const int> lines) const {
  for (const int i : lines)
    if (getBase(col, i) == '-') return true;
  return false;
}

// The reference takes part here, and uncovered cells count as gray, so a column outside every
// input line is gray.
bool TAsmJobAbst::ColumnIsGray(int col) const {
  for (int i = 0; i < InputLines(); ++i)
    if (!CellGrayEx(col, i)) return false;
  return true;
}

bool TAsmJobAbst::AllLinesHaveQV() const {
  for (int i = FirstInputLine(); i < InputLines(); ++i)
    if (!getVyr(i)->QVExist()) return false;
  return true;
}

// Ascending offsets, equal offsets in their former order: the order the exchange sort
// (swap the first neighbours out of order, start again) leaves, for it only ever swaps
// two neighbours whose offsets differ. The reference and the contig stay where they are.
void TAsmJobAbst::SortLinesByOffset() {
  const int first = FirstInputLine(), end = InputLines();
  if (end - first < 2) return;
  std::stable_sort(FLines.begin() + first, FLines.begin() + end,
                   [](const auto& a, const auto& b) { return a->AsmOffset < b->AsmOffset; });
}

// Iterative, so a long chain of neighbours cannot exhaust the stack.
void TAsmJobAbst::MarkComponent(TVyreObj& sample) {
  std::vector<TVyreObj*> todo{&sample};
  while (!todo.empty()) {
    TVyreObj* s = todo.back();
    todo.pop_back();
    // Neighbour links run both ways, so a sample can be pushed several times; this flag is what
    // ends the walk. SetAsideOtherGroups later keeps only the lines marked 'A'.
    if (s->VeciniDepleated) continue;
    s->ContigClass = 'A';
    s->VeciniDepleated = true;
    for (TVyreObj* v : s->VeciniList) todo.push_back(v);
  }
}

void TAsmJobAbst::MarkReferenceMismatches(int firstCol, int lastCol) {
  if (!RefExists()) return;
  // The walk direction must match the loop below, which asks for columns in rising order.
  TColumnLines cover(*this, 1, InputLines(), TColumnLines::TWalk::Ascending);
  for (int c = firstCol; c <= lastCol; ++c) MarkReferenceMismatch(c, cover.At(c));
}

std::vector<int> TAsmJobAbst::LinesFrom(int first) const {
  // A first beyond the input lines gives an empty list; without the clamp, the negative count
  // would turn into a huge size.
  std::vector<int> lines(static_cast<std::size_t>(std::max(0, InputLines() - first)));
  std::iota(lines.begin(), lines.end(), first);
  return lines;
}

// Passes every read, covering or not; the overload skips blank cells, so the result is the same as
// with the exact list.
void TAsmJobAbst::MarkReferenceMismatch(int col) { MarkReferenceMismatch(col, LinesFrom(1)); }

// lines: the reads that cover the column, in line order (or a superset of them).
void TAsmJobAbst::MarkReferenceMismatch(int col, std::span<const int> lines) {
  // Where the reference is absent or gray, its mismatch status is left as it was.
  if (!CellIsNotBlank(col, 0)) return;
  const char ref = UpCaseAscii(getBase(col, 0));
  bool differs = false;
  for (const int i : lines) {
    if (!CellIsNotBlank(col, i)) continue;
    const char b = getBase(col, i);
    // Case is ignored and gaps do not count: against reference 'a', reads 'A' and '-' agree, while
    // 'G' or 'N' differs. The break keeps a later matching read from overwriting the result.
    differs = b != '-' && UpCaseAscii(b) != ref;
    if (differs) break;
  }
  // The normal status is written as well, so a mark left from before an edit is cleared.
  setCellMism(col, 0, differs ? msMisUnsolved : msNormal);
}
