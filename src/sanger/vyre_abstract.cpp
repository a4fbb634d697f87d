/*
 * Keeps a sample's base cells and trace behind checked accessors and derives the two base texts
 * from the cells on demand. Both arrays hold one element more than their count, so that index 1 is
 * the first real entry. Writing a letter raises DirtyBases and changing the trimming raises
 * DirtyGoodBases; the next read of Bases or GoodBases then rebuilds what is stale. The good range
 * is not stored anywhere: it is found by scanning the Trimmed flags from both ends, so the
 * untrimmed cells have to form one unbroken run.
 */
#include "sanger/vyre_abstract.h"

#include <algorithm>

#include "sanger/invariant.h"
#include "sanger/letters.h"

TVyreAbstract::TVyreAbstract(TRamLog* aLog) : TBasicSample(aLog) {}

namespace {
// Emptied cells and trace keep their storage up to this size, so a sample that imports
// one file after another reuses memory that is already mapped.
constexpr size_t kKeptBytes = 4u << 20;

template <class Array>
void Empty(Array& a) {
  a.clear();
  // The test relies on clear leaving the capacity in place. Swapping with an empty temporary hands
  // it the large block, which is freed with it; a block of exactly 4,194,304 bytes is still kept.
  if (a.capacity() * sizeof(a[0]) > kKeptBytes) Array().swap(a);
}
}  // namespace

// ---- size

void TVyreAbstract::setNoBases(int Value) {
  // Zero is refused as well, so a sample is emptied through Clear, which sets the count itself.
  if (Value < 1) FailInvariant("(setNoBases) Invalid number of bases: " + std::to_string(Value));
  if (Value == FNoOfBases) return;
  // The count follows the resize, so a failed allocation leaves it matching the old cells. For 500
  // bases the array gets 501 elements.
  CellsMX.resize(static_cast<size_t>(Value) + 1);  // grown cells are all zero
  FNoOfBases = Value;
}

void TVyreAbstract::SetNoOfSamples(int Value) { SizeTrace(Value, false); }

void TVyreAbstract::SetNoOfSamplesForOverwrite(int Value) { SizeTrace(Value, true); }

void TVyreAbstract::SizeTrace(int Value, bool overwrite) {
  Require(Value >= 0);
  if (Value > kMaxSamples) FailInvariant("The length of this sample exceeds the capacity of this program.");
  // An unchanged count returns with the heights as they are, for the overwrite variant too.
  if (Value == FSamples) return;
  if (Value == 0) {
    // Zero positions means a truly empty array, without even the unused element 0.
    Empty(Chroma);
  } else if (overwrite) {
    Chroma.ResizeForOverwrite(static_cast<size_t>(Value) + 1);
  } else {
    Chroma.resize(static_cast<size_t>(Value) + 1);
  }
  FSamples = Value;
}

void TVyreAbstract::Clear() {
  // The cells go first, so the vector marks the base class clears are none to clear.
  FNoOfBases = 0;
  Empty(CellsMX);
  TBasicSample::Clear();
  // Until setNoBases gives the sample cells again, a read of Bases finds this flag up and fails in
  // buildBases.
  DirtyBases = true;
  DirtyGoodBases = true;
  FGoodBases.clear();
  SetNoOfSamples(0);
  FReversed = false;
}

// ---- base texts

void TVyreAbstract::buildBases() {
  if (FNoOfBases < 1) FailInvariant("TVyreAbstract.NoOfBases < 0 ");
  std::string text(static_cast<size_t>(FNoOfBases), '\0');
  for (int i = 1; i <= FNoOfBases; ++i) text[i - 1] = CellLetter(CellsMX[i]);
  FBases = std::move(text);
  // The change stays pending until the good text was built, so a failure here is
  // reported again at the next read instead of swallowing the notification.
  buildGoodBases();
  // Both flags are down before the handler runs, so it can read Bases or GoodBases without
  // starting another rebuild.
  DirtyBases = false;
  if (OnChange) OnChange(*this);
}

void TVyreAbstract::buildGoodBases() {
  const int first = GoodQVStart(), last = LastGoodBase();
  std::string text;
  if (last >= first) text.reserve(static_cast<size_t>(last - first + 1));
  for (int i = std::max(first, 1); i <= last; ++i) {
    // The limits come from the outer scans, so a trimmed cell met here is a hole inside the range:
    // with 2 and 4 good but 3 trimmed, the loop fails at 3. setBaseGr can leave such a hole; the
    // two range setters cannot.
    if (CellsMX[i].Trimmed)
      FailInvariant(
          "[Error in TVyreAbstract.buildGoodBases]\r\nBad QV found instead of a good QV. CRLF Place: "
          "VyrObj.GoodBases");
    text += CellLetter(CellsMX[i]);
  }
  FGoodBases = std::move(text);
  DirtyGoodBases = false;
}

const std::string& TVyreAbstract::Bases() {
  if (DirtyBases) buildBases();
  return FBases;
}

const std::string& TVyreAbstract::GoodBases() {
  if (DirtyBases) buildBases();
  // buildBases has already made the good text, so this catches a change of trimming alone, which
  // is rebuilt without firing OnChange.
  if (DirtyGoodBases) buildGoodBases();
  return FGoodBases;
}

void TVyreAbstract::SetBases(std::string_view text) {
  // Only the letters are replaced, while each cell keeps its QV, trimming and trace position. The
  // text must therefore match the present count; it cannot resize the sample.
  Require(!text.empty() && text.size() == static_cast<size_t>(FNoOfBases), "TVyreAbstract.SetBases");
  for (int i = 1; i <= FNoOfBases; ++i) CellsMX[i].Base = LetterCode(text[i - 1]);
  DirtyBases = true;
}

// ---- index checks

void TVyreAbstract::CheckIndex(int Index, const char* message) const {
  // Index 0 is refused although the element exists, because it holds no base.
  if (Index < 1 || Index > FNoOfBases) FailInvariant(message + std::to_string(Index));
}

void TVyreAbstract::CheckIndexCount(int Index, const char* message) const {
  if (Index < 1 || Index > FNoOfBases)
    FailInvariant(message + std::to_string(Index) + "  NoOfBas:" + std::to_string(FNoOfBases));
}

void TVyreAbstract::CheckAssert(int Index) const { Require(Index >= 1 && Index <= FNoOfBases); }

void TVyreAbstract::CheckSample(int Index) const { Require(Index >= 1 && Index <= FSamples); }

// ---- cells

char TVyreAbstract::getBase(int Index) const {
  CheckIndexCount(Index, "TVyreAbstract.getBase - Index:");
  return CellLetter(CellsMX[Index]);
}

void TVyreAbstract::setBase(int Index, char Value) {
  CheckIndexCount(Index, "TVyreAbstract.setBase - Index:");
  // Writing the letter already stored leaves the text clean, so no rebuild and no OnChange follow.
  if (CellsMX[Index].Base == LetterCode(Value)) return;
  CellsMX[Index].Base = LetterCode(Value);
  DirtyBases = true;
}

char TVyreAbstract::getEdtOrig(int Index) const {
  CheckIndexCount(Index, "TVyreAbstract.getEdtOrig - Index:");
  return static_cast<char>(CellsMX[Index].EdtOrig);
}

void TVyreAbstract::setEdtOrig(int Index, char Value) {
  CheckIndexCount(Index, "TVyreAbstract.setEdtOrig - Index:");
  CellsMX[Index].EdtOrig = LetterCode(Value);
}

char TVyreAbstract::getSnpOrig(int Index) const {
  CheckIndexCount(Index, "TVyreAbstract.getSnpOrig - Index:");
  return static_cast<char>(CellsMX[Index].SnpOrig);
}

void TVyreAbstract::setSnpOrig(int Index, char Value) {
  CheckIndexCount(Index, "TVyreAbstract.setSnpOrig - Index:");
  RCell5& c = CellsMX[Index];
  // A recorded letter cannot be overwritten directly: with 'C' stored, writing 'A' fails, while
  // writing '\0' is let through.
  Require(Value == '\0' || c.SnpOrig == 0);
  c.SnpOrig = LetterCode(Value);
}

int TVyreAbstract::getQV(int Index) const {
  CheckIndex(Index, "TVyreAbstract.getBaseQV: ");
  return CellsMX[Index].QV;
}

void TVyreAbstract::setQV(int Index, int Value) {
  CheckIndex(Index, "TVyreAbstract.setBaseQV: ");
  // The clamp has to come before the narrowing: 300 is stored as 100, where the cast alone would
  // make it 44.
  CellsMX[Index].QV = static_cast<std::uint8_t>(std::clamp(Value, 0, 100));
}

bool TVyreAbstract::getBaseGr(int Index) const {
  CheckIndex(Index, "TVyreAbstract.getBaseGr: ");
  return CellsMX[Index].Trimmed;
}

void TVyreAbstract::setBaseGr(int Index, bool Value) {
  CheckIndex(Index, "TVyreAbstract.getBaseGr: ");
  CellsMX[Index].Trimmed = Value;
  // No letter changes here, so the full text stays valid.
  DirtyGoodBases = true;
}

bool TVyreAbstract::getBookmark(int Index) const {
  CheckIndex(Index, "TVyreAbstract.getBookmark: ");
  return CellsMX[Index].Bookmark;
}

void TVyreAbstract::setBookmark(int Index, bool Value) {
  CheckIndex(Index, "TVyreAbstract.setBookmark: ");
  CellsMX[Index].Bookmark = Value;
}

TMismStat TVyreAbstract::getMismatch(int Index) const {
  CheckIndex(Index, "TVyreAbstract.getMismatch: ");
  return CellsMX[Index].MismStatus;
}

void TVyreAbstract::setMismatch(int Index, TMismStat Value) {
  CheckIndex(Index, "TVyreAbstract.setMismatch: ");
  CellsMX[Index].MismStatus = Value;
}

RBaseProb TVyreAbstract::getCellProb(int Index) const {
  CheckIndex(Index, "TVyreAbstract.getCellProb: ");
  return CellsMX[Index].CellProb;
}

int TVyreAbstract::getEditPoint(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].EditPtr;
}

void TVyreAbstract::setEditPoint(int Index, int Value) {
  CheckAssert(Index);
  CellsMX[Index].EditPtr = Value;
}

std::uint32_t TVyreAbstract::getColorB(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].ColorB;
}

void TVyreAbstract::setColorB(int Index, std::uint32_t Value) {
  CheckAssert(Index);
  CellsMX[Index].ColorB = Value;
}

std::uint32_t TVyreAbstract::getColorT(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].ColorT;
}

void TVyreAbstract::setColorT(int Index, std::uint32_t Value) {
  CheckAssert(Index);
  CellsMX[Index].ColorT = Value;
}

bool TVyreAbstract::getHasVect(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].Vector;
}

void TVyreAbstract::setHasVect(int Index, bool Value) {
  CheckAssert(Index);
  CellsMX[Index].Vector = Value;
}

int TVyreAbstract::getPtr2Smpl(int Index) const {
  CheckIndex(Index, "");
  const int p = CellsMX[Index].Ptr2Smpl;
  // setPtr2Smpl stores its value untested and the trace can shrink afterwards, so the range is
  // checked on reading. 0 passes here but would fail in getSample, whose positions start at 1.
  Require(p >= 0 && p <= FSamples);
  return p;
}

void TVyreAbstract::setPtr2Smpl(int Index, int Value) {
  CheckAssert(Index);
  CellsMX[Index].Ptr2Smpl = Value;
}

int TVyreAbstract::getSnpArea(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].SnpAreaRatio;
}

int TVyreAbstract::getSnpOverlap(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].SnpOverlap;
}

bool TVyreAbstract::CellIsMutDiff(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].CtgMutation == mtDifference;
}

bool TVyreAbstract::CellIsMutIndel(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index].CtgMutation == mtIndel;
}

bool TVyreAbstract::CellIsMutant(int Index) const {
  return CellIsMutDiff(Index) || CellIsMutIndel(Index) || getCellIsSNP(Index);
}

bool TVyreAbstract::getCellIsSNP(int Index) const { return getSnpOrig(Index) != '\0'; }

void TVyreAbstract::setCellIsSNP(int Index, bool Value) {
  if (!Value) {
    setSnpOrig(Index, '\0');
    return;
  }
  const char letter = getBase(Index);
  // The mark is the present letter kept in SnpOrig. A gap cannot carry it, and marking a marked
  // cell again fails in setSnpOrig until the mark is cleared.
  Require(letter != '-');
  setSnpOrig(Index, letter);
}

RCell5 TVyreAbstract::Cell(int Index) const {
  CheckAssert(Index);
  return CellsMX[Index];
}

void TVyreAbstract::CellSet(int Index, const RCell5& NewValue) {
  CheckAssert(Index);
  CellsMX[Index] = NewValue;
  // The copy may change Trimmed as well as the letter; this one flag covers both, since buildBases
  // also rebuilds the good text.
  DirtyBases = true;
}

void TVyreAbstract::CellReset(int BasePos) {
  CheckIndex(BasePos, "TVyreAbstract.CellReset: ");
  ResetCell(CellsMX[BasePos]);
  DirtyBases = true;
}

void TVyreAbstract::ResetAllCells() {
  for (int i = 1; i <= FNoOfBases; ++i) ResetCell(CellsMX[i]);
  DirtyBases = true;
}

std::string TVyreAbstract::CellProperties(int BasePos) const {
  return std::string("Base: ") + getBase(BasePos) + ".  Pos: " + std::to_string(BasePos) +
         ".  QV: " + std::to_string(getQV(BasePos));
}

bool TVyreAbstract::HasAmbiguousBases() const {
  constexpr std::string_view ambiguous = "BDHKMRSVWYN";
  for (int i = 1; i <= FNoOfBases; ++i) {
    const char u = UpCaseAscii(CellLetter(CellsMX[i]));
    // Lower-case letters count too. N is in the list, but a gap is not a letter and is passed
    // over.
    if (IsUpperAscii(u) && ambiguous.find(u) != std::string_view::npos) return true;
  }
  return false;
}

// ---- trace positions

RSample TVyreAbstract::getSample(int Index) const {
  CheckSample(Index);
  return Chroma.Record(Index);
}

void TVyreAbstract::setSample(int Index, const RSample& Value) {
  CheckSample(Index);
  Chroma.SetRecord(Index, Value);
}

// ---- good-quality range

std::string TVyreAbstract::AllLowQualityMessage(const char* tail) const {
  return std::string("All bases have been marked as 'low quality' for sample ") + ScreenName() +
         "\r\nThis will result in a null length sample!\r\n" + tail;
}

int TVyreAbstract::GoodQVStart() const {
  for (int i = 1; i <= FNoOfBases; ++i) {
    if (CellsMX[i].Trimmed) continue;
    // A good range that would begin on the last of several bases is refused, as it is in
    // SetGoodQVStart. A sample of one base passes.
    if (i == FNoOfBases && i > 1) FailInvariant(AllLowQualityMessage("getGoodQVStart"));
    return i;
  }
  // Reached when no cell is untrimmed: the result is 50 for 100 bases and 0 for a single one.
  // LastGoodBase gives -1 in that state, which is how NoOfGoodBases notices it.
  return FNoOfBases / 2;
}

int TVyreAbstract::LastGoodBase() const {
  for (int i = FNoOfBases; i >= 1; --i)
    if (!CellsMX[i].Trimmed) return i;
  return -1;
}

static std::string CannotMarkAll(const std::string& screenName) {
  return "Cannot mark all bases as 'low quality' (sample " + screenName +
         ")\r\nThis will result in a null length sample!";
}

void TVyreAbstract::SetGoodQVStart(int Value) {
  if (Value < 1 || Value >= FNoOfBases) FailInvariant(CannotMarkAll(ScreenName()));
  const int last = LastGoodBase();
  for (int i = 1; i < Value; ++i) CellsMX[i].Trimmed = true;
  // The end of the range stays put. With 10..80 good among 100 bases, a Value of 20 trims 1..19
  // and clears 20..80, closing any hole there, while 81..100 stay trimmed.
  for (int i = Value; i <= last; ++i) CellsMX[i].Trimmed = false;
  DirtyGoodBases = true;
}

void TVyreAbstract::SetLastGoodBase(int Value) {
  if (Value < 1 || Value > FNoOfBases) FailInvariant(CannotMarkAll(ScreenName()));
  const int first = GoodQVStart();
  // A single trimmed base gives a start of 0, and the max keeps the loop off element 0. With all
  // of 100 bases trimmed the start is 50, so a Value of 80 makes 50..80 good.
  for (int i = std::max(first, 1); i <= Value; ++i) CellsMX[i].Trimmed = false;
  for (int i = Value + 1; i <= FNoOfBases; ++i) CellsMX[i].Trimmed = true;
  DirtyGoodBases = true;
}

int TVyreAbstract::NoOfGoodBases() const {
  // Both ends count, so 10..80 gives 71. With all of 100 bases trimmed it is -1 - 50 + 1 = -50,
  // which fails below.
  const int n = LastGoodBase() - GoodQVStart() + 1;
  if (n < 1) FailInvariant("TVyreAbstract.NoOfGoodBases <= 0");
  return n;
}

double TVyreAbstract::GoodBasesPercent() const {
  const int good = NoOfGoodBases();
  Require(good >= 1 && FNoOfBases >= 1);
  return good * 100.0 / FNoOfBases;
}
