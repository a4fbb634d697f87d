// The five per-base quality measures and their combination into a QV 0..100. Each
// measure is held in single precision, as stored, before the minimum and the rounding.
#pragma once
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "sanger/base_domes.h"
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

// Mean over the non-gap bases of the highest channel at each peak; all bases divide.
int AveragePeakHeight(const TTraceView& v);
// Percent of the base's dome in its own channel that the highest other channel shares.
float Noise2SignalPercent(const TTraceView& v, const RWorkTraces& w, int BasePos);

// All measures of all bases (the sample needs at least 7 bases and a trace).
TQvData ComputeQvData(const TTraceView& v, const RWorkTraces& w);
// The same into d, reusing its storage.
void ComputeQvData(const TTraceView& v, const RWorkTraces& w, TQvData& d);
// The same with the base domes kept in records (see BaseDomeRecords): those made over the
// same channels of w for an earlier set of letters serve where they still apply.
void ComputeQvData(const TTraceView& v, const RWorkTraces& w, TQvData& d, TDomeRecords& records);
namespace qv_columns {
// The measures that whole columns give, element i for base i.
struct RMeasureColumns {
  const float *PeakSp, *UnCaR, *UnCaR7, *UnCaR3, *PeakHeight;
};
// Every measure of bases 1..n into d[1..n]: those of the columns c, and Background and
// Amplitude from the bases' dome records (records[i] for base i, made over the channels
// whose heights are H[0..3]); wide: four bases at a time with AVX2 (only where
// CpuHasAvx2()), the same double arithmetic, bit for bit.
void MeasuresOfBases(const RMeasureColumns& c, const std::uint16_t* const H[4], const RDomeRecord* records, int n,
                     RTempQvData* d, bool wide);
}  // namespace qv_columns

// The smallest of the five measures as std::min over {PeakHeight, Background, Amplitude,
// PeakSp, UnCaR} gives it: the earlier wins a tie, and a NaN is kept only in first place.
// Each step is one minss, so the smallest costs no branch.
inline float CombinedMeasure(const RTempQvData& d) {
  float m = d.PeakHeight;
  m = d.Background < m ? d.Background : m;
  m = d.Amplitude < m ? d.Amplitude : m;
  m = d.PeakSp < m ? d.PeakSp : m;
  return d.UnCaR < m ? d.UnCaR : m;
}

// RoundHalfUp(std::clamp(q, 0, 100)) without a branch: a NaN gives 0. Within 0..100 a
// float plus 0.5 is exact in double, so truncation rounds half up.
inline int QvOfMeasure(float q) {
#if defined(__SSE2__)
  // maxss gives its second operand for a NaN; the compiler would branch on the plain form.
  const float c = _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(q), _mm_setzero_ps()), _mm_set_ss(100.0f)));
#else
  float c = q > 0.0f ? q : 0.0f;
  c = c < 100.0f ? c : 100.0f;
#endif
  return static_cast<int>(static_cast<double>(c) + 0.5);
}

// cells[i].QV = QvOfBase(CombinedMeasure(d[i]), CellLetter(cells[i])) for bases 1..n,
// four bases at a time where SSE2 allows.
void SetCombinedQvs(const RTempQvData* d, RCell5* cells, int n);

// The measure that choice makes the QV (-777 when no switch is set, which gives QV 0).
inline float ChosenMeasure(const RTempQvData& d, const RQvChoice& choice) {
  if (choice.PeakSp) return d.PeakSp;
  if (choice.UnCaR) return d.UnCaR;
  if (choice.PeakHeight) return d.PeakHeight;
  if (choice.Background) return d.Background;
  if (choice.Amplitude) return d.Amplitude;
  if (choice.Combined) return CombinedMeasure(d);
  return -777.0f;
}

// The QV of a base with the letter from its chosen measure q; an N gets 0.
inline int QvOfBase(float q, char letter) {
  const int qv = QvOfMeasure(q);
  return letter == 'N' || letter == 'n' ? 0 : qv;
}

// The QV of one base from its measures; an N gets 0.
inline int QvFromMeasures(const RTempQvData& d, char letter, const RQvChoice& choice) {
  return QvOfBase(ChosenMeasure(d, choice), letter);
}
