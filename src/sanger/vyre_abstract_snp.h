// The double-peak level of the sample chain: inside the good-quality range a called
// base with a strong second channel under its dome becomes the ambiguity code of the
// two letters; the called letter is kept in the cell to undo it.
#pragma once
#include <string>

#include "sanger/eng_settings.h"
#include "sanger/vyre_abstract_qv.h"

class TVyreAbstractSnp : public TVyreAbstractQV {
public:
  explicit TVyreAbstractSnp(TRamLog* aLog);

  void DetectDoublePeaks();
  void RestoreDoublePeaks();
  // The test of one base; on success Other is the second letter and the cell holds the
  // two percentages of the accepted peak.
  bool FindSecondaryPeak(int Index, char& Other);
  // "second:called" peak heights of a double-peak cell.
  std::string GetPeakHeightRatio(int BasePos);

  REngSNP EngSNP;
  int TotalMutations = 0;  // double peaks and ambiguity letters found by the last detection
};
