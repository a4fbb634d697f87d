// The five per-base quality measures and their combination into a QV 0..100. Each
// measure is held in single precision, as stored, before the minimum and the rounding.
#pragma once
#include <vector>

#include "sanger/trace_view.h"

struct RTempQvData {
  float PeakSp = 0, UnCaR = 0, UnCaR7 = 0, UnCaR3 = 0, PeakHeight = 0, Background = 0, Amplitude = 0;
};
using TQvData = std::vector<RTempQvData>;  // by base number; element 0 unused

// Which measure becomes the QV: the first switch set, in declaration order.
struct RQvChoice {
  bool PeakSp = false, UnCaR = false, PeakHeight = false, Background = false, Amplitude = false;
  bool Combined = true;
};

// Bases left (L) and right (R) of base i that a window of half-width w takes in.
void BaseWindow(int i, int n, int w, int& L, int& R);

// For each channel c and position s: the largest height of another channel that does
// not exceed c's height there (0 when none), with maxima per block of positions so a
// window's maximum is read in a few steps.
class TUncalledHeights {
public:
  TUncalledHeights() = default;
  explicit TUncalledHeights(const RWorkTraces& w) { Assign(w); }
  // Recomputes the tables for w, reusing their storage.
  void Assign(const RWorkTraces& w);
  // Largest value for channel c (0..3) over positions from..to; 0 for an empty range.
  int RangeMax(int c, int from, int to) const;

private:
  static constexpr int kBlock = 16;
  std::vector<std::uint16_t> FAt[4], FBlock[4];
};

float PeakSpacingMeasure(const TTraceView& v, int i);
// 100 - uncalled / called x 100 over the window of half-width w.
float UnCaRMeasure(const TTraceView& v, const TUncalledHeights& u, int i, int w);
// Mean over the non-gap bases of the highest channel at each peak; all bases divide.
int AveragePeakHeight(const TTraceView& v);
float PeakHeightMeasure(const TTraceView& v, int i, int average);
float Noise2SignalPercent(const TTraceView& v, const RWorkTraces& w, int BasePos);
float BackgroundMeasure(const TTraceView& v, const RWorkTraces& w, int i);
float AmplitudeMeasure(const TTraceView& v, const RWorkTraces& w, int i);

// All measures of all bases (the sample needs at least 7 bases and a trace).
TQvData ComputeQvData(const TTraceView& v, const RWorkTraces& w);
// The same into d, reusing its storage.
void ComputeQvData(const TTraceView& v, const RWorkTraces& w, TQvData& d);
// The QV of one base from its measures; an N gets 0.
int QvFromMeasures(const RTempQvData& d, char letter, const RQvChoice& choice);
