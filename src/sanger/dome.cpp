/*
 * Finds the limits of the dome around a trace position in one channel and measures the area,
 * heights and overlap there. The start and end searches walk outwards to a valley, then pull the
 * margin in when a neighbouring base of the same channel peaks inside it. The area and peak height
 * routines build on these two limits, while the plateau variants shift them towards the middle of
 * a flat valley.
 */
#include "sanger/dome.h"

#include <algorithm>

#include "sanger/invariant.h"

namespace {
// Heights are read at the view's own positions, so the channel must be as long as the trace.
void RequireChannel(const TTraceView& v, const RTrace& T) {
  Require(!T.Height.empty() && T.Height.size() == v.trace.size());
}
void RequireSpan(int DS, int DE, const RTrace& T) {
  Require(DS >= 1 && DE < static_cast<int>(T.Height.size()));
}
}  // namespace

int GetDomeStart(const TTraceView& v, int S, const RTrace& T) {
  RequireChannel(v, T);
  Require(S >= 1 && S <= v.NoOfSamples());
  const char c = UpCaseAscii(T.Color);
  Require(c == 'A' || c == 'C' || c == 'G' || c == 'N' || c == 'T');
  const auto& H = T.Height;
  int margin = S;
  for (int k = S; k >= 2; --k) {
    if (H[k - 1] >= H[k]) {
      margin = k;
      break;
    }
  }
  if (S == 1) return margin;
  // Only a neighbouring peak at or right of the walked margin can pull it in.
  int prev = 0;
  // The search begins left of S, so the base at S never counts as its own neighbour.
  for (size_t k = FirstLinkFrom(v.links, S); k-- > 0 && v.links[k].Pos >= margin;) {
    if (v.LinkCarriesBaseOf(v.links[k], T.Color)) {
      prev = v.links[k].Pos;
      break;
    }
  }
  if (prev > 0 && margin <= prev) {
    // With the valley at 10 and a neighbour at 14, the start becomes 14 + 4 / 2 = 16. A neighbour
    // close to S can push it past S, which the final min undoes.
    margin = prev + (prev - margin) / 2;
    if (margin <= prev) margin = prev + 1;
  }
  return std::min(margin, S);
}

int GetDomeEnd(const TTraceView& v, int S, const RTrace& T) {
  RequireChannel(v, T);
  const int n = v.NoOfSamples();
  Require(S >= 1 && S <= n);
  const auto& H = T.Height;
  int margin = S;
  for (int k = S; k <= n - 2; ++k) {
    // The first point no higher than both its neighbours ends the dome, so a flat stretch ends it
    // too.
    if (H[k] >= H[k + 1] && H[k + 1] <= H[k + 2]) {
      margin = k + 1;
      break;
    }
  }
  int next = 0;
  for (size_t k = FirstLinkFrom(v.links, S + 1); k < v.links.size() && v.links[k].Pos <= margin; ++k) {
    if (v.LinkCarriesBaseOf(v.links[k], T.Color)) {
      next = v.links[k].Pos;
      break;
    }
  }
  if (next > 0 && margin >= next) {
    // Mirrors the start: a valley at 30 and a neighbour at 26 give 26 - 4 / 2 = 24.
    margin = next - (margin - next) / 2;
    if (margin >= next) margin = next - 1;
  }
  return std::max(margin, S);
}

std::int64_t DomeArea(const TTraceView& v, int S, const RTrace& T, int& DomeEnd, int& DomeStart) {
  DomeStart = GetDomeStart(v, S, T);
  DomeEnd = GetDomeEnd(v, S, T);
  if (DomeStart <= 0 || DomeEnd <= 0 || DomeEnd < DomeStart) return 0;
  std::int64_t sum = 0;
  for (int s = DomeStart; s <= DomeEnd; ++s) sum += T.Height[s];
  return sum;
}

std::int64_t DomeAverageHeight(int DS, int DE, const RTrace& T) {
  if (DE <= DS) return 0;
  RequireSpan(DS, DE, T);
  std::int64_t sum = 0;
  for (int s = DS; s <= DE; ++s) sum += T.Height[s];
  return sum / (DE - DS);
}

int DomeMaxHeight(int DS, int DE, const RTrace& T) {
  if (DE < DS) return 0;
  RequireSpan(DS, DE, T);
  return *std::max_element(T.Height.begin() + DS, T.Height.begin() + DE + 1);
}

int DomePeakHeight(const TTraceView& v, int S, const RTrace& T) {
  return DomeMaxHeight(GetDomeStart(v, S, T), GetDomeEnd(v, S, T), T);
}

int DomeStartOnPlateau(const TTraceView& v, int S, const RTrace& T) {
  const int m = GetDomeStart(v, S, T);
  if (m == -1) return m;
  const auto h = T.Height[m];
  if (h <= 50) return m;
  for (int i = m - 1; i >= 1; --i)
    if (T.Height[i] != h) return m - (m - i - 1) / 2;
  return m;
}

int DomeEndOnPlateau(const TTraceView& v, int S, const RTrace& T) {
  const int m = GetDomeEnd(v, S, T);
  if (m == -1) return m;
  const auto h = T.Height[m];
  if (h <= 50) return m;
  for (int i = m + 1; i <= v.NoOfSamples(); ++i)
    if (T.Height[i] != h) return m + (i - m - 1) / 2;
  return m;
}

std::int64_t TraceOverlap(int From, int To, const RTrace& T1, const RTrace& T2) {
  const int last = static_cast<int>(std::min(T1.Height.size(), T2.Height.size())) - 1;
  Require(From >= 1 && From <= last && To >= From);
  // An end past the shorter channel is cut, whereas a start outside it fails the check above.
  To = std::min(To, last);
  std::int64_t sum = 0;
  // Heights 5, 9 against 7, 4 share 5 + 4 = 9.
  for (int s = From; s <= To; ++s) sum += std::min(T1.Height[s], T2.Height[s]);
  return sum;
}
