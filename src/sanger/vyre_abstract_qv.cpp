/*
 * Adds quality values to the sample model: it derives one for each base from the trace, averages
 * them, recalls N bases, trims the ends and rescales channel A. Dome work runs over FTraces,
 * working copies of the four channels. Several methods open a TWorkTracesScope before using them,
 * while RecallBase and BestTraceForBase open none and leave that to their caller. The average dome
 * area is computed once and cached, and SmallDomeArea turns it into the threshold used when
 * recalling.
 */
#include "sanger/vyre_abstract_qv.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "kestro/assertion.h"
#include "kestro/numeric_helpers.h"
#include "sanger/base_domes.h"
#include "sanger/dome.h"
#include "sanger/end_trim.h"
#include "sanger/invariant.h"
#include "sanger/n_recall.h"
#include "sanger/peak_reassign.h"

TVyreAbstractQV::TVyreAbstractQV(TRamLog* aLog) : TVyreAbstract(aLog) {
  InitEngTrim(EngTrim1);
  InitEngTrim(EngTrim2);
}

void TVyreAbstractQV::Clear() {
  TVyreAbstract::Clear();
  FQVExist = false;
  FQvComputedInt = false;
  // The cached average belongs to the old trace; left valid, it would set the recall threshold for
  // the next one.
  FAverageDomeAreaComputed = false;
  FAverageDomeArea = 0;
  FreeTraces();
}

// ---- QVs

void TVyreAbstractQV::CalculateQVs() {
  if (!HasChroma()) throw std::runtime_error("Non chromatogram file!");
  // With fewer than 7 bases the QVs and both flags stay as they were, so a normal return does not
  // prove that QVs exist.
  if (FNoOfBases < 7) return;
  // Kept per thread: a folder of traces reuses its memory.
  thread_local TQvData data;
  {
    // The block ends this scope early, because choosing the QVs needs only the measures and the
    // cells.
    TWorkTracesScope scope(*this);
    ComputeQvData(View(), FTraces, data, FDomes);
  }
  const RQvChoice choice{dbgShowPeakSp, dbgShowUnCaR, dbgShowPeakHeight, dbgShowBackground, dbgShowAmplitude,
                         dbgShowCombined};
  // Combined takes the short way only when the five single measures are all off. Any other mix
  // goes to QvFromMeasures base by base.
  const bool combined = !choice.PeakSp && !choice.UnCaR && !choice.PeakHeight && !choice.Background &&
                        !choice.Amplitude && choice.Combined;
  // Plain pointers: a QV is a byte, whose store could otherwise be taken to change the
  // arrays' addresses and the count.
  RCell5* cells = CellsMX.data();
  const RTempQvData* measures = data.data();
  const int n = FNoOfBases;
  if (combined) {
    // The usual choice, without looking at the switches for every base.
    SetCombinedQvs(measures, cells, n);
  } else {
    for (int i = 1; i <= n; ++i)
      cells[i].QV = static_cast<std::uint8_t>(QvFromMeasures(measures[i], CellLetter(cells[i]), choice));
  }
  FQVExist = true;
  FQvComputedInt = true;
  RamLog().AddVerb("  QVs computed with DNA Tolvo's internal algorithm.");
}

void TVyreAbstractQV::QVsFromProbabilities() {
  for (int i = 1; i <= FNoOfBases; ++i) {
    const RBaseProb& p = CellsMX[i].CellProb;
    // Scores of A 12, C 40, G 3 and T 0 give a QV of 40. FQVExist is not raised here, and the
    // averages below require it.
    CellsMX[i].QV = std::max({p.A, p.C, p.G, p.T});
  }
}

int TVyreAbstractQV::AverageQV() const {
  KAssert(FQVExist, "This sample has no QV info.");
  const int first = GoodQVStart(), last = LastGoodBase();
  std::int64_t sum = 0;
  for (int i = first; i <= last; ++i) sum += CellsMX[i].QV;
  // The division drops the fraction: 20, 25, 30 and 30 sum to 105 and give 26. An empty range
  // makes NoOfGoodBases throw, so the divisor is at least 1.
  return static_cast<int>(sum / NoOfGoodBases());
}

int TVyreAbstractQV::AverageQVAll() const {
  KAssert(FQVExist, "This sample has no QV info.");
  // An empty sample yields 0 here, whereas AverageQV fails on one.
  if (FNoOfBases < 1) return 0;
  std::int64_t sum = 0;
  for (int i = 1; i <= FNoOfBases; ++i) sum += CellsMX[i].QV;
  return static_cast<int>(sum / FNoOfBases);
}

// The leading :: reaches the free function; without it, lookup would stop at the member of the
// same name.
int TVyreAbstractQV::AveragePeakHeight() const { return ::AveragePeakHeight(View()); }

float TVyreAbstractQV::Noise2SignalPercent(int BasePos) {
  TWorkTracesScope scope(*this);
  return ::Noise2SignalPercent(View(), FTraces, BasePos);
}

// ---- repair and judgement

void TVyreAbstractQV::ReasignPeaks() { ReassignPeaks(CellsMX, Chroma); }

void TVyreAbstractQV::RecallNBases() {
  bool anyN = false;
  for (int i = 1; i <= FNoOfBases && !anyN; ++i) anyN = UpCaseAscii(CellLetter(CellsMX[i])) == 'N';
  // Leaves before the working channels are needed when there is nothing to recall.
  if (!anyN) return;
  TWorkTracesScope scope(*this);
  const TTraceView v = View();
  const size_t size = v.trace.size();
  const bool channelsFit = FTraces.A.Height.size() == size && FTraces.C.Height.size() == size &&
                           FTraces.G.Height.size() == size && FTraces.T.Height.size() == size;
  // The two-pass method takes the nearest noted bases as the nearest peaks, which holds only while
  // peaks follow base order. Otherwise each N is recalled by walking the trace, also from left to
  // right.
  if (!channelsFit || !PeaksInOrder(v)) {
    for (int i = 1; i <= FNoOfBases; ++i)
      if (UpCaseAscii(CellLetter(CellsMX[i])) == 'N') setBase(i, RecallBase(i));
    return;
  }
  // The same, base by base, with each dome's stopping peaks taken from two passes
  // instead of walking the trace for them: those on the right from the letters before
  // the recall (a base is recalled before any on its right), those on the left as they
  // become.
  // The stops on the right are kept for the Ns only, the last N's first.
  const double small = SmallDomeArea(1);
  auto letterByte = [this](int i) { return static_cast<unsigned char>(CellLetter(CellsMX[i])); };
  thread_local std::vector<std::array<int, 4>> nextOfN;
  nextOfN.clear();
  TDomeStops after;
  for (int i = FNoOfBases; i >= 1; --i) {
    const unsigned char b = letterByte(i);
    if (TDomeStops::StopsAll(b)) [[unlikely]] {
      const int* c = after.Channels();
      // Copied before this base is noted, so the four positions describe only bases to its right.
      nextOfN.push_back({c[0], c[1], c[2], c[3]});
    }
    after.Note(b, CellsMX[i].Ptr2Smpl);
  }
  TDomeStops before;
  size_t k = nextOfN.size();
  for (int i = 1; i <= FNoOfBases; ++i) {
    if (TDomeStops::StopsAll(letterByte(i))) [[unlikely]] {
      int DS = 0, DE = 0;
      // The stops were pushed from the right, so reading from the back restores base order:
      // entries for bases 5, 20 and 40 lie as 40, 20, 5 and come out as 5, 20, 40. Both passes
      // test a base before it is changed, so they pick the same ones and k ends at 0.
      const char L = BestTraceBetweenStops(v, FTraces, i, small, before.Channels(), nextOfN[--k].data(), DS, DE);
      setBase(i, RecalledLetter(i, L));
    }
    // The letter is read again after setBase, so a recalled base counts with its new letter for
    // the bases after it.
    before.Note(letterByte(i), CellsMX[i].Ptr2Smpl);
  }
}

char TVyreAbstractQV::RecallBase(int BasePos) {
  int DS = 0, DE = 0;
  // The cell's scores may change here but its letter does not; the caller stores the result with
  // setBase.
  return RecalledLetter(BasePos, BestTraceForBase(BasePos, DS, DE));
}

char TVyreAbstractQV::RecalledLetter(int BasePos, char L) {
  // Without a better letter, the cell keeps its old scores.
  if (L == 'N' || L == 'n') return L;
  RBaseProb& p = CellsMX[BasePos].CellProb;
  p = RBaseProb{};
  switch (L) {
    case 'A': p.A = 1; break;
    case 'C': p.C = 1; break;
    case 'G': p.G = 1; break;
    default: p.T = 1; break;
  }
  return L;
}

char TVyreAbstractQV::BestTraceForBase(int BasePos, int& DomeStart, int& DomeEnd) {
  const double small = SmallDomeArea();
  return ::BestTraceForBase(View(), FTraces, BasePos, small, DomeStart, DomeEnd);
}

char TVyreAbstractQV::BestTraceForBaseEx(int BasePos, int& DomeStart, int& DomeEnd) {
  // For callers with no scope open. The plain BestTraceForBase leaves the scope to its caller, so
  // a run of bases can share one.
  TWorkTracesScope scope(*this);
  return BestTraceForBase(BasePos, DomeStart, DomeEnd);
}

void TVyreAbstractQV::TrimEnds() {
  Require(EngTrim1.GoodBasesNr > 0);
  Require(EngTrim1.WindLength > 0);
  Require(EngTrim1.GoodQVTresh > 0);
  DirtyGoodBases = true;
  const RGoodRange r = TrimRange(CellsMX, EngTrim1, FQVExist);
  SetGoodRange(r.Start, r.End);
}

void TVyreAbstractQV::SetGoodRange(int Start, int End) {
  // Tested before any flag changes, so a refused range leaves the old trimming. Of 100 bases,
  // 99..99 passes and 100..100 does not.
  if (Start < 1 || Start >= FNoOfBases || End < Start || End > FNoOfBases)
    FailInvariant("Cannot mark all bases as 'low quality' (sample " + ScreenName() +
                  ")\r\nThis will result in a null length sample!");
  // Three plain runs rather than two comparisons per base.
  for (int i = 1; i < Start; ++i) CellsMX[i].Trimmed = true;
  for (int i = Start; i <= End; ++i) CellsMX[i].Trimmed = false;
  for (int i = End + 1; i <= FNoOfBases; ++i) CellsMX[i].Trimmed = true;
  DirtyGoodBases = true;
}

// ---- domes

void TVyreAbstractQV::ComputeDomeMargins(int BasePos, int& DomeStart, int& DomeEnd) {
  if (BasePos < 1 || BasePos > FNoOfBases) FailInvariant(std::to_string(BasePos));
  const char letter = CellLetter(CellsMX[BasePos]);
  Require(ChannelOfLetter(letter) >= 0);
  // The channel is taken straight from Chroma, so this works without the working channels, at the
  // price of an extraction per call.
  const RTrace X = ExtractChannel(Chroma, letter);
  const int S = getPtr2Smpl(BasePos);
  DomeStart = GetDomeStart(S, X);
  DomeEnd = GetDomeEnd(S, X);
}

int TVyreAbstractQV::GetDomeStart(int S, const RTrace& T) const { return ::GetDomeStart(View(), S, T); }
int TVyreAbstractQV::GetDomeEnd(int S, const RTrace& T) const { return ::GetDomeEnd(View(), S, T); }

// DomeEnd comes before DomeStart here, unlike in ComputeDomeMargins. Both are int references, so
// swapped arguments would still compile.
std::int64_t TVyreAbstractQV::DomeArea(int S, const RTrace& T, int& DomeEnd, int& DomeStart) const {
  return ::DomeArea(View(), S, T, DomeEnd, DomeStart);
}

std::int64_t TVyreAbstractQV::DomeAverageHeight(int DomeStart, int DomeEnd, const RTrace& T) const {
  return ::DomeAverageHeight(DomeStart, DomeEnd, T);
}

int TVyreAbstractQV::DomeMaxHeight(int DomeStart, int DomeEnd, const RTrace& T) const {
  return ::DomeMaxHeight(DomeStart, DomeEnd, T);
}

int TVyreAbstractQV::DomePeakHeight(int S, const RTrace& T) const { return ::DomePeakHeight(View(), S, T); }

std::int64_t TVyreAbstractQV::BaseDomeArea(int BasePos) const {
  CheckAssert(BasePos);
  const char letter = CellLetter(CellsMX[BasePos]);
  // A letter without a channel adds no area here, whereas ComputeDomeMargins fails on one.
  if (ChannelNo(letter) < 0) return 0;
  int DS, DE;
  return DomeArea(CellsMX[BasePos].Ptr2Smpl, GetTraceByBase(letter), DE, DS);
}

int TVyreAbstractQV::AverageDomeArea() { return AverageDomeArea(-1); }

int TVyreAbstractQV::AverageDomeArea(int peaksInOrder) {
  // Reusing the first result keeps the threshold steady while a run of recalls changes letters.
  if (FAverageDomeAreaComputed) return FAverageDomeArea;
  // This 0 is not cached, so a later call with the channels filled still computes the average.
  if (!TracesFilled() || FNoOfBases < 1) return 0;
  const TTraceView v = View();
  std::int64_t sum = 0;
  // A negative argument means the order has not been tested. RecallNBases passes 1 because it has
  // just checked it.
  if (peaksInOrder < 0) peaksInOrder = PeaksInOrder(v);
  if (!peaksInOrder) {
    for (int i = 1; i <= FNoOfBases; ++i) sum += BaseDomeArea(i);
  } else if (DomeRecordsApply(v, FTraces, true)) {
    // The same areas with each dome found once, kept for the QVs.
    BaseDomeRecords(v, FTraces, FDomes);
    for (int i = 1; i <= FNoOfBases; ++i) {
      const RDomeRecord& d = FDomes[static_cast<size_t>(i)];
      if (ChannelNo(CellLetter(CellsMX[i])) >= 0 && d.span.DE >= d.span.DS) sum += d.area;
    }
  } else {
    std::vector<RDomeSpan> domes;
    BaseDomeSpans(v, FTraces, domes);
    for (int i = 1; i <= FNoOfBases; ++i) {
      const char letter = CellLetter(CellsMX[i]);
      const RDomeSpan& d = domes[static_cast<size_t>(i)];
      if (ChannelNo(letter) < 0 || d.DE < d.DS) continue;
      const std::uint16_t* H = GetTraceByBase(letter).Height.data();
      for (int s = d.DS; s <= d.DE; ++s) sum += H[s];
    }
  }
  // Bases that added nothing still count in the divisor: areas of 900, 0 and 600 average 500.
  FAverageDomeArea = static_cast<int>(sum / FNoOfBases);
  FAverageDomeAreaComputed = true;
  return FAverageDomeArea;
}

double TVyreAbstractQV::SmallDomeArea() { return SmallDomeArea(-1); }

double TVyreAbstractQV::SmallDomeArea(int peaksInOrder) {
  // SmallDomeThreshold is a percentage. At 7, an average of 505 gives 35.35, and the cast keeps
  // that fraction.
  return static_cast<double>(AverageDomeArea(peaksInOrder)) * SmallDomeThreshold / 100;
}

// ---- working channels

void TVyreAbstractQV::ExtractTraces() {
  // The records describe the old channels, so they are dropped before new heights arrive.
  FDomes.Forget();
  FTraces.Fill(Chroma);
}

void TVyreAbstractQV::ExtractTraces(const std::uint16_t* const channels[4]) {
  FDomes.Forget();
  FTraces.Fill(Chroma, channels);
}

// The records go with the channels they were made over: kept, they would cost a
// sample about 56 bytes a base for its whole life (a folder of 2,000 traces, 90 MB).
void TVyreAbstractQV::FreeTraces() {
  FDomes.Release();
  FTraces.Free();
}

// ---- channel A

int TVyreAbstractQV::MaxPeakHeightA() const {
  Require(HasChroma());
  int m = 0;
  for (int s = 1; s <= FSamples; ++s) m = std::max<int>(m, Chroma[s].HeightA);
  return m;
}

int TVyreAbstractQV::AveragePeakHeightA(int Start, int Stop) const {
  // Both ends are included and Stop is not below Start, so the divisor is at least 1.
  Require(Start >= 1 && Stop >= Start && Stop <= FSamples);
  std::int64_t sum = 0;
  for (int s = Start; s <= Stop; ++s) sum += Chroma[s].HeightA;
  return static_cast<int>(sum / (Stop - Start + 1));
}

int TVyreAbstractQV::NormalizeA() {
  // Widened before multiplying, since two heights of 65535 give a product beyond 32 signed bits.
  const std::int64_t r = static_cast<std::int64_t>(AveragePeakHeight()) * MaxPeakHeightA() / 2;
  for (int i = 1; i <= FSamples; ++i) {
    // The window lies ahead of i, so it averages heights not yet rescaled. It shrinks near the
    // end: of 1000 positions, 800 uses 801..1000, and the last uses itself.
    std::int64_t m = AveragePeakHeightA(std::max(1, std::min(i + 1, FSamples)), std::min(FSamples, i + 350));
    // A flat stretch averages 0, which would otherwise be a divisor below.
    if (m == 0) m = 1;
    if (m >= r) continue;
    // With r 3,000,000 and m 1500 the factor is 20, so a height of 150 becomes 3000. A result
    // above 65535 fails before it is narrowed, when earlier positions have already been rescaled.
    const int h = RoundHalfUp(Chroma[i].HeightA * (static_cast<double>(r) / m / 100));
    Require(h <= 65535);
    Chroma[i].HeightA = static_cast<std::uint16_t>(h);
  }
  return -77;
}
