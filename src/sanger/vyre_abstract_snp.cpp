/*
 * Turns called bases into ambiguity codes where a second channel peaks under them, and can undo
 * it. Detection first restores the called letters of an earlier run, so a repeated run judges the
 * same letters again, then tests each plain letter inside the good range. The working channels
 * stay filled for the whole walk, and the nested scope in FindSecondaryPeak then fills nothing.
 */
#include "sanger/vyre_abstract_snp.h"

#include <stdexcept>
#include <string_view>

#include "sanger/dome.h"
#include "sanger/double_peaks.h"
#include "sanger/invariant.h"
#include "sanger/iupac.h"

namespace {
bool IsAmbiguity(char upper) { return std::string_view("BDHKMRSVWY").find(upper) != std::string_view::npos; }
}  // namespace

TVyreAbstractSnp::TVyreAbstractSnp(TRamLog* aLog) : TVyreAbstractQV(aLog) { InitEngSNP(EngSNP); }

void TVyreAbstractSnp::DetectDoublePeaks() {
  if (!HasChroma()) throw std::runtime_error("Sample has no chromatogram: " + ScreenName());
  TotalMutations = 0;
  RestoreDoublePeaks();
  TWorkTracesScope scope(*this);
  // Leaves out both end bases of the good range: a range of 10 to 50 tests 11 to 49.
  const int first = GoodQVStart() + 1, last = LastGoodBase() - 1;
  for (int Index = first; Index <= last; ++Index) {
    const char L = UpCaseAscii(getBase(Index));
    if (L == '-' || L == 'N') continue;
    if (IsAmbiguity(L)) {
      ++TotalMutations;
      setCellIsSNP(Index, true);
      continue;
    }
    if (ChannelNo(L) < 0) continue;  // no channel for this letter
    char Other = 0;
    if (FindSecondaryPeak(Index, Other)) {
      ++TotalMutations;
      setCellIsSNP(Index, true);
      setBase(Index, MakeIUPAC(L, Other));
    }
  }
}

void TVyreAbstractSnp::RestoreDoublePeaks() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    const char orig = static_cast<char>(CellsMX[i].SnpOrig);
    // Zero marks a cell without a stored letter, and clearing it below makes a second restore do
    // nothing.
    if (orig == '\0') continue;
    setBase(i, orig);
    setSnpOrig(i, '\0');
  }
}

bool TVyreAbstractSnp::FindSecondaryPeak(int Index, char& Other) {
  TWorkTracesScope scope(*this);
  const RSecondPeak r = ::FindSecondaryPeak(View(), FTraces, Index, EngSNP, SmallDomeArea());
  Other = r.Other;
  // A rejected peak leaves the cell's two percentages as they were.
  if (r.Found) {
    CellsMX[Index].SnpAreaRatio = r.AreaRatio;
    CellsMX[Index].SnpOverlap = r.Overlap;
  }
  return r.Found;
}

std::string TVyreAbstractSnp::GetPeakHeightRatio(int BasePos) {
  const char letter = getBase(BasePos);
  Require(IsAmbiguity(UpCaseAscii(letter)));
  const char orig = getSnpOrig(BasePos);
  const char other = ExtractBase(letter, orig);
  const int S = getPtr2Smpl(BasePos);
  const int second = DomePeakHeight(S, ExtractChannel(Chroma, other));
  const int called = DomePeakHeight(S, ExtractChannel(Chroma, orig));
  return std::to_string(second) + ":" + std::to_string(called);
}
