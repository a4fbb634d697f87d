// The sample as both programs hold it: an imported sample plus display colours per
// cell, the overlapping neighbour samples, its place in a contig and contig statistics.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sanger/vyre_import.h"

using TColor = std::uint32_t;  // red in the low byte, then green, then blue

TColor RGBColor(int r, int g, int b);
// Each channel scaled by percent / 100, rounded half to even; a result above 255 fails.
TColor ScaleColor(TColor c, int percent);
// (W x channel of A + (255 - W) x channel of B) div 256 per channel, W in 0..255.
TColor BlendColors(TColor A, TColor B, int W);

class TVyreObj : public TVyreImport {
public:
  explicit TVyreObj(TRamLog* aLog, const RImportProfile& profile = ProgramImportProfile);

  void Clear() override;
  void ClearSampleForReasembly();

  // Colours
  TColor ColorBkg() const { return FColorBkg; }
  void SetColorBkg(TColor c);
  TColor ColorSolvedBkg() const { return FSolvedBkg; }
  void SetColorSolvedBkg(TColor c);
  TColor AutoContigColor() const { return FAutoContigColor; }
  TColor ColorESolvedGray() const { return FColorESolvedGray; }
  TColor BaseLetterColor(char letter) const;
  bool CellHasLowQV(int BasePos) const;
  void ComputeColorB(int BasePos);
  void ComputeColorT(int BasePos);
  void ComputeColors();

  // Neighbours (0-based list positions; the samples are lent)
  void vAddVecin(TVyreObj* Vecin) { VeciniList.push_back(Vecin); }
  void vDeleteVecin(int Pos);
  TVyreObj* vGetPtr2Vecin(int Index) const;
  std::string vGetShortNameOf(int Pos) const { return vGetPtr2Vecin(Pos)->ScreenName(); }
  std::string vGetAllNeighbors() const;

  // Contig position and read direction
  int AsmOffset = 0;  // contig column of base 1
  int AsmEnd() const { return FNoOfBases + AsmOffset - 1; }
  char GetDirection(int DirectionChrPos) const;

  // Statistics over a contig sample
  int ContigCount() const;
  int ContigNrOfBases() const;
  int ContigStarts() const;
  int ContigEnds() const;
  std::string ContigBases() const;
  int MismatchesTotal() const;
  int Mismatches() const;
  double MismatchesPercent() const;

  TColor RainbowTextClr = 30975;
  bool RainbowBkg = false;
  TColor ColorEErrorB = 11184882;
  TColor ColorBookmarkB = 0;
  TColor FontColor = 0;
  TColor ColorBookmarkT = 16777215;
  TColor BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0, BaseColorGap = 0;
  TColor ColorSelectedB = 32768;
  bool ShowLowQvBases = true, ShowMutations = true, ShowMismatches = true;
  bool IsReference = false;
  bool IsContig = false;
  std::vector<TVyreObj*> VeciniList;
  bool VeciniDepleated = false;
  char ContigClass = '?';
  bool Assembled = false;

private:
  TColor FColorBkg = 0;
  TColor FSolvedBkg = 0;
  TColor FAutoContigColor = 0;
  TColor FColorESolvedGray = 0;
};
