#include "sanger/cell_trace_ops.h"

#include <algorithm>
#include <cstdint>

#include "sanger/dna_utils.h"
#include "sanger/letters.h"

int NearestBase(std::span<const RSample> trace, int sample) {
  const int s = CountOf(trace);
  for (int d = 1;; ++d) {
    const bool leftIn = sample - d >= 1, rightIn = sample + d <= s;
    if (!leftIn && !rightIn) return -1;
    if (leftIn && trace[sample - d].Ptr2Base > 0) return trace[sample - d].Ptr2Base;
    if (rightIn && trace[sample + d].Ptr2Base > 0) return trace[sample + d].Ptr2Base;
  }
}

int MidPeak(std::span<const RCell5> cells, int noOfSamples, int index, bool& noRoom) {
  const int n = CountOf(cells);
  int a = 0;
  for (int i = index; i >= 1 && a == 0; --i) a = cells[i].Ptr2Smpl;
  int b = 0;
  for (int i = index + 1; i <= n && b == 0; ++i) b = cells[i].Ptr2Smpl;
  if (b == 0) b = noOfSamples;
  const int mid = a + (b - a) / 2;
  noRoom = mid == a || mid == b;
  return mid;
}

namespace {
// A new position at q (1..S+1): positions q.. move up by one and q keeps a copy of its
// old content (an empty position at the end); cells follow their moved peaks.
void WidenAt(ACells& cells, AChromaMX& trace, int q) {
  const RSample copy = q < static_cast<int>(trace.size()) ? trace[q] : RSample{};
  trace.insert(trace.begin() + q, copy);
  trace[q].Ptr2Base = 0;
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i].Ptr2Smpl >= q) ++cells[i].Ptr2Smpl;
}

void Link(ACells& cells, AChromaMX& trace, int base, int pos) {
  cells[base].Ptr2Smpl = pos;
  trace[pos].Ptr2Base = base;
}

void EnsureElementZero(ACells& cells) {
  if (cells.empty()) cells.resize(1);
}
}  // namespace

void InsertCell(ACells& cells, AChromaMX& trace, int before, RCell5 cell) {
  EnsureElementZero(cells);
  cell.Trimmed = before >= 2 && cells[before - 1].Trimmed;
  cell.Ptr2Smpl = 0;
  int peak = 0;
  if (!trace.empty()) {
    bool noRoom = false;
    peak = MidPeak(cells, CountOf(trace), before - 1, noRoom);
    if (noRoom) ++peak;
    if (noRoom || peak > CountOf(trace) || trace[peak].Ptr2Base > 0) WidenAt(cells, trace, peak);
    for (size_t p = 1; p < trace.size(); ++p)
      if (trace[p].Ptr2Base >= before) ++trace[p].Ptr2Base;
  }
  cells.insert(cells.begin() + before, cell);
  if (!trace.empty()) Link(cells, trace, before, peak);
}

void PrependCell(ACells& cells, AChromaMX& trace, RCell5 cell) {
  EnsureElementZero(cells);
  cell.Trimmed = cells.size() > 1 && cells[1].Trimmed;
  cell.Ptr2Smpl = 0;
  cells.insert(cells.begin() + 1, cell);
  if (trace.empty()) return;
  trace.resize(trace.size() + 12);
  for (size_t p = 1; p < trace.size(); ++p)
    if (trace[p].Ptr2Base > 0) ++trace[p].Ptr2Base;
  if (trace[1].Ptr2Base > 0) WidenAt(cells, trace, 1);
  Link(cells, trace, 1, 1);
}

void AppendCell(ACells& cells, AChromaMX& trace, RCell5 cell) {
  EnsureElementZero(cells);
  cell.Trimmed = cells.size() > 1 && cells.back().Trimmed;
  cell.Ptr2Smpl = 0;
  cells.push_back(cell);
  if (trace.empty()) return;
  trace.resize(trace.size() + 24);
  Link(cells, trace, CountOf(cells), CountOf(trace) - 12);
}

void RemoveCell(ACells& cells, AChromaMX& trace, int pos) {
  for (size_t p = 1; p < trace.size(); ++p) {
    std::int32_t& b = trace[p].Ptr2Base;
    if (b == pos) b = 0;
    else if (b > pos) --b;
  }
  cells.erase(cells.begin() + pos);
}

void ReverseComplementCells(ACells& cells, AChromaMX& trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  if (s > 0) {
    std::reverse(trace.begin() + 1, trace.end());
    for (size_t p = 1; p < trace.size(); ++p) {
      RSample& r = trace[p];
      std::swap(r.HeightA, r.HeightT);
      std::swap(r.HeightC, r.HeightG);
      if (r.Ptr2Base > 0) r.Ptr2Base = n - r.Ptr2Base + 1;
    }
  }
  if (n > 0) std::reverse(cells.begin() + 1, cells.end());
  for (size_t i = 1; i < cells.size(); ++i) {
    RCell5& c = cells[i];
    if (c.Base <= 0xFF) c.Base = LetterCode(ComplementBase(static_cast<char>(c.Base)));
    if (s > 0 && c.Ptr2Smpl > 0) c.Ptr2Smpl = s - c.Ptr2Smpl + 1;
  }
}

int HighestChannel(const RSample& s) { return std::max({s.HeightA, s.HeightC, s.HeightG, s.HeightT}); }

int ChannelHeight(const RSample& s, char letter) {
  switch (UpCaseAscii(letter)) {
    case 'A': return s.HeightA;
    case 'C': return s.HeightC;
    case 'G': return s.HeightG;
    case 'T': return s.HeightT;
    default: return 0;
  }
}

int MeanPeakHeight(std::span<const RCell5> cells, std::span<const RSample> trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  if (n < 1 || s < 1) return 0;
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) {
    if (CellLetter(cells[i]) == '-') continue;
    sum += HighestChannel(trace[std::clamp(cells[i].Ptr2Smpl, 1, s)]);
  }
  return static_cast<int>(sum / n);
}

int CountUnsolvedMismatches(std::span<const RCell5> cells, bool skipTrimmed) {
  int count = 0;
  for (int i = 1; i <= CountOf(cells); ++i)
    if (cells[i].MismStatus == msMisUnsolved && !(skipTrimmed && cells[i].Trimmed)) ++count;
  return count;
}

int ClearLinksOutside(std::span<RCell5> cells, std::span<RSample> trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  int cleared = 0;
  auto clear = [&cleared](std::int32_t& link, int last) {
    if (link == 0 || (link >= 1 && link <= last)) return;
    link = 0;
    ++cleared;
  };
  if (s > 0)
    for (int i = 1; i <= n; ++i) clear(cells[i].Ptr2Smpl, s);
  for (int p = 1; p <= s; ++p) clear(trace[p].Ptr2Base, n);
  return cleared;
}

std::string PeakLinkProblem(std::span<const RCell5> cells, std::span<const RSample> trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  int lastPeak = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = cells[i].Ptr2Smpl;
    if (p == 0) continue;
    if (p < 0 || p > s) return "base " + std::to_string(i) + " peaks outside the trace at " + std::to_string(p);
    if (trace[p].Ptr2Base != i)
      return "base " + std::to_string(i) + " peaks at " + std::to_string(p) + " which points to base " +
             std::to_string(trace[p].Ptr2Base);
    if (p <= lastPeak) return "peak of base " + std::to_string(i) + " does not rise";
    lastPeak = p;
  }
  return {};
}

std::string LinkProblem(std::span<const RCell5> cells, std::span<const RSample> trace) {
  std::string problem = PeakLinkProblem(cells, trace);
  if (!problem.empty()) return problem;
  const int n = CountOf(cells), s = CountOf(trace);
  for (int p = 1; p <= s; ++p) {
    const int b = trace[p].Ptr2Base;
    if (b == 0) continue;
    if (b < 0 || b > n || cells[b].Ptr2Smpl != p)
      return "position " + std::to_string(p) + " points to base " + std::to_string(b) + " which does not point back";
  }
  return {};
}
