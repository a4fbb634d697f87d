// The contig line built column by column, and gaps moved to the end of homopolymer runs.
#include <memory>

#include "assembler/asm_job.h"
#include "assembler/column_lines.h"
#include "kestro/path_utils.h"
#include "sanger/letters.h"

namespace {

bool IsAssemblyLetter(char b) {
  switch (b & ~0x20) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K': case 'M':
    case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y':
      return true;
    default:
      return false;
  }
}

std::string NameWithoutFolderAndExt(const std::string& path) {
  std::string name = FileNameOfStoredPath(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void TAsmJob::BuildContigLine() {
  RemoveContig();
  auto contig = std::make_unique<TVyreObjEx>();
  ApplyJobColors(*contig);
  contig->IsContig = true;
  contig->AsmOffset = 0;
  const int cells = CellCount();
  const std::string name = ContigFullName();
  contig->BuildFromScratch(std::string(static_cast<std::size_t>(cells), '.'), name, NameWithoutFolderAndExt(name));
  AddLine(std::move(contig));
  ConsensFrom(0, cells - 1);
}

// The QV a cell counts with: a line without QVs gets one by the job's settings.
int TAsmJob::ConsensusQV(const TVyreObjEx& s, const RCell5& cell) const {
  if (s.QVExist()) return cell.QV;
  const char base = CellLetter(cell);
  if (AlignmentMode == alAssembly)
    return static_cast<std::uint8_t>(TrusFastaFiles ? (IsAssemblyLetter(base) ? FQVTreshold : 90) : FQVTreshold - 1);
  return base != '-' ? 90 : cell.QV;
}

// A gap inside a read says "no base here" as surely as the read's bases around it were
// called: it weighs the lower QV of the nearest bases on either side.
int TAsmJob::GapWeightAt(const TVyreObjEx& s, int pos) const {
  int left = -1, right = -1;
  for (int p = pos - 1; p >= 1 && left < 0; --p)
    if (s.getBase(p) != '-') left = ConsensusQV(s, s.Cell(p));
  for (int p = pos + 1; p <= s.NoOfBases() && right < 0; ++p)
    if (s.getBase(p) != '-') right = ConsensusQV(s, s.Cell(p));
  return GapWeight(left, right);
}

// lines: the input lines that cover column c, in line order (or a superset of them).
void TAsmJob::ConsensColumn(int c, std::span<const int> lines) {
  Consensor.Clear();
  RCell5 result{};
  TVyreObjEx& contig = *getVyr(ContigLine());
  if (RefExists() && CellGrayEx(c, 0)) {
    result.Base = '.';  // outside the reference no consensus is made
  } else {
    for (const int line : lines) {
      if (CellGrayEx(c, line)) continue;
      const TVyreObjEx& s = *getVyr(line);
      RCell5 cell = Cell(c, line);
      cell.QV = static_cast<std::uint8_t>(ConsensusQV(s, cell));
      const int weight = CellLetter(cell) == '-' ? GapWeightAt(s, Cell2VyrBasePos(c, s)) : cell.QV;
      Consensor.AddBase(cell, weight);
    }
    Consensor.Column = c;
    Consensor.Consens(result);
  }
  if (c < contig.NoOfBases())
    CellSet(c, ContigLine(), result);
  else
    contig.AppendCellAtEnd(result);
}

void TAsmJob::ConsensFrom(int FromCol, int ToCol) {
  TColumnLines cover(*this, FirstInputLine(), InputLines(), TColumnLines::TWalk::Descending);
  for (int c = ToCol; c >= FromCol; --c) ConsensColumn(c, cover.At(c));
  if (FromCol < CellCount()) RestoreEdits(FromCol);
  TVyreObjEx& contig = *getVyr(ContigLine());
  contig.DetectVectors();
  MarkReferenceMismatches(FromCol, ToCol);
  TotalMismatches = contig.Mismatches();
  if (OnAfterConsens) OnAfterConsens(*this);
  RemoveEmptyContigTail();
}

void TAsmJob::ConsensPostEdit(int Col) {
  ConsensColumn(Col, LinesFrom(FirstInputLine()));
  TVyreObjEx& contig = *getVyr(ContigLine());
  contig.DetectVectors();
  MarkReferenceMismatch(Col);
  TotalMismatches = contig.Mismatches();
  if (OnAfterConsens) OnAfterConsens(*this);
}

// One base kind besides gaps among the input lines that cover the column.
bool TAsmJob::SingleBaseColumn(int c, std::span<const int> lines) {
  Consensor.Clear();
  bool any = false;
  for (const int line : lines) {
    if (CellGrayEx(c, line)) continue;
    Consensor.AddBase(Cell(c, line));
    any = true;
  }
  if (!any) return false;
  Consensor.CountColumn();
  return Consensor.TotalDifBases() == 1;
}

// The walk only ever moves right, and a shift only shortens lines at their end, so one
// sweep of covering lines serves the whole pass.
void TAsmJob::FixHomopolymerGaps() {
  Consensor.QvThreshold = FQVTreshold;
  const int cells = CellCount();
  TColumnLines cover(*this, FirstInputLine(), InputLines(), TColumnLines::TWalk::Ascending);
  auto single = [&](int col) { return SingleBaseColumn(col, cover.At(col)); };
  std::vector<int> atStart;  // the lines covering the run's first column
  int c = 0;
  while (c < cells) {
    if (!(ColumnHasGap(c, cover.At(c)) && single(c))) {
      ++c;
      continue;
    }
    const char base = Consensor.GlobalBase();
    atStart = cover.At(c);
    int end = c;
    while (end + 1 < cells && single(end + 1) && Consensor.GlobalBase() == base) ++end;
    if (end > c) ShiftGapToRunEnd(c, end, atStart);
    if (end + 1 >= cells) break;  // the run reached the last column
    c = end + 1;                  // the column that ended the run may start the next one
  }
}

// A line whose gap stands at the run's start loses it, and a gap goes in after its base
// at column end - 1, so its run bases move one column left and the gap to column end.
// A read that stops inside the run gets no gap: there is nothing of it past the run to
// keep in step, and inserting there would write past its last base.
void TAsmJob::ShiftGapToRunEnd(int start, int end, std::span<const int> lines) {
  for (const int line : lines) {
    if (!CellHasBase(start, line) || getBase(start, line) != '-') continue;
    TVyreObjEx& s = *getVyr(line);
    s.RemoveBase(Cell2VyrBasePos(start, s));
    const int after = Cell2VyrBasePos(end - 1, s);
    if (after >= 1 && after < s.NoOfBases()) s.InsertBase('-', 1, after + 1);
    else if (after == s.NoOfBases()) s.AppendBaseAtEnd2('-', 1);
  }
}
