// StartAssembly: from loaded lines to the contig line.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "assembler/align_buffers.h"
#include "assembler/alignment_engine.h"
#include "assembler/asm_dna.h"
#include "assembler/asm_job.h"
#include "assembler/console_sounds.h"
#include "assembler/neighbour_pairs.h"
#include "assembler/precontig.h"
#include "assembler/precontig_growth.h"
#include "kestro/ascii_case.h"
#include "kestro/message_boxes.h"
#include "kestro/number_text.h"
#include "kestro/parallel_for.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = UpCaseAscii(c);
  return s;
}

// Why a sample without neighbours is left out: a read that screening found of extremely
// poor quality says so.
std::string NoNeighbourReason(const TVyreObjEx& s) {
  const double good = s.GoodBasesPercent();
  if (good < 25)
    return "failed screening (only " + FloatToDotStr(1, good) + "% good bases after end trimming), no neighbour";
  return "no neighbour (it overlaps no other read)";
}

}  // namespace

TAsmJob::TAsmJob() { TrusFastaFiles = false; }

TAsmJob::~TAsmJob() = default;

int TAsmJob::PairThreads() const { return Threads > 0 ? Threads : AssemblyThreads(); }

// The user stopped the run: no contig, the lines stay as they are.
bool TAsmJob::Abort() {
  LastFailure = TAsmFailure::Aborted;
  Log.AddWarn(" Task aborted by the user.");
  if (OnAbort) OnAbort(*this);
  BeepAbort();
  ShowInfoTitled("Task aborted", "");
  return false;
}

// Every pair of input lines is tested; the edges are added in (i, j) order, so each
// neighbour list is the same as one thread testing the pairs in turn would make.
bool TAsmJob::BuildNeighbourGraph() {
  const int n = InputLines();
  std::vector<std::string> fwd(static_cast<std::size_t>(n)), rev(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    fwd[static_cast<std::size_t>(i)] = Upper(getVyr(i)->GoodBases());
    rev[static_cast<std::size_t>(i)] = Upper(getVyr(i)->GoodBasesRC());
  }
  const REngScor scor = EngScor;
  const REngAsm engAsm = EngAsm;
  const RNeighbourPairs pairs = FindNeighbourPairs(
      fwd, rev, EngAsm.WordSize,
      [scor, engAsm](const std::string& a, const std::string& b) { return OverlapTest(a, b, scor, engAsm); },
      PairThreads(), AbortFlag);
  if (pairs.Aborted) return false;
  for (int i = 0; i + 1 < n; ++i) {
    for (int j : pairs.Later[static_cast<std::size_t>(i)]) {
      getVyr(i)->vAddVecin(getVyr(j));
      getVyr(j)->vAddVecin(getVyr(i));
    }
    if (OnAsmblProgress)
      for (int j = i + 1; j < n; ++j)
        OnAsmblProgress("Current task: Finding neighbours. Progress: " + std::to_string(i) + "-" + std::to_string(j) +
                        " of " + std::to_string(n - 1));
  }
  return !AbortRequested();
}

void TAsmJob::RemoveLinesWithoutNeighbours() {
  for (int line = Count() - 1; line >= 0; --line) {
    TVyreObjEx& s = *getVyr(line);
    if (!s.VeciniList.empty()) continue;
    if (s.IsReference) {
      Log.AddWarn("    No sample can be assembled to reference.");
    } else {
      SmplUnAssem.Add(s.FileName());
      LeaveOut(s, NoNeighbourReason(s));
      Log.AddWarn("    Sample '" + s.ScreenName() + "' cannot be assembled because it has no neighbors.");
      Log.AddHint("      You may want to relax the Assembler/Trimming settings and retry.");
    }
    RemoveLine(line);
  }
}

bool TAsmJob::EnoughLines() const {
  return RefExists() ? InputLines() >= 2 : InputLinesNoRef() >= 2;
}

void TAsmJob::LogTooFewLines() {
  for (const char* line : {"  Current job has been abandoned.", "  The program rejected most samples because of their quality.",
                           "  Please press the 'Optimize for low quality samples' button and try again.", " ",
                           "    ===============================", "              TASK ABORTED         ",
                           "    ==============================="})
    Log.AddError(line);
}

TVyreObjEx* TAsmJob::ChooseSeed(bool ForcePrecontig) const {
  if (RefExists() || ForcePrecontig) return getVyr(0);
  TVyreObjEx* seed = getVyr(0);
  for (int line = 1; line < InputLines(); ++line)
    if (getVyr(line)->VeciniList.size() > seed->VeciniList.size()) seed = getVyr(line);
  return seed;
}

void TAsmJob::LogNeighbours(TVyreObjEx& seed) {
  seed.ContigClass = 'A';
  Log.AddVerb(" ");
  Log.AddVerb(" ");
  Log.AddVerb(" Precontig: " + seed.ShortName());
  MarkComponent(seed);
  Log.AddVerb(" ");
  for (int line = 0; line < Count(); ++line)
    Log.AddVerb(" Neighbors for '" + getVyr(line)->ScreenName() + "'  ->  " + getVyr(line)->vGetAllNeighbors());
  Log.AddVerb(" ");
}

// Lines outside the seed's group are set aside; false when too few lines are left.
bool TAsmJob::SetAsideOtherGroups() {
  for (int line = Count() - 1; line >= 0; --line) {
    TVyreObjEx& s = *getVyr(line);
    if (s.ContigClass == 'A') continue;
    Log.AddWarn("    Sample '" + s.ScreenName() +
                "' is left out: it belongs to a different contig, beyond a coverage gap.");
    LeaveOut(s, "beyond a coverage gap (it belongs to a different contig)");
    SetAsideSecondContig(s);
    if (InputLines() <= 1) {
      Log.AddInfo(" Insufficient samples left after splitting the files.");
      return false;
    }
    RemoveLine(line);
  }
  return true;
}

// Each read is aligned against the whole pre-contig; that alignment's score pass is split
// over the job's threads, which gives the same cells as one thread.
// The walk reaches a read through any neighbour, merged or not, so it may try a read before
// the pre-contig has grown to it; such a read is tried again once it has (RetryLeftOut).
void TAsmJob::Grow(TPrecObj& prec, TVyreObjEx& seed) {
  struct SplitScope {
    RAlignSplit saved = ThreadAlignSplit();
    explicit SplitScope(int threads) { ThreadAlignSplit().Threads = threads; }
    ~SplitScope() { ThreadAlignSplit() = saved; }
  } split(PairThreads());
  std::vector<std::vector<TVyreObj*>> neighbours;
  for (int line = 0; line < InputLines(); ++line) neighbours.push_back(getVyr(line)->VeciniList);
  // A sample reached again while the pre-contig is as it was at its last try gives the
  // same answer (a rejected sample is left untouched), so that answer is kept: the
  // pre-contig changes only when a sample is merged.
  struct RTried {
    long Merges = -1;  // merges before the try
    int Strand = 0;
  };
  std::unordered_map<const TVyreObj*, RTried> tried;
  long merges = 0;
  const auto merge = [&](TVyreObj& sample) {
    RTried& last = tried[&sample];
    if (last.Merges != merges) last = {merges, prec.Strand(sample.GoodBases(), EngAsm.WordSize)};
    else if (last.Strand != 0) last.Strand = 2;  // rejected on both strands against this pre-contig
    if (last.Strand == 0) return false;
    if (OnAsmblProgress) OnAsmblProgress("Current task: Overlapping sequences. Progress: " + sample.ScreenName());
    if (last.Strand == 2) return false;
    if (!prec.AddVyre(sample, last.Strand == -1) && !prec.AddVyre(sample, last.Strand != -1)) return false;
    ++merges;
    return true;
  };
  GrowFromSeed(seed, [&](TVyreObj& sample) { merge(sample); });
  RetryLeftOut(neighbours, merge);
}

// Every sample left out is tried again, in line order, while the pre-contig keeps growing;
// from each one merged, the walk goes on through its neighbours, this time only through
// those that merge.
void TAsmJob::RetryLeftOut(const std::vector<std::vector<TVyreObj*>>& neighbours,
                           const std::function<bool(TVyreObj&)>& merge) {
  std::unordered_map<const TVyreObj*, int> lineOf;
  for (int line = 0; line < InputLines(); ++line) lineOf[getVyr(line)] = line;
  for (bool grew = true; grew;) {
    grew = false;
    for (int line = 0; line < InputLines(); ++line) {
      if (getVyr(line)->Assembled || !merge(*getVyr(line))) continue;
      grew = true;
      std::vector<int> stack{line};
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const std::vector<TVyreObj*>& next = neighbours[static_cast<std::size_t>(at)];
        for (TVyreObj* n : next)
          if (!n->Assembled && merge(*n)) stack.push_back(lineOf.at(n));
      }
    }
  }
}

void TAsmJob::RemoveUnplacedSamples() {
  bool any = false;
  for (int line = 0; line < Count() && !any; ++line) any = !getVyr(line)->Assembled;
  if (!any) return;
  Log.AddWarn(" The following sample(s) cannot be assembled:");
  for (int line = Count() - 1; line >= 0; --line) {
    TVyreObjEx& s = *getVyr(line);
    if (s.Assembled) continue;
    SmplUnAssem.Add(s.FileName());
    LeaveOut(s, "not merged (its overlap did not align with the growing contig)");
    Log.AddWarn("   * " + s.ShortName());
    RemoveLine(line);
  }
  Log.AddHint(" Hint: Try to relax the assembly parameters in 'Assembly settings' tab and try again.");
  Log.AddHint(" Hint: These samples may form a new contig. Try to assemble them separately.");
}

// Each line is placed against the finished pre-contig on its own; the lines are placed on
// all cores and their results taken in line order, so the first failure stops the run
// as it would on one thread.
bool TAsmJob::PlaceLines(TPrecObj& prec) {
  const int n = InputLines();
  std::vector<char> placed(static_cast<std::size_t>(n), 0);
  prec.IndexWords();
  ParallelFor(static_cast<std::size_t>(n), PairThreads(), [&](std::size_t i) {
    if (!AbortRequested()) placed[i] = prec.FindOffset(*getVyr(static_cast<int>(i))) ? 1 : 0;
  });
  for (int i = 0; i < n; ++i) {
    if (OnAsmblProgress)
      OnAsmblProgress("Current task: Alignment. Progress: " + std::to_string(i) + " of " + std::to_string(n - 1));
    if (AbortRequested()) return Abort();
    if (!placed[static_cast<std::size_t>(i)]) {
      LastFailure = TAsmFailure::PlacementFailed;
      Log.AddError(" Sample '" + getVyr(i)->ScreenName() +
                   "' could not be placed in the contig: there was not enough memory for its alignment.");
      return false;
    }
  }
  return true;
}

void TAsmJob::NormalizeInputOffsets() {
  int m = 0;
  for (int line = 0; line < InputLines(); ++line) m = std::min(m, getVyr(line)->AsmOffset);
  for (int line = 0; line < InputLines(); ++line) getVyr(line)->AsmOffset -= m;
}

void TAsmJob::PrepareLinesForContig() {
  for (int line = 0; line < InputLines(); ++line) getVyr(line)->DetectVectors();
  if (AlignmentMode == alMutSame2 || AlignmentMode == alMutDiff5) {
    for (int line = 0; line < InputLines(); ++line) {
      TVyreObjEx& s = *getVyr(line);
      if (!s.HasChroma()) continue;
      if (!s.RecallNPeaks()) s.RecallNBases();
      s.DetectDoublePeaks();
    }
  }
  if (AlignmentMode == alMutSame1 || AlignmentMode == alMutHaplo3 || AlignmentMode == alMutDiff4) {
    for (int line = 0; line < InputLines(); ++line) {
      TVyreObjEx& s = *getVyr(line);
      if (s.QVExist()) continue;
      for (int b = 1; b <= s.NoOfBases(); ++b)
        if (s.getBase(b) != '-') s.setQV(b, 75);
    }
  }
}

bool TAsmJob::StartAssembly(bool ForcePrecontig) {
  InvalidSmples = 0;
  LastFailure = TAsmFailure::None;
  FContigSaved = false;
  if (!BuildNeighbourGraph()) return Abort();
  RemoveLinesWithoutNeighbours();
  if (!EnoughLines()) {
    LastFailure = TAsmFailure::TooFewLines;
    LogTooFewLines();
    return false;
  }
  TPrecObj prec;
  prec.Scores = EngScor;
  prec.AsmblParam = EngAsm;
  prec.QvThreshold = FQVTreshold;
  TVyreObjEx* seed = ChooseSeed(ForcePrecontig);
  LogNeighbours(*seed);
  if (!SetAsideOtherGroups()) {
    LastFailure = TAsmFailure::TooFewLines;
    return false;
  }
  if (DirectionChrPos > 0 && seed->GetDirection(DirectionChrPos) == 'R' && !seed->Reversed()) seed->Reverse();
  prec.Define(*seed);
  Grow(prec, *seed);
  RemoveUnplacedSamples();
  if (InputLines() < 2) {
    LastFailure = TAsmFailure::TooFewLines;
    return false;
  }
  if (!PlaceLines(prec)) return false;
  NormalizeInputOffsets();
  SortLinesByOffset();
  PrepareLinesForContig();
  if (FixHomopolymers) FixHomopolymerGaps();
  Consensor.Mode = AlignmentMode;
  Consensor.QvThreshold = FQVTreshold;
  BuildContigLine();
  ReportAndSave();
  return true;
}

void TAsmJob::LogJobParameters() {
  auto n = [](int v) { return std::to_string(v); };
  for (const std::string& line :
       {std::string(" "), std::string(" JOB PARAMETERS:"), std::string("  Assembler engine settings "),
        "    * Word size: " + n(EngAsm.WordSize), "    * Identity percent: " + n(EngAsm.IdentProc),
        "    * Minimum overlap: " + n(EngAsm.MinOverlap), "    * QV threshold: " + n(FQVTreshold),
        std::string("  Trimming engine settings"), "    * Trim percent: " + n(EngTrim.GoodBasesNr),
        "    * Window size: " + n(EngTrim.WindLength), "    * QV threshold for good base: " + n(EngTrim.GoodQVTresh),
        std::string("  Assembly scores "), "    * Match: " + n(EngScor.Match), "    * Non match: " + n(EngScor.NonMatch),
        "    * Gap opening: " + n(EngScor.GapOpen)})
    Log.AddHint(line);
}

void TAsmJob::ReportAndSave() {
  Log.AddInfo(" ");
  if (InputLinesNoRef() == InitialFiles)
    Log.AddInfo(" All samples assembled.");
  else
    Log.AddWarn(" Only " + std::to_string(InputLinesNoRef()) + " of " + std::to_string(InitialFiles) +
                " samples assembled.");
  if (OnAsmblDone) OnAsmblDone(*this, true);
  LogJobParameters();
  ShowMutations2Log();
  if (AutoSaveProj) {
    if (Save())
      Log.AddPath(" Project saved as: " + ProjName);
    else
      Log.AddError(" Cannot save project as: " + ProjName);
  }
  if (AutoSaveContig) {
    if (AllowSaveContig())
      FContigSaved = SaveContig(false);
    else
      Log.AddVerb(" No contig is created in this mutation mode.");
  } else {
    Log.AddVerb(" Information about contig is shown only if the 'Auto save contig to disk' (located in 'Project Options' tab) is active.");
  }
  ShowJobEndHeader();
  if (BatchType == baManual || BatchType == baBatchPtrn) ReportUnassembledSamples();
}
