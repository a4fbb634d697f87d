// The dome of every base in its own channel, found once per sample and shared by every
// measure that needs it (background, amplitude, the mean dome area of N recall).
#pragma once
#include <vector>

#include "sanger/trace_view.h"

struct RDomeSpan {
  int DS = 0, DE = 0;  // trace positions; both 0 for a letter without a channel
};

// Peaks rise strictly through 1..NoOfSamples, each peak's position names its base and
// no other position names one: the positions that carry a base are the peaks, in order.
bool PeaksInOrder(const TTraceView& v);

// out[i] = {GetDomeStart, GetDomeEnd} at base i's peak in the channel of its letter (by
// ChannelOfLetter), element 0 unused. With peaks in order (peaksInOrder = PeaksInOrder(v))
// the neighbouring peak that can pull a margin in is looked up by base number instead of
// walking the trace for it, and each walk is kept in w.Walks for the next call over the
// same channels (N recall, then the QVs); otherwise each base is measured by
// GetDomeStart/GetDomeEnd (and fails as they do).
void BaseDomeSpans(const TTraceView& v, const RWorkTraces& w, bool peaksInOrder, std::vector<RDomeSpan>& out);

// Notes the peak of a base of letter l as the latest that stops the domes of its channel
// (last[0..3]): an exact upper-case A, C, G or T stops its own channel, an N or n every
// channel, any other letter none.
inline void NoteDomeStop(int* last, char l, int peak) {
  if (l == 'N' || l == 'n') {
    last[0] = last[1] = last[2] = last[3] = peak;
    return;
  }
  const int ch = ChannelNo(l);
  if (ch >= 0) last[ch] = peak;
}

// {GetDomeStart, GetDomeEnd} of a peak at S in channel ch (0..3) of w, with peaks in
// order: prev and next are the nearest peaks left and right of S of bases that stop the
// channel's domes (0 for none).
RDomeSpan DomeBetweenStops(const RWorkTraces& w, int ch, int S, int prev, int next);
