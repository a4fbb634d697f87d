// The console's copy and trimmed clone of a sample.
#include "kestro/app_name.h"
#include "kestro/path_utils.h"
#include "sanger/fasta_obj.h"
#include "sanger/invariant.h"
#include "sanger/vyre_import.h"

std::unique_ptr<TFastaObj> TVyreImport::MakeSecv(const std::string& fileName, bool Clean) {
  return AsFasta(fileName, Clean);
}

std::unique_ptr<TFastaObj> TVyreImport::MakeSecv(bool Clean) { return AsFasta(FileName(), Clean); }

void TVyreImport::Assign(const TVyreImport& Source) {
  if (&Source == this) return;
  TRamLog lines;  // the two samples may share one log, which Clear empties
  lines.Assign(Source.RamLog());
  Clear();
  SetFileName(Source.FileName());
  FComment = Source.FComment;
  FReversed = Source.FReversed;
  RamLog().Assign(lines);
  FQVExist = Source.FQVExist;
  EngTrim1 = Source.EngTrim1;
  EngTrim2 = Source.EngTrim2;
  CellsMX = Source.CellsMX;
  FNoOfBases = Source.FNoOfBases;
  FBases = Source.FBases;
  FGoodBases = Source.FGoodBases;
  DirtyBases = Source.DirtyBases;
  OrigLength = Source.OrigLength;
  Chroma = Source.Chroma;
  FSamples = Source.FSamples;
}

std::unique_ptr<TVyreImport> TVyreImport::CloneAndTrimConsole() {
  int from = 0, to = 0;
  CleanFromTo(from, to);
  if (from < 1 || to > FNoOfBases || to < from)
    FailInvariant("CloneAndTrim: " + ShortName() + " has no clean bases to keep.");

  auto clone = std::make_unique<TVyreImport>(&RamLog(), FProfile);
  TVyreImport& c = *clone;
  c.SetFileName(FolderOfPath(FileName(), true) + NameWithoutExt(FileName()) + "_Trimmed.scf");
  c.FQVExist = FQVExist;
  c.FComment = FComment;
  c.FReversed = FReversed;
  c.EngTrim1 = EngTrim1;
  c.EngTrim2 = EngTrim2;

  // The clone's trace runs from the peak of its first base to the peak of its last.
  const int s1 = CellsMX[from].Ptr2Smpl;
  const int s2 = CellsMX[to].Ptr2Smpl;
  const int samples = (s1 >= 1 && s2 >= s1 && s2 <= FSamples) ? s2 - s1 + 1 : 0;
  FillTrimmedClone(c, from, to, s1, samples);
  return clone;
}
