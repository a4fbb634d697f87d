/*
 * Keeps the lines of the job in one owning list, with the reference expected at the front, the
 * contig at the back and the reads between them. Access by line number is range checked and
 * throws, and a line is destroyed as soon as it leaves the list. Resetting empties lines, log,
 * side lists and edit history together, so one job does not carry over into the next.
 */
#include <stdexcept>

#include "assembler/asm_dna.h"
#include "assembler/asm_job_abst.h"
#include "sanger/vector_detector.h"

TAsmJobAbst::TAsmJobAbst() {
  Log.SetVerbosity(lvVerbose);
  InitAsmEngScor(EngScor);
  InitEngAsm(EngAsm);
  // Reset does not touch the scoring and assembly engines, so the values set just above outlive
  // later resets.
  TAsmJobAbst::Reset();
}

// The log and the lists are members; the lines go with the list.
TAsmJobAbst::~TAsmJobAbst() = default;

void TAsmJobAbst::Reset() {
  FLines.clear();
  FReferenceName.clear();
  FReferenceGiven.clear();
  Log.Clear();
  SmplUnAssem.Clear();
  SmplInvalid.Clear();
  SmplLeftOut.clear();
  FReadFiles.clear();
  ContigPrefix = ContigExt = ProjName = "?";
  SetEditCounter(0);
  InitialFiles = TotalMismatches = InvalidSmples = 0;
  LowQualityInput = false;
}

TVyreObjEx* TAsmJobAbst::getVyr(int line) const {
  if (line < 0 || line >= Count())
    throw std::out_of_range("TAsmJobAbst.getVyr - Line: " + std::to_string(line) + "  Lines: " + std::to_string(Count()));
  return FLines[static_cast<size_t>(line)].get();
}

bool TAsmJobAbst::ContigExists() const { return !FLines.empty() && FLines.back()->IsContig; }

bool TAsmJobAbst::RefExists() const { return !FLines.empty() && FLines.front()->IsReference; }

TVyreObjEx* TAsmJobAbst::ReferenceVyr() const {
  for (int i = 0; i < InputLines(); ++i)
    if (getVyr(i)->IsReference) return getVyr(i);
  return nullptr;
}

void TAsmJobAbst::InsertLine(int line, std::unique_ptr<TVyreObjEx> sample) {
  // A line equal to Count() is allowed and appends.
  if (line < 0 || line > Count()) throw std::out_of_range("TAsmJobAbst.InsertLine - Line: " + std::to_string(line));
  FLines.insert(FLines.begin() + line, std::move(sample));
}

void TAsmJobAbst::RemoveLine(int line) { RemoveLine(getVyr(line)); }

// Destroys the sample, so the caller's pointer is dead afterwards and the lines behind it move
// down by one. A pointer that is not in the list changes nothing.
void TAsmJobAbst::RemoveLine(const TVyreObjEx* sample) {
  for (auto it = FLines.begin(); it != FLines.end(); ++it) {
    if (it->get() != sample) continue;
    if (sample->IsReference) FReferenceName.clear();
    FLines.erase(it);
    return;
  }
}

void TAsmJobAbst::RemoveContig() {
  TotalMismatches = 0;
  if (ContigExists()) FLines.pop_back();
}

void TAsmJobAbst::ExchangeLines(int a, int b) {
  getVyr(a), getVyr(b);  // index checks
  std::swap(FLines[static_cast<size_t>(a)], FLines[static_cast<size_t>(b)]);
}

void TAsmJobAbst::ApplyJobColors(TVyreObjEx& s) const {
  s.BaseColorC = BaseColorC, s.BaseColorG = BaseColorG, s.BaseColorA = BaseColorA;
  s.BaseColorT = BaseColorT, s.BaseColorN = BaseColorN, s.BaseColorGap = BaseColorGap;
  s.ColorBookmarkT = ColorBookmarkT;
  s.ColorBookmarkB = ColorBookmarkB;
  s.SetColorSolvedBkg(ColorESolvedB);
  s.ColorEErrorB = ColorEErrorB;
  s.SetColorBkg(ColorBkg);
  s.FontColor = FontColor;
  s.RainbowTextClr = RainbowTextClr;
  s.Vectors.Detector = VectorDetector;
  s.VectorColor = ColorVector;
  s.VectorShow = ShowVectors;
}

std::string TAsmJobAbst::InvalidFileOpVerb() const {
  switch (InvalidFileOp) {
    case opMove: return "moved";
    case opCopy: return "copied";
    case opNothing: break;
  }
  return "";
}
