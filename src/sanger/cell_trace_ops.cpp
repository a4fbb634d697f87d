/*
 * Edits base cells and trace together, then measures peaks and checks links. A link is stored
 * twice, as the cell's Ptr2Smpl and as an entry in the trace's list sorted by position, so moving
 * positions must touch both, while renumbering bases touches only the list. An insertion makes
 * room first, renumbers the later bases, and links the new cell last. PeakLinkProblem and
 * LinkProblem test whether both sides still agree.
 */
#include "sanger/cell_trace_ops.h"

#include <algorithm>
#include <cstdint>

#include "sanger/dna_utils.h"
#include "sanger/letters.h"

int NearestBase(const AChromaMX& trace, int sample) {
  const int s = CountOf(trace);
  const std::span<const RTraceLink> links = trace.Links();
  // Links before this index lie left of sample and the rest lie at or after it, so two walks
  // outwards find the neighbours. The right walk passes over a link at sample itself.
  const size_t at = FirstLinkFrom(links, sample);
  const RTraceLink* left = nullptr;
  for (size_t k = at; k-- > 0 && links[k].Pos >= 1;)
    if (links[k].Base > 0) {
      left = &links[k];
      break;
    }
  const RTraceLink* right = nullptr;
  for (size_t k = at; k < links.size() && links[k].Pos <= s; ++k)
    if (links[k].Pos > sample && links[k].Base > 0) {
      right = &links[k];
      break;
    }
  // The left one wins a tie.
  if (left && (!right || sample - left->Pos <= right->Pos - sample)) return left->Base;
  return right ? right->Base : -1;
}

int MidPeak(std::span<const RCell5> cells, int noOfSamples, int index, bool& noRoom) {
  const int n = CountOf(cells);
  int a = 0;
  for (int i = index; i >= 1 && a == 0; --i) a = cells[i].Ptr2Smpl;
  int b = 0;
  for (int i = index + 1; i <= n && b == 0; ++i) b = cells[i].Ptr2Smpl;
  if (b == 0) b = noOfSamples;
  // Peaks 10 and 21 give 10 + 11 / 2 = 15. Peaks 10 and 11 give 10, which is taken, so noRoom is
  // set. Without a peak on the left a stays 0, and a next peak at 1 leaves no room either.
  const int mid = a + (b - a) / 2;
  noRoom = mid == a || mid == b;
  return mid;
}

namespace {
// A new position at q (1..S+1): positions q.. move up by one and q keeps a copy of its
// old content (an empty position at the end); cells follow their moved peaks.
void WidenAt(ACells& cells, AChromaMX& trace, int q) {
  trace.InsertPosition(static_cast<size_t>(q));
  // The cell peaking at q moves too, as its link does in InsertPosition, so q is left free for the
  // caller to link.
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i].Ptr2Smpl >= q) ++cells[i].Ptr2Smpl;
}

void Link(ACells& cells, AChromaMX& trace, int base, int pos) {
  cells[base].Ptr2Smpl = pos;
  trace.SetBase(pos, base);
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
    // With neighbours at 10 and 11 the new peak becomes 11; WidenAt then moves the old 11 to 12 on
    // both sides. After a last base at the trace end the new peak is S+1, a position that WidenAt
    // adds.
    if (noRoom) ++peak;
    if (noRoom || peak > CountOf(trace) || trace.Base(peak) > 0) WidenAt(cells, trace, peak);
    // Later bases are renumbered before the new link exists; linking first would push the new
    // base's own number up as well.
    for (RTraceLink& l : trace.LinksToRenumber())
      if (l.Pos >= 1 && l.Base >= before) ++l.Base;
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
  for (RTraceLink& l : trace.LinksToRenumber())
    if (l.Pos >= 1 && l.Base > 0) ++l.Base;
  // The new cell still has Ptr2Smpl 0, so WidenAt moves the other peaks and leaves this one alone.
  if (trace.Base(1) > 0) WidenAt(cells, trace, 1);
  Link(cells, trace, 1, 1);
}

void AppendCell(ACells& cells, AChromaMX& trace, RCell5 cell) {
  EnsureElementZero(cells);
  cell.Trimmed = cells.size() > 1 && cells.back().Trimmed;
  cell.Ptr2Smpl = 0;
  cells.push_back(cell);
  if (trace.empty()) return;
  trace.resize(trace.size() + 24);
  // A trace of 100 positions grows to 124 and the peak lands at 112, past every old position, so
  // it cannot meet an existing link.
  Link(cells, trace, CountOf(cells), CountOf(trace) - 12);
}

void RemoveCell(ACells& cells, AChromaMX& trace, int pos) {
  // The link goes before the renumbering: otherwise base pos + 1 would already be numbered pos and
  // lose its link too.
  trace.RemoveLinksIf([pos](const RTraceLink& l) { return l.Pos >= 1 && l.Base == pos; });
  for (RTraceLink& l : trace.LinksToRenumber())
    if (l.Pos >= 1 && l.Base > pos) --l.Base;
  cells.erase(cells.begin() + pos);
}

void ReverseComplementCells(ACells& cells, AChromaMX& trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  if (s > 0) {
    // This mirrors the positions in the link list as well, but keeps the base numbers, which are
    // mapped separately below.
    trace.ReversePositions();
    for (size_t p = 1; p < trace.size(); ++p) {
      RTracePoint& r = trace[p];
      std::swap(r.HeightA, r.HeightT);
      std::swap(r.HeightC, r.HeightG);
    }
    for (RTraceLink& l : trace.LinksToRenumber())
      if (l.Pos >= 1 && l.Base > 0) l.Base = n - l.Base + 1;
  }
  if (n > 0) std::reverse(cells.begin() + 1, cells.end());
  for (size_t i = 1; i < cells.size(); ++i) {
    RCell5& c = cells[i];
    // A code above 0xFF does not fit a char and would be cut by the cast, so it stays as it is.
    if (c.Base <= 0xFF) c.Base = LetterCode(ComplementBase(static_cast<char>(c.Base)));
    // Must match the mapping in ReversePositions. With N = 5 and S = 100, base 2 at peak 30
    // becomes base 4 at peak 71.
    if (s > 0 && c.Ptr2Smpl > 0) c.Ptr2Smpl = s - c.Ptr2Smpl + 1;
  }
}

int HighestChannel(const RTracePoint& s) { return std::max({s.HeightA, s.HeightC, s.HeightG, s.HeightT}); }

int ChannelHeight(const RTracePoint& s, char letter) {
  switch (UpCaseAscii(letter)) {
    case 'A': return s.HeightA;
    case 'C': return s.HeightC;
    case 'G': return s.HeightG;
    case 'T': return s.HeightT;
    default: return 0;
  }
}

int MeanPeakHeight(std::span<const RCell5> cells, std::span<const RTracePoint> trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  if (n < 1 || s < 1) return 0;
  // Peaks reach 65535, so a 32-bit sum could overflow beyond 32768 bases.
  std::int64_t sum = 0;
  for (int i = 1; i <= n; ++i) {
    if (CellLetter(cells[i]) == '-') continue;
    // A base without a peak (0) is clamped to position 1 and adds the height found there.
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

int ClearLinksOutside(std::span<RCell5> cells, AChromaMX& trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  int cleared = 0;
  // Without a trace there is no range to test against, so the cells keep their peaks.
  if (s > 0)
    for (int i = 1; i <= n; ++i) {
      std::int32_t& link = cells[i].Ptr2Smpl;
      if (link == 0 || (link >= 1 && link <= s)) continue;
      link = 0;
      ++cleared;
    }
  cleared += static_cast<int>(trace.RemoveLinksIf(
      [n, s](const RTraceLink& l) { return l.Pos >= 1 && l.Pos <= s && (l.Base < 1 || l.Base > n); }));
  return cleared;
}

std::string PeakLinkProblem(std::span<const RCell5> cells, const AChromaMX& trace) {
  const int n = CountOf(cells), s = CountOf(trace);
  const std::span<const RTraceLink> links = trace.Links();
  std::size_t at = 0;  // the link search starts from the last peak's
  int lastPeak = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = cells[i].Ptr2Smpl;
    if (p == 0) continue;
    if (p < 0 || p > s) return "base " + std::to_string(i) + " peaks outside the trace at " + std::to_string(p);
    // Peaks normally rise, so starting at the previous link keeps each search short; a falling
    // peak is still found correctly.
    at = FirstLinkFrom(links, p, at);
    const std::int32_t b = at < links.size() && links[at].Pos == p ? links[at].Base : 0;
    if (b != i)
      return "base " + std::to_string(i) + " peaks at " + std::to_string(p) + " which points to base " +
             std::to_string(b);
    if (p <= lastPeak) return "peak of base " + std::to_string(i) + " does not rise";
    lastPeak = p;
  }
  return {};
}

std::string LinkProblem(std::span<const RCell5> cells, const AChromaMX& trace) {
  std::string problem = PeakLinkProblem(cells, trace);
  if (!problem.empty()) return problem;
  const int n = CountOf(cells), s = CountOf(trace);
  for (const RTraceLink& l : trace.Links()) {
    const int p = l.Pos, b = l.Base;
    if (p < 1 || p > s) continue;
    // The range test comes first because b indexes the cells. This catches a leftover link whose
    // base peaks elsewhere, which the walk over the bases cannot see.
    if (b < 0 || b > n || cells[b].Ptr2Smpl != p)
      return "position " + std::to_string(p) + " points to base " + std::to_string(b) + " which does not point back";
  }
  return {};
}
