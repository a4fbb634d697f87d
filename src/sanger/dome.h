// Domes: the rise and fall of one channel around a peak, bounded by the nearest local
// minimum and never reaching the peak of a neighbouring base of the same letter (or
// an N). Positions S, DomeStart and DomeEnd are trace positions 1..NoOfSamples; every
// channel T must be indexed like the trace (extracted from the same sample).
#pragma once
#include <cstdint>

#include "sanger/trace_view.h"

int GetDomeStart(const TTraceView& v, int S, const RTrace& T);
// Never beyond NoOfSamples.
int GetDomeEnd(const TTraceView& v, int S, const RTrace& T);
// Sum of T's heights over the dome around S; 0 when the margins are unusable.
std::int64_t DomeArea(const TTraceView& v, int S, const RTrace& T, int& DomeEnd, int& DomeStart);
// Sum over DS..DE divided by the distance DE - DS (not the number of positions).
std::int64_t DomeAverageHeight(int DS, int DE, const RTrace& T);
int DomeMaxHeight(int DS, int DE, const RTrace& T);
int DomePeakHeight(const TTraceView& v, int S, const RTrace& T);

// Dome margins moved to the middle of a flat run of heights above 50 (clipped tops).
int DomeStartOnPlateau(const TTraceView& v, int S, const RTrace& T);
int DomeEndOnPlateau(const TTraceView& v, int S, const RTrace& T);

// Sum over From..To of the smaller of the two channels.
std::int64_t TraceOverlap(int From, int To, const RTrace& T1, const RTrace& T2);
