// The QV level of the sample chain: QVs computed from the trace, the dome primitives
// over the four working channels, peak reassignment, N recall and end trimming. The
// numeric work lives in plain functions (qv_measures, dome, end_trim, peak_reassign,
// n_recall); this class supplies them with its cells and trace.
#pragma once
#include <cstdint>

#include <vector>

#include "sanger/base_domes.h"
#include "sanger/eng_settings.h"
#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"
#include "sanger/vyre_abstract.h"

class TVyreAbstractQV : public TVyreAbstract {
public:
  explicit TVyreAbstractQV(TRamLog* aLog);
  void Clear() override;

  // QVs
  void CalculateQVs();
  void QVsFromProbabilities();
  int AverageQV() const;     // over the good-quality range
  int AverageQVAll() const;  // over all bases
  int AveragePeakHeight() const;
  float Noise2SignalPercent(int BasePos);
  bool QVExist() const { return FQVExist; }
  void SetQVExist(bool Value) { FQVExist = Value; }
  bool QvComputedInternally() const { return FQvComputedInt; }

  // Repair and judgement after import
  void ReasignPeaks();
  void RecallNBases();
  char RecallBase(int BasePos);
  char BestTraceForBase(int BasePos, int& DomeStart, int& DomeEnd);
  char BestTraceForBaseEx(int BasePos, int& DomeStart, int& DomeEnd);
  char BestDomeForBase(int BasePos, int& DomeStart, int& DomeEnd) { return BestTraceForBaseEx(BasePos, DomeStart, DomeEnd); }
  // Sets the good-quality range from EngTrim1.
  void TrimEnds();

  // Domes over the working channels (S, DomeStart, DomeEnd are trace positions)
  void ComputeDomeMargins(int BasePos, int& DomeStart, int& DomeEnd);
  int GetDomeStart(int S, const RTrace& T) const;
  int GetDomeEnd(int S, const RTrace& T) const;
  std::int64_t DomeArea(int S, const RTrace& T, int& DomeEnd, int& DomeStart) const;
  std::int64_t DomeAverageHeight(int DomeStart, int DomeEnd, const RTrace& T) const;
  int DomeMaxHeight(int DomeStart, int DomeEnd, const RTrace& T) const;
  int DomePeakHeight(int S, const RTrace& T) const;
  std::int64_t BaseDomeArea(int BasePos) const;
  // Mean dome area of the bases, computed once (while the working channels are filled)
  // and kept until Clear; 0 is a valid mean. Were a mean of 0 taken for "not yet",
  // every caller would walk all bases again (the double-peak search asks once a base),
  // and the N recall, which asks once an N, would raise its threshold part way through
  // as the Ns it called began to count.
  int AverageDomeArea();
  double SmallDomeArea();

  // Working channels, filled for the length of one computation
  void ExtractTraces();
  // From the trace's channels as separate arrays (see RWorkTraces::Fill).
  void ExtractTraces(const std::uint16_t* const channels[4]);
  void FreeTraces();
  bool TracesFilled() const { return FTraces.Filled(); }
  const RTrace& GetTraceByNo(int TraceNo) const { return FTraces.ByNo(TraceNo); }
  const RTrace& GetTraceByBase(char Letter) const { return FTraces.ByBase(Letter); }

  // Channel A helpers
  int MaxPeakHeightA() const;
  int AveragePeakHeightA(int Start, int Stop) const;
  int NormalizeA();

  TTraceView View() const { return {Cells(), Trace()}; }

  int SmallDomeThreshold = 15;  // percent of the average dome area
  bool dbgShowPeakSp = false, dbgShowUnCaR = false, dbgShowPeakHeight = false, dbgShowBackground = false,
       dbgShowAmplitude = false, dbgShowCombined = true;
  REngTrim EngTrim1;  // applied by TrimEnds
  REngTrim EngTrim2;  // stored with the sample only

protected:
  // The letter L chosen for base BasePos (an N) as RecallBase gives it: its probability
  // set to 1 unless L is N or n.
  char RecalledLetter(int BasePos, char L);
  // AverageDomeArea with PeaksInOrder(View()) known (1 or 0) or not (-1).
  int AverageDomeArea(int peaksInOrder);
  // SmallDomeArea with PeaksInOrder(View()) known or not, as for AverageDomeArea.
  double SmallDomeArea(int peaksInOrder);
  // Marks exactly Start..End good and the rest trimmed, whatever the range was before.
  void SetGoodRange(int Start, int End);

  // The base domes over FTraces, shared by AverageDomeArea (before N recall) and the QVs
  // (after it); forgotten whenever FTraces is filled, released when it is freed.
  TDomeRecords FDomes;
  int FAverageDomeArea = 0;
  bool FAverageDomeAreaComputed = false;
  bool FQvComputedInt = false;
  bool FQVExist = false;
  RWorkTraces FTraces;
};

// Fills the working channels for a scope unless they already are, and empties them
// at its end (also on an exception) only when it filled them.
class TWorkTracesScope {
public:
  // channels, when given, hold the trace's channels as separate arrays to fill from.
  explicit TWorkTracesScope(TVyreAbstractQV& s, const std::uint16_t* const* channels = nullptr)
      : FSample(s), FOwner(!s.TracesFilled()) {
    if (!FOwner) return;
    if (channels) s.ExtractTraces(channels);
    else s.ExtractTraces();
  }
  ~TWorkTracesScope() {
    if (FOwner) FSample.FreeTraces();
  }
  TWorkTracesScope(const TWorkTracesScope&) = delete;
  TWorkTracesScope& operator=(const TWorkTracesScope&) = delete;

private:
  TVyreAbstractQV& FSample;
  bool FOwner;
};
