// The channel that best explains an N: the strongest dome at the base's peak.
#pragma once
#include "sanger/trace_view.h"

// Letter of the channel with the highest score (mean + top + area) div 3 among the
// domes larger than smallDomeArea; the first channel wins a tie. When none qualifies
// the base's own letter comes back and the margins are not written.
char BestTraceForBase(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                      int& DomeStart, int& DomeEnd);

// The same for a base with peaks in order (PeaksInOrder), whose domes' stopping peaks
// are known: prev[c] and next[c] the nearest peaks left and right of the base's of
// bases that stop channel c's domes (0 for none; see NoteDomeStop).
char BestTraceBetweenStops(const TTraceView& v, const RWorkTraces& w, int BasePos, double smallDomeArea,
                           const int prev[4], const int next[4], int& DomeStart, int& DomeEnd);
