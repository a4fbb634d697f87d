// Placement of a sequence inside a longer one: rows over P, columns over Q, filled like the
// local alignment's rows (diagonal and up first, then the rare left steps) but without a floor.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "assembler/align_buffers.h"
#include "assembler/align_memory.h"
#include "assembler/align_scan.h"
#include "assembler/alignment_engine.h"
#include "assembler/seed_window.h"

namespace {
// Codes: kDiag both advance; kLeft a Q character against a gap in P; kUp a P character
// against a gap in Q.
constexpr std::uint8_t kDiag = 1, kUp = 2, kLeft = 3;
constexpr int kBlock = 16;

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Row i from row i-1 (indexed by the Q position). Ties: diagonal, then left, then up.
// This form serves 64-bit scores; FillRow32 is the usual one.
template <class S>
void FillRow(const unsigned char* q, unsigned char pi, int n, const S* prev, S* cur, S* best,
             std::uint8_t* dir, S Left = 0) {
  cur[0] = Left;
  dir[0] = 0;
  for (int k = 1; k <= n; ++k) {
    const S d = prev[k - 1] + (q[k - 1] == pi ? 1 : -1);
    const S u = prev[k] - 2;
    const bool up = u > d;
    best[k] = up ? u : d;
    cur[k] = best[k];
    dir[k] = up ? kUp : kDiag;
  }
  // The left step takes the cell when it beats both others, or ties an up step.
  for (int s = 1; s <= n; s += kBlock) {
    const int t = std::min(s + kBlock, n + 1);
    int any = 0;
    for (int k = s; k < t; ++k) any |= cur[k - 1] - 2 + (dir[k] == kUp) > best[k];
    if (!any) continue;
    for (int k = s; k < t; ++k) {
      const S l = cur[k - 1] - 2;
      if (l > best[k] || (l == best[k] && dir[k] == kUp)) {
        cur[k] = l;
        dir[k] = kLeft;
      }
    }
  }
}

// The same row in 32 bits: diagonal and up steps, the left steps as a prefix maximum
// G(k) = max(E(k), G(k-1) - 2), then the codes of the cells where the left step won or tied
// an up step.
ALIGN_KERNEL_CLONES
void FillRow32(const unsigned char* q, unsigned char pi, int n, const std::int32_t* prev,
               std::int32_t* cur, std::int32_t* best, std::uint8_t* dir, std::int32_t Left = 0) {
  for (int k = 1; k <= n; ++k) {
    const std::int32_t d = prev[k - 1] + (q[k - 1] == pi ? 1 : -1);
    const std::int32_t u = prev[k] - 2;
    const bool up = u > d;
    best[k] = up ? u : d;
    dir[k] = up ? kUp : kDiag;
  }
  best[0] = Left;
  dir[0] = 0;
  PrefixMaxScan(best, cur, n, -2);
  for (int k = 1; k <= n; ++k) {
    const std::int32_t l = cur[k - 1] - 2;
    const bool left = l > best[k] || (l == best[k] && dir[k] == kUp);
    dir[k] = left ? kLeft : dir[k];
  }
}

// The values of row i alone, for the pass that only finds the end row; Left is the value of
// the cell left of the first one (0 in Q's column 0).
ALIGN_KERNEL_CLONES
void ScoreRow32(const unsigned char* q, unsigned char pi, int n, const std::int32_t* prev,
                std::int32_t* cur, std::int32_t* best, std::int32_t Left = 0) {
  for (int k = 1; k <= n; ++k) {
    const std::int32_t d = prev[k - 1] + (q[k - 1] == pi ? 1 : -1);
    const std::int32_t u = prev[k] - 2;
    best[k] = u > d ? u : d;
  }
  best[0] = Left;
  PrefixMaxScan(best, cur, n, -2);
}

template <class S>
void ScoreRow(const unsigned char* q, unsigned char pi, int n, const S* prev, S* cur, S Left = 0) {
  cur[0] = Left;
  for (int k = 1; k <= n; ++k) {
    const S d = prev[k - 1] + (q[k - 1] == pi ? 1 : -1);
    cur[k] = std::max({d, S(prev[k] - 2), S(cur[k - 1] - 2)});
  }
}

struct TRowSpan {
  int From = 0;  // the row whose values the fill starts from
  int To = 0;    // the last row filled
};

constexpr std::int64_t kNone = -(std::int64_t{1} << 28);  // no path reaches the cell

// The diagonals (row minus column) a fill may keep to; every diagonal by default.
struct RDiagonals {
  std::int64_t Low = -(std::int64_t{1} << 40), High = std::int64_t{1} << 40;
};

// Rows first..last on the diagonals of band: row i from prev into cur by row(i, off,
// cells, left) over the columns off+1..off+cells, those k with i - k in the band (the whole
// row where the band misses it), left being the value of the cell before them; the cells
// around them are taken as unreached and column 0 keeps its 0, so every path on those
// diagonals scores as in all the rows, the others no higher. The first row where Q's last
// column, inside the band, scores above top becomes endRow.
template <class S, class Row>
void BandedRows(int first, int last, int n, RDiagonals band, S*& prev, S*& cur, S& top, int& endRow, Row&& row) {
  for (int i = first; i <= last; ++i) {
    std::int64_t lo = std::max<std::int64_t>(1, i - band.High), hi = std::min<std::int64_t>(n, i - band.Low);
    if (lo > hi) lo = 1, hi = n;  // the whole row where the band misses it
    const int off = static_cast<int>(lo - 1), cells = static_cast<int>(hi - lo + 1);
    row(i, off, cells, off == 0 ? S(0) : S(kNone));
    cur[0] = 0;
    if (hi == n && cur[n] > top) {
      top = cur[n];
      endRow = i;
    }
    if (hi < n) std::fill_n(cur + hi + 1, std::min<std::int64_t>(kRowPad, n - hi), S(kNone));  // written past the band
    std::swap(prev, cur);
  }
}

// Fills rows From+1..To, row From's values given in prev; the codes of row r go to
// Dir row r - From. The first row where Q's last column scores best is kept in endRow
// (row 0 counts with its 0 when From is 0). With diagonals, only the cells on them
// (BandedRows).
template <class S>
void FillRows(const unsigned char* p, const unsigned char* q, int n, TRowSpan rows, S* prev,
              TAlignBuffers& buf, S& top, int& endRow, RDiagonals band = {}) {
  const size_t stride = static_cast<size_t>(n) + 1;
  S* cur = buf.template Rows<S>()[1].data();
  S* best = buf.template Rows<S>()[2].data();
  std::fill_n(cur, stride + kRowPad, S(kNone));
  cur[0] = 0;
  std::fill_n(best, stride + kRowPad, S(0));
  BandedRows<S>(rows.From + 1, rows.To, n, band, prev, cur, top, endRow, [&](int i, int off, int cells, S left) {
    std::uint8_t* dir = buf.Dir.data() + static_cast<size_t>(i - rows.From) * stride + off;
    if constexpr (sizeof(S) == 4) FillRow32(q + off, p[i - 1], cells, prev + off, cur + off, best + off, dir, left);
    else FillRow<S>(q + off, p[i - 1], cells, prev + off, cur + off, best + off, dir, left);
  });
}

// The diagonals a path into Q's last column at endRow scoring top keeps to: it has at most
// (n - top) / 2 letters of P against gaps and fewer of Q, each moving it one diagonal.
RDiagonals PathDiagonals(int endRow, int n, std::int64_t top) {
  const std::int64_t slack = std::max<std::int64_t>(0, (n - top) / 2) + 1, end = endRow - n;
  if (2 * slack + 1 >= n) return {};
  return {end - slack, end + slack};
}

// Follows the codes back from (endRow, n); the result is the row before Q's first
// character, or -1 when the path would leave the rows filled.
int Backtrace(std::string& Q, const TAlignBuffers& buf, TRowSpan rows, int endRow) {
  const int n = static_cast<int>(Q.size());
  const size_t stride = static_cast<size_t>(n) + 1;
  std::string out;
  int i = endRow, k = n;
  while (k >= 1) {
    if (i == rows.From && rows.From > 0) return -1;
    switch (buf.Dir[static_cast<size_t>(i - rows.From) * stride + k]) {
      case kUp: out += '^'; --i; break;
      case kDiag: out += Q[--k]; --i; break;
      default: out += Q[--k]; break;
    }
  }
  Q.assign(out.rbegin(), out.rend());
  return i;
}

// Every row with all codes; row 0 lets a leading part of Q cost nothing.
template <class S>
int PlaceWhole(const std::string& P, std::string& Q, TAlignBuffers& buf) {
  const int m = static_cast<int>(P.size()), n = static_cast<int>(Q.size());
  const size_t stride = static_cast<size_t>(n) + 1;
  if (!SizeDirections(buf, (static_cast<std::uint64_t>(m) + 1) * stride)) return -2;
  S* prev = buf.template Rows<S>()[0].data();
  std::fill_n(prev, stride + kRowPad, S(0));
  std::fill_n(buf.Dir.data(), stride, kLeft);
  S top = prev[n];
  int endRow = 0;
  const TRowSpan rows{0, m};
  FillRows<S>(reinterpret_cast<const unsigned char*>(P.data()), reinterpret_cast<const unsigned char*>(Q.data()),
              n, rows, prev, buf, top, endRow);
  return Backtrace(Q, buf, rows, endRow);
}

// A short Q in a long P (a read in a pre-contig): a pass over the scores alone finds the
// end row and keeps every Interval-th row; the codes are then filled from the kept row
// before the path's reach. A best path to Q's last column scores at least -len(Q) (the
// plain diagonal does), so it spans at most 2 len(Q) rows, and rows filled from exact
// values are exact: the result is the one the whole matrix gives.
template <class S>
int PlaceLong(const std::string& P, std::string& Q, TAlignBuffers& buf, int Interval) {
  const int m = static_cast<int>(P.size()), n = static_cast<int>(Q.size());
  const size_t stride = static_cast<size_t>(n) + 1, width = stride + kRowPad;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(P.data());
  const unsigned char* q = reinterpret_cast<const unsigned char*>(Q.data());
  std::vector<S> kept((static_cast<size_t>(m) / static_cast<size_t>(Interval) + 1) * width, S(0));
  S* prev = buf.template Rows<S>()[0].data();
  S* cur = buf.template Rows<S>()[1].data();
  S* best = buf.template Rows<S>()[2].data();
  std::fill_n(prev, width, S(0));
  std::fill_n(cur, width, S(0));
  std::fill_n(best, width, S(0));
  S top = prev[n];
  int endRow = 0;
  for (int i = 1; i <= m; ++i) {
    if constexpr (sizeof(S) == 4) ScoreRow32(q, p[i - 1], n, prev, cur, best);
    else ScoreRow<S>(q, p[i - 1], n, prev, cur);
    if (cur[n] > top) {
      top = cur[n];
      endRow = i;
    }
    if (i % Interval == 0) std::copy_n(cur, width, kept.begin() + static_cast<std::ptrdiff_t>(i / Interval) * width);
    std::swap(prev, cur);
  }
  const int from = std::max(0, (endRow - 2 * n - 2) / Interval * Interval);
  const TRowSpan rows{from, endRow};
  if (!SizeDirections(buf, (static_cast<std::uint64_t>(endRow - from) + 1) * stride)) return -2;
  prev = buf.template Rows<S>()[0].data();  // FillRows takes the other two rows
  std::copy_n(kept.begin() + static_cast<std::ptrdiff_t>(from / Interval) * width, width, prev);
  std::fill_n(buf.Dir.data(), stride, kLeft);
  S again = std::numeric_limits<S>::min();
  int endAgain = from;
  FillRows<S>(p, q, n, rows, prev, buf, again, endAgain, PathDiagonals(endRow, n, top));
  return Backtrace(Q, buf, rows, endRow);
}

// The row a window starts from: row 0 as the whole matrix has it (a leading part of Q
// free); any later row lets a path start only at Q's column 0.
template <class S>
void StartRow(S* row, std::size_t width, int from) {
  std::fill_n(row, width, from == 0 ? S(0) : S(kNone));
  row[0] = 0;
}

// Scores the window's rows only on its words' diagonals, as far off as Reach: row i
// the columns k with i - k from Low - Reach - 1 to High + Reach + 1 (BandedRows).
template <class S>
void ScoreBand(const unsigned char* p, const unsigned char* q, int n, const TSeedWindow& w, std::int64_t Reach,
               S* prev, S* cur, S* best, std::size_t width, S& top, int& endRow) {
  StartRow(prev, width, w.First - 1);
  std::fill_n(cur, width, S(kNone));
  cur[0] = 0;
  const RDiagonals band{w.LowDiagonal - Reach - 1, w.HighDiagonal + Reach + 1};
  BandedRows<S>(w.First, w.Last, n, band, prev, cur, top, endRow, [&](int i, int off, int cells, S left) {
    if constexpr (sizeof(S) == 4) ScoreRow32(q + off, p[i - 1], cells, prev + off, cur + off, best + off, left);
    else ScoreRow<S>(q + off, p[i - 1], cells, prev + off, cur + off, left);
  });
}

// A read in a long pre-contig, scored only in the windows around the diagonals its words
// lie on. Every path scoring above the hit-free bound holds a word, so it lies in that
// word's window and scores there as in the whole matrix (no best path into it starts
// before the window); the first best end row and the codes along its path are then the
// whole matrix's. -1 when the windows' best is not above the bound (or they would cover
// most of P): only the whole matrix can tell then.
template <class S>
int PlaceSeeded(const std::string& P, std::string& Q, TAlignBuffers& buf, const TTextWordIndex* Words) {
  const int m = static_cast<int>(P.size()), n = static_cast<int>(Q.size());
  const std::int64_t bound = PlaceHitFreeBound(kSeedWord, n);
  std::vector<int> diagonals;
  CountSeedRoad(TSeedRoad::Tried);
  if (!AlignSeedWindows || bound < 0 || !WordHitDiagonals(P, Q, kSeedWord, 16 * static_cast<std::size_t>(n), diagonals, Words) ||
      diagonals.empty())
    return -1;
  const std::int64_t reach = PlaceReach(n, bound);
  const std::vector<TSeedWindow> windows = HitWindows(std::move(diagonals), n, reach, m);
  std::int64_t height = 0;
  for (const TSeedWindow& w : windows) height += w.Last - w.First + 1;
  if (2 * height > m) return -1;
  const std::size_t stride = static_cast<std::size_t>(n) + 1, width = stride + kRowPad;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(P.data());
  const unsigned char* q = reinterpret_cast<const unsigned char*>(Q.data());
  S* prev = buf.template Rows<S>()[0].data();
  S* cur = buf.template Rows<S>()[1].data();
  S* best = buf.template Rows<S>()[2].data();
  S top = 0;  // row 0 scores 0 in Q's last column
  int endRow = 0;
  // The windows with the most word occurrences first; the first row of the highest score
  // is kept whatever the order. A window whose occurrences cannot carry a path as high as
  // the best so far (PlaceHitFreeBound with its hits) can neither win nor tie: passed over.
  std::vector<TSeedWindow> order = windows;
  std::stable_sort(order.begin(), order.end(), [](const TSeedWindow& x, const TSeedWindow& y) { return x.Hits > y.Hits; });
  for (const TSeedWindow& w : order) {
    if (PlaceHitFreeBound(kSeedWord, n, w.Hits) < top) continue;
    S windowTop = std::numeric_limits<S>::min();
    int windowRow = w.First - 1;
    ScoreBand<S>(p, q, n, w, reach, prev, cur, best, width, windowTop, windowRow);
    if (windowTop > top || (windowTop == top && windowRow < endRow)) {
      top = windowTop;
      endRow = windowRow;
    }
  }
  if (top <= bound) return -1;
  CountSeedRoad(TSeedRoad::Decided);
  // A path scoring top has at most (n - top) / 2 letters of P against gaps, so it spans
  // at most n + (n - top) / 2 rows.
  const std::int64_t span = n + (n - static_cast<std::int64_t>(top)) / 2 + 2;
  const TRowSpan rows{static_cast<int>(std::max<std::int64_t>(0, endRow - span)), endRow};
  if (!SizeDirections(buf, (static_cast<std::uint64_t>(endRow - rows.From) + 1) * stride)) return -2;
  StartRow(prev, width, rows.From);
  std::fill_n(buf.Dir.data(), stride, kLeft);
  S again = std::numeric_limits<S>::min();
  int endAgain = rows.From;
  FillRows<S>(p, q, n, rows, prev, buf, again, endAgain, PathDiagonals(endRow, n, top));
  return Backtrace(Q, buf, rows, endRow);
}

template <class S>
int Place(const std::string& P, std::string& Q, TAlignBuffers& buf, const TTextWordIndex* Words) {
  const std::int64_t m = static_cast<std::int64_t>(P.size()), n = static_cast<std::int64_t>(Q.size());
  const int interval = static_cast<int>(std::max<std::int64_t>(256, n));
  if (m >= 4 * n + 2 * interval) {
    std::string placed = Q;
    int r;
    try {
      r = PlaceSeeded<S>(P, placed, buf, Words);
      if (r == -1) r = PlaceLong<S>(P, placed = Q, buf, interval);
    } catch (const std::bad_alloc&) {
      return -2;
    }
    if (r != -1) {
      if (r >= 0) Q = std::move(placed);
      return r;
    }
  }
  return PlaceWhole<S>(P, Q, buf);
}
}  // namespace

int SubStringAlign(std::string P, std::string& Q, const TTextWordIndex* Words) {
  P = WithoutBlanks(std::move(P));
  std::string q = WithoutBlanks(Q);
  // Every score and every sum the row passes form stays well inside 32 bits.
  const bool narrow = 2 * (static_cast<std::int64_t>(P.size()) + q.size() + 16) <= (std::int64_t{1} << 28) &&
                      !AlignForceWideScores;
  TAlignBuffers& buf = ThreadAlignBuffers();
  std::uint64_t needed = 0;
  if (!PrepareAlignBuffers(buf, P.size(), q.size(), !narrow, needed)) {
    ReportAlignMemoryFailure(2, needed);
    return -1;
  }
  const int r = narrow ? Place<std::int32_t>(P, q, buf, Words) : Place<std::int64_t>(P, q, buf, Words);
  TrimAlignBuffers(buf);
  if (r < 0) {
    ReportAlignMemoryFailure(2, needed);
    return -1;
  }
  Q = std::move(q);
  return r;
}
