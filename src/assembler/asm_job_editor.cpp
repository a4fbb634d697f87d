// What an editor of the contig asks of the job; the console run never gets here.
#include "assembler/asm_job.h"

void TAsmJob::DeleteBases(int Col1, int Col2, bool IsSingleViewer, int Line) {
  TVyreObjEx& s = *getVyr(Line);
  const bool onContig = Line == ContigLine() && ContigExists();
  // The columns are walked from right to left, because removing a base shifts the ones after it.
  // For columns 4 to 6 the base under 6 goes first, and the positions under 5 and 4 still hold.
  for (int col = Col2; col >= Col1; --col) {
    const int pos = Cell2VyrBasePos(col, s);
    if (pos < 1 || pos > s.NoOfBases()) continue;
    if (onContig) {
      s.ReplaceBase2Gap(pos);
      continue;
    }
    if (!s.RemoveBasePossible(pos)) break;
    const int edit = s.Cell(pos).EditPtr;
    // RestoreEdits skips a history entry whose base is 0, so the contig edit once made over this
    // base does not come back at the next rebuild.
    if (edit > 0 && static_cast<std::size_t>(edit) < FEditMx.size()) FEditMx[static_cast<std::size_t>(edit)].EdtBase = 0;
    s.RemoveBase(pos);
  }
  if (!IsSingleViewer && !onContig) ConsensFrom(Col1);
}

void TAsmJob::RemoveSample(TVyreObjEx* Sample) {
  Log.AddInfo(" ");
  Log.AddInfo("\r\n Sample " + Sample->ShortName() + " was manually removed from contig.");
  RemoveLine(Sample);
  NormalizeOffsets();
  SortLinesByOffset();
  BuildContigLine();
  RestoreEdits(0);
  // Read last, since RestoreEdits writes stored mismatch states into the contig without adjusting
  // this count.
  TotalMismatches = getVyr(ContigLine())->Mismatches();
}

bool TAsmJob::IntegrateNewSample() {
  // The contig goes first so that Count() takes in input lines alone.
  if (ContigExists()) RemoveContig();
  InitialFiles = Count();
  SmplUnAssem.Clear();
  SmplInvalid.Clear();
  SmplLeftOut.clear();
  for (int line = 0; line < Count(); ++line) getVyr(line)->ClearSampleForReasembly();
  const bool ok = StartAssembly(true);
  if (ok) RestoreEdits(0);
  return ok;
}
