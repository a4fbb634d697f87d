/*
 * Works out the colours a sample's cells are drawn in, keeps its list of neighbour samples and
 * computes figures over a contig. The colour setters store one colour and derive a second from it;
 * ComputeColors then writes a background and a text colour into each cell, so it has to run again
 * after a colour, a Show flag or a cell changes. Cells are numbered from 1, neighbours from 0. The
 * contig figures skip '.' cells, but count a gap '-' like a letter.
 */
#include "sanger/vyre_obj.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kestro/numeric_helpers.h"
#include "sanger/cell_trace_ops.h"
#include "sanger/invariant.h"

namespace {
int Red(TColor c) { return static_cast<int>(c & 0xFF); }
int Green(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
}  // namespace

TColor RGBColor(int r, int g, int b) {
  // The masks keep the low 8 bits only, so a channel of 268 would wrap to 12; callers have to
  // clamp or check first.
  return static_cast<TColor>(r & 0xFF) | static_cast<TColor>(g & 0xFF) << 8 | static_cast<TColor>(b & 0xFF) << 16;
}

TColor ScaleColor(TColor c, int percent) {
  auto scale = [percent](int ch) {
    const double v = std::nearbyint(ch * static_cast<double>(percent) / 100);
    // Checked before RGBColor can mask the excess: 200 at 150 percent is 300 and fails here
    // instead of wrapping to 44.
    Require(v >= 0 && v <= 255);
    return static_cast<int>(v);
  };
  return RGBColor(scale(Red(c)), scale(Green(c)), scale(Blue(c)));
}

TColor BlendColors(TColor A, TColor B, int W) {
  // With W in 0..255 the result stays within a byte, but can fall one short of equal inputs: 255
  // mixed with 255 gives 65025 / 256 = 254.
  auto mix = [W](int a, int b) { return (W * a + (255 - W) * b) / 256; };
  return RGBColor(mix(Red(A), Red(B)), mix(Green(A), Green(B)), mix(Blue(A), Blue(B)));
}

TVyreObj::TVyreObj(TRamLog* aLog, const RImportProfile& profile) : TVyreImport(aLog, profile) {
  SetColorSolvedBkg(4122085);
  SetColorBkg(16250871);
}

void TVyreObj::SetColorBkg(TColor c) {
  FColorBkg = c;
  // The constructor's 16250871 holds 247 in each channel, which gives 235, 235 and, since 265 is
  // capped, 255.
  FAutoContigColor = RGBColor(std::max(Red(c) - 12, 0), std::max(Green(c) - 12, 0), std::min(Blue(c) + 18, 255));
}

void TVyreObj::SetColorSolvedBkg(TColor c) {
  FSolvedBkg = c;
  FColorESolvedGray = ScaleColor(c, 80);
}

void TVyreObj::Clear() {
  TVyreImport::Clear();
  AsmOffset = 0;
  IsReference = IsContig = Assembled = false;
  VeciniList.clear();
  VeciniDepleated = false;
  ContigClass = '?';
}

// Unlike Clear, this leaves IsReference and IsContig as they are and does not run the inherited
// Clear.
void TVyreObj::ClearSampleForReasembly() {
  AsmOffset = 0;
  VeciniDepleated = false;
  VeciniList.clear();
  ContigClass = '?';
  Assembled = false;
  TVyreAbstract::RemoveAllGaps();
}

// ---- colours

TColor TVyreObj::BaseLetterColor(char letter) const {
  switch (letter) {
    case 'A': case 'a': return BaseColorA;
    case 'C': case 'c': return BaseColorC;
    case 'G': case 'g': return BaseColorG;
    case 'T': case 't': return BaseColorT;
    case 'N': case 'n': return BaseColorN;
    case '-': return BaseColorGap;
    // A '.' also ends up here, with a fixed colour that no BaseColor field changes.
    default: return 8421504;
  }
}

bool TVyreObj::CellHasLowQV(int BasePos) const {
  const RCell5 c = Cell(BasePos);
  // An 'N' is low whatever its QV; other letters need QV data and a QV strictly below the
  // threshold.
  return !c.Trimmed && (CellLetter(c) == 'N' || (FQVExist && c.QV < EngTrim1.GoodQVTresh));
}

void TVyreObj::ComputeColorB(int BasePos) {
  const RCell5 c = Cell(BasePos);
  TColor b;
  // The first match wins, so the order is the priority: a trimmed cell hides its mutation colour,
  // and a vector cell with VectorShow off falls through to the later tests.
  if (RainbowBkg) b = BaseLetterColor(CellLetter(c));
  else if (c.Bookmark) b = ColorBookmarkB;
  else if (c.Vector && VectorShow) b = c.Trimmed ? BlendColors(VectorColor, RGBColor(192, 192, 192), 90) : VectorColor;
  else if (ShowMismatches && c.MismStatus == msMisSolved) b = c.Trimmed ? FColorESolvedGray : FSolvedBkg;
  else if (ShowMismatches && c.MismStatus == msMisUnsolved) b = IsReference ? 15298793 : ColorEErrorB;
  else if (c.Trimmed) b = IsReference ? 14078166 : 12632256;
  else if (ShowMutations && c.SnpOrig != 0) b = 15881727;
  else if (ShowMutations && c.CtgMutation == mtIndel) b = 14837232;
  else if (ShowMutations && c.CtgMutation == mtDifference) b = 15294710;
  else if (CellHasLowQV(BasePos) && ShowLowQvBases) b = 12638440;
  else b = IsReference ? 16367865 : IsContig ? FAutoContigColor : FColorBkg;
  setColorB(BasePos, b);
}

void TVyreObj::ComputeColorT(int BasePos) {
  const RCell5 c = Cell(BasePos);
  TColor t;
  // The bookmark is tested before the rainbow here, the reverse of ComputeColorB, so a bookmarked
  // cell in rainbow mode has a rainbow background with bookmark text.
  if (c.Bookmark) t = ColorBookmarkT;
  else if (RainbowBkg) t = RainbowTextClr;
  else if (ShowMutations && CellIsMutant(BasePos)) t = 0;
  else t = BaseLetterColor(CellLetter(c));
  setColorT(BasePos, t);
}

void TVyreObj::ComputeColors() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    ComputeColorB(i);
    ComputeColorT(i);
  }
}

// ---- neighbours

void TVyreObj::vDeleteVecin(int Pos) {
  if (Pos < 0 || Pos >= static_cast<int>(VeciniList.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Pos) + ")");
  // Only the pointer is dropped, as the sample is lent; later neighbours move down one position.
  VeciniList.erase(VeciniList.begin() + Pos);
}

TVyreObj* TVyreObj::vGetPtr2Vecin(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(VeciniList.size()))
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return VeciniList[static_cast<size_t>(Index)];
}

std::string TVyreObj::vGetAllNeighbors() const {
  std::string s;
  for (const TVyreObj* v : VeciniList) s += v->ScreenName() + ", ";
  // Cuts the last ", "; an empty list skips this, since 0 - 2 would wrap to a huge size.
  if (s.size() > 1) s.resize(s.size() - 2);
  return s;
}

char TVyreObj::GetDirection(int DirectionChrPos) const {
  if (DirectionChrPos == 0) throw std::invalid_argument("Invalid orientation parameters!");
  const std::string name = ScreenName();
  // Positions count from 1, so with the name "ab12f" position 5 gives 'F', while 6 or a negative
  // one gives '?'.
  if (DirectionChrPos < 0 || static_cast<int>(name.size()) < DirectionChrPos) return '?';
  char c = name[static_cast<size_t>(DirectionChrPos) - 1];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c == 'F' || c == 'R' ? c : '?';
}

// ---- contig statistics

int TVyreObj::ContigCount() const {
  int runs = 0;
  bool inRun = false;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const bool letter = CellLetter(CellsMX[i]) != '.';
    // A run is counted at its first cell only: "..AC.G" adds one at 'A' and one at 'G', giving 2.
    runs += letter && !inRun;
    inRun = letter;
  }
  return runs;
}

int TVyreObj::ContigNrOfBases() const {
  Require(IsContig);
  int n = 0;
  for (int i = 1; i <= FNoOfBases; ++i) n += CellLetter(CellsMX[i]) != '.';
  return n;
}

int TVyreObj::ContigStarts() const {
  Require(IsContig);
  for (int i = 1; i <= FNoOfBases; ++i)
    if (CellLetter(CellsMX[i]) != '.') return i;
  // Reached when the contig is empty or holds nothing but '.'.
  FailInvariant(kAssertionFailure);
}

int TVyreObj::ContigEnds() const {
  Require(IsContig);
  for (int i = FNoOfBases; i >= 1; --i)
    if (CellLetter(CellsMX[i]) != '.') return i;
  FailInvariant(kAssertionFailure);
}

std::string TVyreObj::ContigBases() const {
  const int a = ContigStarts(), b = ContigEnds();
  std::string s;
  // Dots between the two ends are kept: "..AC.G." runs from 3 to 6 and gives "AC.G".
  for (int i = a; i <= b; ++i) s += CellLetter(CellsMX[i]);
  return s;
}

int TVyreObj::MismatchesTotal() const { return CountUnsolvedMismatches(Cells(), false); }

int TVyreObj::Mismatches() const {
  int n = 0;
  for (int i = 1; i <= FNoOfBases - 1; ++i) n += !CellsMX[i].Trimmed && CellsMX[i].MismStatus == msMisUnsolved;
  return n;
}

double TVyreObj::MismatchesPercent() const { return PercentInt64(Mismatches(), FNoOfBases); }
