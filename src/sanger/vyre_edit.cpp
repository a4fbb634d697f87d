// Base-trace mapping, cell editing, reverse complement, vectors and search of the
// sample model.
#include <algorithm>

#include "sanger/cell_trace_ops.h"
#include "sanger/dna_utils.h"
#include "sanger/invariant.h"
#include "sanger/letters.h"
#include "sanger/vyre_abstract.h"

// Adds in a wider type so the sum cannot overflow. The inserting methods ask before they change
// cells or trace, so a refusal leaves both as they were.
void TVyreAbstract::CheckRoomForSamples(int extra) const {
  if (static_cast<long long>(FSamples) + extra > kMaxSamples)
    FailInvariant("The length of this sample exceeds the capacity of this program.");
}

// Must follow a change in the length of CellsMX or Chroma, because the other methods rely on the
// two cached counts for their ranges.
void TVyreAbstract::SyncCounts() {
  FNoOfBases = CountOf(CellsMX);
  FSamples = CountOf(Chroma);
  DirtyBases = true;
}

// ---- base-trace mapping

void TVyreAbstract::LinkBaseToSample(int Index, int Sample) {
  // The link is held twice, in the trace point and in the cell, and both sides are set together so
  // they agree.
  CheckAssert(Index);
  CheckSample(Sample);
  Chroma.SetBase(Sample, Index);
  CellsMX[Index].Ptr2Smpl = Sample;
}

// Base 0 on a trace point means none; a position outside the trace answers false instead of
// failing.
bool TVyreAbstract::SampleHasBaseAssigned(int Sample) const {
  return Sample >= 1 && Sample <= FSamples && Chroma.Base(Sample) > 0;
}

bool TVyreAbstract::SampleHasBaseAssigned(int Sample, char BaseColor) const {
  return SampleHasBaseAssigned(Sample) && getBase(Chroma.Base(Sample)) == BaseColor;
}

// An N or n accepts whatever colour is asked for; other letters must match it exactly, case
// included.
bool TVyreAbstract::SampleHasBaseAssignedEx(int Sample, char BaseColor) const {
  if (!SampleHasBaseAssigned(Sample)) return false;
  const char b = getBase(Chroma.Base(Sample));
  return b == 'N' || b == 'n' || b == BaseColor;
}

char TVyreAbstract::Sample2Base(int Sample) const {
  Require(HasChroma());
  CheckSample(Sample);
  const int b = Chroma.Base(Sample);
  return b > 0 ? getBase(b) : '\0';
}

int TVyreAbstract::Sample2BaseI(int Sample) const {
  if (Sample < 1 || Sample > FSamples)
    FailInvariant("TVyreAbstract.Sample2BaseI-Invalid sample number: " + std::to_string(Sample));
  return Chroma.Base(Sample);
}

int TVyreAbstract::Sample2QV(int Sample) const {
  Require(HasChroma());
  CheckSample(Sample);
  return getQV(Chroma.Base(Sample));
}

// Falls back in steps: past the trace end the last base, then the base linked to the point itself,
// then NearestBase.
int TVyreAbstract::Sample2BaseApprox(int Sample) const {
  Require(Sample >= 1);
  if (Sample > FSamples) return FNoOfBases;
  if (const int b = Chroma.Base(Sample); b > 0) return b;
  return NearestBase(Chroma, Sample);
}

int TVyreAbstract::Base2SampleHeight(int BaseNo) const { return Base2SampleHeight(BaseNo, getPtr2Smpl(BaseNo)); }

int TVyreAbstract::Base2SampleHeight(int BaseNo, int aSample) const {
  return Base2SampleHeight(getBase(BaseNo), aSample);
}

int TVyreAbstract::Base2SampleHeight(char aBase, int aSample) const {
  CheckSample(aSample);
  return ChannelHeight(Chroma[aSample], aBase);
}

int TVyreAbstract::HighestTrace(int aSample) const {
  CheckSample(aSample);
  return HighestChannel(Chroma[aSample]);
}

int TVyreAbstract::PeakDistance(int A, int B) const {
  Require(A < B);
  if (A < 1) FailInvariant(std::to_string(A));
  Require(B <= FNoOfBases);
  return getPtr2Smpl(B) - getPtr2Smpl(A);
}

int TVyreAbstract::MidPeakPosition(int Index, bool& NoRoom) const {
  Require(HasChroma());
  CheckIndex(Index, "");
  return MidPeak(CellsMX, FSamples, Index, NoRoom);
}

void TVyreAbstract::ExtractTrace(char TraceColor, RTrace& Trace) const {
  const char c = UpCaseAscii(TraceColor);
  Require(c == 'A' || c == 'C' || c == 'G' || c == 'T');
  Trace.Color = c;
  // Slot 0 is kept as 0 so that Height[p] belongs to trace position p.
  Trace.Height.assign(static_cast<size_t>(FSamples) + 1, 0);
  for (int p = 1; p <= FSamples; ++p) Trace.Height[p] = static_cast<std::uint16_t>(ChannelHeight(Chroma[p], c));
}

int TVyreAbstract::AveragePeakHeight() const {
  Require(HasChroma());
  return MeanPeakHeight(CellsMX, Chroma);
}

// ---- editing

void TVyreAbstract::EditBase(int BasePos, char NewBase, int EditMxIndex) {
  // The letter is saved on the first edit only: A changed to C and then to G still remembers A.
  if (getEdtOrig(BasePos) == '\0') setEdtOrig(BasePos, getBase(BasePos));
  setBase(BasePos, NewBase);
  CellsMX[BasePos].EditPtr = EditMxIndex;
  DetectVectors();
}

void TVyreAbstract::EditBase(int BasePos, char NewBase, int EditMxIndex, TMismStat Mismatch) {
  if (getEdtOrig(BasePos) == '\0') setEdtOrig(BasePos, getBase(BasePos));
  setBase(BasePos, NewBase);
  CellsMX[BasePos].EditPtr = EditMxIndex;
  CellsMX[BasePos].MismStatus = Mismatch;
  DetectVectors();
}

void TVyreAbstract::ReplaceBase(int BasePos, char NewBase, int QV) {
  // Compares with the clamped value, so asking 120 of a base that holds 100 counts as no change.
  if (getQV(BasePos) != std::clamp(QV, 0, 100)) setQV(BasePos, QV);
  if (getBase(BasePos) != NewBase) setBase(BasePos, NewBase);
}

void TVyreAbstract::ReplaceBase2Gap(int BasePos) { ReplaceBase(BasePos, '-', 0); }

void TVyreAbstract::SwapCells(int Cell1, int Cell2) {
  CheckAssert(Cell1);
  CheckAssert(Cell2);
  std::swap(CellsMX[Cell1], CellsMX[Cell2]);
  DirtyBases = true;
}

void TVyreAbstract::Ulimination() {
  std::string text = Bases();
  for (char& c : text)
    if (c == 'U' || c == 'u') c = 'T';
  SetBases(text);
}

namespace {
RCell5 NewCell(char base, int qv) {
  RCell5 c;
  ResetCell(c);
  c.Base = LetterCode(base);
  c.QV = static_cast<std::uint8_t>(std::clamp(qv, 0, 100));
  return c;
}
}  // namespace

// Position 1 has no left neighbour and goes to AppendBaseAtBeg; FNoOfBases + 1 is allowed and puts
// the base after the last one.
void TVyreAbstract::InsertBase(char NewBase, int QV, int BeforeBase) {
  if (BeforeBase == 1) {
    AppendBaseAtBeg(NewBase, QV);
    return;
  }
  Require(BeforeBase >= 2 && BeforeBase <= FNoOfBases + 1);
  if (HasChroma()) CheckRoomForSamples(1);
  InsertCell(CellsMX, Chroma, BeforeBase, NewCell(NewBase, QV));
  SyncCounts();
}

void TVyreAbstract::AppendBaseAtBeg(char NewBase, int QV) {
  if (HasChroma()) CheckRoomForSamples(13);
  PrependCell(CellsMX, Chroma, NewCell(NewBase, QV));
  SyncCounts();
  DetectVectors();
}

void TVyreAbstract::AppendBaseAtEnd2(char NewBase, int QV) { AppendCellAtEnd(NewCell(NewBase, QV)); }

void TVyreAbstract::AppendCellAtEnd(const RCell5& NewCell) {
  if (HasChroma()) CheckRoomForSamples(24);
  AppendCell(CellsMX, Chroma, NewCell);
  SyncCounts();
}

void TVyreAbstract::RemoveBase(int BasePos) {
  CheckAssert(BasePos);
  if (FNoOfBases < 2) FailInvariant("(setNoBases) Invalid number of bases: 0");
  RemoveCell(CellsMX, Chroma, BasePos);
  SyncCounts();
}

// Stricter than RemoveBase: this needs at least 10 bases, while RemoveBase itself refuses only to
// take the last one.
bool TVyreAbstract::RemoveBasePossible(int BasePos) const {
  return FNoOfBases > 9 && BasePos >= 1 && BasePos <= FNoOfBases;
}

void TVyreAbstract::RemoveAllGaps() {
  // Goes downwards, so a removal shifts only cells already visited. A sample of nothing but gaps
  // keeps one: of three, 3 and 2 go and 1 stays.
  for (int i = FNoOfBases; i >= 1; --i)
    if (FNoOfBases > 1 && CellLetter(CellsMX[i]) == '-') RemoveBase(i);
}

// Only the '^' marks in NewMiddle have an effect; its letters merely hold their places. With ACGT,
// a good range of 2 to 3 and NewMiddle C^G, the text is AC^GT, the mark stands at 3 and the result
// is AC-GT.
void TVyreAbstract::ReinsertGoodBases(std::string_view NewMiddle) {
  const int first = GoodQVStart(), last = LastGoodBase();
  std::string t;
  for (int i = 1; i < first; ++i) t += CellLetter(CellsMX[i]);
  t += NewMiddle;
  for (int i = std::max(last + 1, 1); i <= FNoOfBases; ++i) t += CellLetter(CellsMX[i]);
  // Every insertion point must exist when its turn comes; refuse before changing anything.
  for (int i = 1, n = FNoOfBases; i <= static_cast<int>(t.size()); ++i)
    if (t[i - 1] == '^') Require(i <= ++n);
  // Left to right, each inserted gap takes the place of its mark, so text index and base number
  // stay equal for the marks that follow.
  for (int i = 1; i <= static_cast<int>(t.size()); ++i)
    if (t[i - 1] == '^') InsertBase('-', 0, i);
}

// ---- reverse complement

void TVyreAbstract::Reverse() {
  FReversed = !FReversed;
  ReverseComplementCells(CellsMX, Chroma);
  DirtyBases = true;
  // Called to bring the text up to date before the vector search runs on the reversed bases; its
  // result is not needed.
  if (FNoOfBases >= 1) Bases();
  DetectVectors();
}

std::string TVyreAbstract::GoodBasesRC() { return ReverseComplement(GoodBases()); }

// ---- vectors

void TVyreAbstract::DetectVectors() {
  // The base class search comes first and sets Vectors; the loop then flags the cells under each
  // hit, cut off at the last base.
  TBasicSample::DetectVectors();
  for (const RDetectedVector* hit : {&Vectors.Left, &Vectors.Right}) {
    if (!hit->Exists()) continue;
    for (int i = hit->Starts; i <= std::min(hit->Ends, FNoOfBases); ++i) CellsMX[i].Vector = true;
  }
}

void TVyreAbstract::VectorsClearColor() {
  TBasicSample::VectorsClearColor();
  for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].Vector = false;
}

// With Keep the vector stays in the range, otherwise the range begins after it. For a good range
// starting at 10 and a left vector at 20 to 45, FromBase is 20 or 46; a vector ending at 5 leaves
// 10. The right side mirrors this. FromBase may end up beyond ToBase.
void TVyreAbstract::CleanFromTo(int& FromBase, int& ToBase) const {
  const bool keep = Vectors.Detector ? Vectors.Detector->Keep : true;
  const RDetectedVector &l = Vectors.Left, &r = Vectors.Right;
  const int good1 = GoodQVStart(), good2 = LastGoodBase();
  if (keep) {
    FromBase = l.Starts >= 1 && good1 <= l.Starts ? l.Starts : good1;
    ToBase = r.Ends >= 1 && r.Ends <= good2 ? r.Ends : good2;
  } else {
    FromBase = l.Ends >= 1 && good1 <= l.Ends ? l.Ends + 1 : good1;
    ToBase = r.Starts >= 1 && r.Starts <= good2 ? r.Starts - 1 : good2;
  }
}

std::string TVyreAbstract::GoodBasesNoVector() {
  int from = 0, to = 0;
  CleanFromTo(from, to);
  const std::string& b = Bases();
  // Clamps to the text before turning numbers from 1 into offsets: 3 to 5 becomes substr(2, 3). A
  // crossed range gives an empty string.
  from = std::max(from, 1);
  to = std::min(to, static_cast<int>(b.size()));
  return from > to ? std::string() : b.substr(static_cast<size_t>(from) - 1, static_cast<size_t>(to - from + 1));
}

std::string TVyreAbstract::VectorAtBase(int BasePos) const {
  const RDetectedVector &l = Vectors.Left, &r = Vectors.Right;
  if (l.Starts <= BasePos && BasePos <= l.Ends) return l.Name;
  if (r.Starts <= BasePos && BasePos <= r.Ends) return r.Name;
  return {};
}

// With Keep only bases on the outer side of a vector are struck, otherwise the vector is too. The
// good range plays no part, unlike in CleanFromTo.
bool TVyreAbstract::BaseIsStriked(int BasePos) const {
  if (!Vectors.Detector) return false;
  const RDetectedVector &l = Vectors.Left, &r = Vectors.Right;
  if (Vectors.Detector->Keep)
    return (l.Exists() && BasePos < l.Starts) || (r.Exists() && BasePos > r.Ends);
  return (l.Exists() && BasePos <= l.Ends) || (r.Exists() && BasePos >= r.Starts);
}

// ---- search

int TVyreAbstract::Search(std::string_view SearchStr, int Offset) {
  if (SearchStr.empty() || FNoOfBases < 1 || Offset < 1) return 0;
  // Only the bases are raised to upper case, so SearchStr must come in capitals; GT in acgt from
  // offset 1 gives 3.
  std::string upper = Bases();
  for (char& c : upper) c = UpCaseAscii(c);
  const size_t at = upper.find(SearchStr, static_cast<size_t>(Offset) - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}
