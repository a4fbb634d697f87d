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
