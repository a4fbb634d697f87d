// Local alignment: row after row of B, each row filled in three passes that the compiler
// can vectorize (diagonal and up steps; the rare left steps; zero marks and row maximum).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "assembler/align_buffers.h"
#include "assembler/align_memory.h"
#include "assembler/align_scan.h"
#include "assembler/alignment_engine.h"
#include "assembler/best_cell.h"

namespace {
// Direction codes; kZero marks a cell whose score is 0 (the backtrace stops there).
constexpr std::uint8_t kDiag = 1, kUp = 2, kLeft = 3, kZero = 4, kStep = 3;
constexpr int kBlock = 8;
constexpr int kPad = kRowPad;

void SetNoAlignment(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA,
                    int& EndB) {
  EndA = static_cast<int>(A.size());
  EndB = static_cast<int>(B.size());
  StartA = EndA + 1;
  StartB = EndB + 1;
  A.clear();
  B.clear();
}

// Row j from row j-1 (both indexed by the A position, column 0 always 0); returns its maximum.
// This form serves the 64-bit scores; FillRow32 below is the usual one.
template <class S>
S FillRow(const unsigned char* a, unsigned char bj, int m, S match, S mismatch, S gap,
          const S* prev, S* cur, S*, std::uint8_t* dir) {
  for (int i = 1; i <= m; ++i) {
    const S d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const S u = prev[i] + gap;
    const bool up = u > d;
    dir[i] = up ? kUp : kDiag;
    cur[i] = up ? (u > 0 ? u : 0) : (d > 0 ? d : 0);
  }
  // A left step wins where the cell to the left plus the gap beats both others. Where that
  // sum is not above 0 the cell scores 0 whichever step wins, and the backtrace never reads
  // its direction; so only a sum above the floored score changes anything. Most blocks
  // have no such cell, and those that do are walked in order.
  for (int s = 1; s <= m; s += kBlock) {
    const int t = std::min(s + kBlock, m + 1);
    int any = 0;
    for (int i = s; i < t; ++i) any |= cur[i - 1] + gap > cur[i];
    if (!any) continue;
    for (int i = s; i < t; ++i) {
      const S l = cur[i - 1] + gap;
      if (l > cur[i]) {
        cur[i] = l;
        dir[i] = kLeft;
      }
    }
  }
  S top = 0;
  for (int i = 1; i <= m; ++i) {
    top = cur[i] > top ? cur[i] : top;
    dir[i] |= cur[i] == 0 ? kZero : 0;
  }
  return top;
}

// The usual row: 32-bit scores, rows padded by kPad cells. Pass 1 takes the diagonal and up
// steps; pass 2 adds the left steps as a prefix maximum, H(i) = max(E(i), H(i-1) + gap);
// pass 3 marks where the left step won, the zero cells and the row maximum.
// A left step that only ties, or that cannot lift the cell above 0, is no win: the cell's
// value is the same and a zero cell's direction is never read.
ALIGN_KERNEL_CLONES
std::int32_t FillRow32(const unsigned char* a, unsigned char bj, int m, std::int32_t match,
                       std::int32_t mismatch, std::int32_t gap, const std::int32_t* prev,
                       std::int32_t* cur, std::int32_t* floored, std::uint8_t* dir) {
  for (int i = 1; i <= m; ++i) {
    const std::int32_t d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const std::int32_t u = prev[i] + gap;
    const bool up = u > d;
    dir[i] = up ? kUp : kDiag;
    const std::int32_t e = up ? u : d;
    floored[i] = e > 0 ? e : 0;
  }
  floored[0] = 0;
  PrefixMaxScan(floored, cur, m, gap);
  std::int32_t top = 0;
  for (int i = 1; i <= m; ++i) {
    const bool left = cur[i - 1] + gap > floored[i];
    dir[i] = static_cast<std::uint8_t>((left ? kLeft : dir[i]) | (cur[i] == 0 ? kZero : 0));
    top = cur[i] > top ? cur[i] : top;
  }
  return top;
}

// Follows the directions back from (endA, endB) to a zero cell or an edge; A and B become
// the aligned segments. DirAt(i, j) is a cell's direction code, or -1 where none was
// filled: then false, with nothing changed.
template <class DirAt>
bool TraceBack(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB, int endA, int endB,
               DirAt dirAt) {
  std::string outA, outB;
  int i = endA, j = endB;
  while (i >= 1 && j >= 1) {
    const int code = dirAt(i, j);
    if (code < 0) return false;
    if (code & kZero) break;
    switch (code & kStep) {
      case kDiag: outA += A[--i]; outB += B[--j]; break;
      case kLeft: outA += A[--i]; outB += '-'; break;
      default: outA += '-'; outB += B[--j]; break;
    }
  }
  StartA = i + 1;
  StartB = j + 1;
  EndA = endA;
  EndB = endB;
  A.assign(outA.rbegin(), outA.rend());
  B.assign(outB.rbegin(), outB.rend());
  return true;
}

// Fills the matrix, then follows the directions back from the last best cell.
template <class S>
void Align(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
           const REngScor& Scor, TAlignBuffers& buf) {
  const int m = static_cast<int>(A.size()), n = static_cast<int>(B.size());
  const size_t stride = static_cast<size_t>(m) + 1;
  // a[i - 1] and b[j - 1] are the 1-based positions i and j
  const unsigned char* a = reinterpret_cast<const unsigned char*>(A.data());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(B.data());
  std::vector<S>* rows = buf.template Rows<S>();
  S* prev = rows[0].data();
  S* cur = rows[1].data();
  S* best = rows[2].data();
  std::fill_n(prev, stride + kPad, S(0));
  std::fill_n(cur, stride + kPad, S(0));
  std::fill_n(best, stride + kPad, S(0));
  S top = 0;
  int endA = m, endB = n;
  for (int j = 1; j <= n; ++j) {
    std::uint8_t* dir = buf.Dir.data() + static_cast<size_t>(j) * stride;
    S rowTop;
    if constexpr (sizeof(S) == 4)
      rowTop = FillRow32(a, b[j - 1], m, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur, best, dir);
    else
      rowTop = FillRow<S>(a, b[j - 1], m, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur, best, dir);
    if (rowTop >= top) {
      top = rowTop;
      endB = j;
      endA = LastIndexOf(cur, m, rowTop);
    }
    std::swap(prev, cur);
  }
  TraceBack(A, B, StartA, StartB, EndA, EndB, endA, endB,
            [&](int i, int j) { return int{buf.Dir[static_cast<size_t>(j) * stride + static_cast<size_t>(i)]}; });
}

// The directions of the best path, filled only over the diagonals it can reach. The path
// ends at End and scores End.Score with at most min(EndA, EndB) diagonal steps, each gaining
// at most the best step score, so it takes at most (gain * that - Score) / |gap| steps down
// or across, and none of its cells (the zero cell it starts from included) lies farther
// from the end's diagonal. Cells outside the band count as 0, never more than their
// scores in the whole matrix, so every cell of the path (whose prefix lies inside) scores as
// there, its other neighbours score no higher, and each step and tie choice along it is
// the whole matrix's. False, with nothing changed, when the path left the band after all
// (a fault) or the memory could not be had; the caller then fills the rectangle instead.
template <class S>
bool AlignBand(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
               const REngScor& Scor, const TBestCell& End, TAlignBuffers& buf) {
  const int endA = End.Col, endB = End.Row;
  if (End.Score <= 0) {
    EndA = endA;
    EndB = endB;
    StartA = endA + 1;
    StartB = endB + 1;
    A.clear();
    B.clear();
    return true;
  }
  const std::int64_t gain = std::max(Scor.Match, Scor.NonMatch), gap = -static_cast<std::int64_t>(Scor.GapOpen);
  const std::int64_t dev = std::max<std::int64_t>(0, (gain * std::min(endA, endB) - End.Score) / gap) + 1;
  const std::int64_t diag = endA - endB;
  const std::int64_t lo = diag - dev, hi = diag + dev;  // band of diagonals i - j
  const int firstRow = static_cast<int>(std::max<std::int64_t>(1, 1 - hi));
  // Rows are filled in whole vectors of eight (cells past the band's end are scored too,
  // from outside cells of 0: no more than their scores in the whole matrix either).
  const int stride = static_cast<int>(std::min<std::int64_t>(hi - lo + 1, endA)) + 8;
  const int rows = endB - firstRow + 1;
  const auto colLo = [&](int j) { return static_cast<int>(std::max<std::int64_t>(1, j + lo)); };
  const auto colHi = [&](int j) { return static_cast<int>(std::min<std::int64_t>(endA, j + hi)); };
  if (!SizeDirections(buf, static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(stride))) return false;

  // Score rows indexed by column - c0, from the first band cell's left neighbour on.
  const int c0 = colLo(firstRow) - 1;
  const size_t width = static_cast<size_t>(endA - c0) + 1 + kPad;
  std::vector<S>* rowBufs = buf.template Rows<S>();
  S* prev = rowBufs[0].data();
  S* cur = rowBufs[1].data();
  S* floored = rowBufs[2].data();
  std::fill_n(prev, width, S(0));
  std::fill_n(cur, width, S(0));
  std::fill_n(floored, width, S(0));
  const unsigned char* a = reinterpret_cast<const unsigned char*>(A.data());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(B.data());
  S endScore = 0;
  for (int j = firstRow; j <= endB; ++j) {
    const int first = colLo(j), w = std::min((colHi(j) - first + 8) / 8 * 8, endA - first + 1);
    const size_t k = static_cast<size_t>(first - 1 - c0);  // the left neighbour's index
    std::uint8_t* dir = buf.Dir.data() + static_cast<size_t>(j - firstRow) * static_cast<size_t>(stride);
    cur[k] = 0;
    if constexpr (sizeof(S) == 4)
      FillRow32(a + first - 1, b[j - 1], w, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev + k, cur + k, floored + k,
                dir);
    else
      FillRow<S>(a + first - 1, b[j - 1], w, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev + k, cur + k, floored + k,
                 dir);
    // The spare cells the passes wrote past the row's end are read as the next rows'
    // outside cells: 0.
    std::fill_n(cur + k + w + 1, kPad, S(0));
    if (j == endB) endScore = cur[endA - c0];
    std::swap(prev, cur);
  }
  if (endScore != End.Score) return false;

  return TraceBack(A, B, StartA, StartB, EndA, EndB, endA, endB, [&](int i, int j) {
    if (j < firstRow || i < colLo(j) || i > colHi(j)) return -1;  // the path left the band
    return int{buf.Dir[static_cast<size_t>(j - firstRow) * static_cast<size_t>(stride) +
                       static_cast<size_t>(i - colLo(j) + 1)]};
  });
}

std::atomic<long> gBandMisses{0};

// The directions over the columns a path with the best score can span, rows 1 to its end.
template <class S>
bool AlignRectangle(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
                    const REngScor& Scor, const TBestCell& end, TAlignBuffers& buf) {
  const int endA = end.Col, endB = end.Row;
  // The best path scores end.Score over at most endB rows, which bounds its columns.
  const std::int64_t cols = end.Score > 0 ? PathColumns(Scor, endB, end.Score) : 0;
  const int from = static_cast<int>(std::max<std::int64_t>(0, endA - cols - 2));
  std::string subA = A.substr(static_cast<size_t>(from), static_cast<size_t>(endA - from));
  std::string subB = B.substr(0, static_cast<size_t>(endB));
  if (!SizeDirections(buf, (static_cast<std::uint64_t>(endB) + 1) * (subA.size() + 1))) return false;
  Align<S>(subA, subB, StartA, StartB, EndA, EndB, Scor, buf);
  StartA += from;
  EndA += from;
  A = std::move(subA);
  B = std::move(subB);
  return true;
}

// A pass over the scores alone finds the end cell (for a long A, a read against a
// pre-contig, in the windows around B's words where that decides, else over the whole
// width), then the directions are filled only where its path can run: the band around
// its diagonal (AlignBand), or with the whole matrix asked for, the columns it can span.
// Every cell of that path scores there as in the whole matrix (its prefix is inside), and
// its other neighbours score no higher, so each step and tie choice along it, the segments
// and the positions are the same as the whole matrix gives.
template <class S>
bool AlignAny(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
              const REngScor& Scor, TAlignBuffers& buf, const TTextWordIndex* Words, TWholeWidthMemo* Memo) {
  const int m = static_cast<int>(A.size()), n = static_cast<int>(B.size());
  const std::int64_t span = ColumnSpan(Scor, n);
  const bool longA = span != 0 && 4 * span + 8 <= m;
  if (span == 0 || (!longA && !AlignSeedWindows)) {
    if (!SizeDirections(buf, (static_cast<std::uint64_t>(n) + 1) * (static_cast<std::uint64_t>(m) + 1)))
      return false;
    Align<S>(A, B, StartA, StartB, EndA, EndB, Scor, buf);
    return true;
  }
  TBestCell end;
  if (!longA)
    end = FindBestCell<S>(A, B, Scor, ThreadAlignSplit());
  else if (!FindBestCellSeeded<S>(A, B, Scor, end, Words))
    end = FindBestCellRemembered<S>(A, B, Scor, ThreadAlignSplit(), Words, Memo);
  if (AlignSeedWindows) {
    if (AlignBand<S>(A, B, StartA, StartB, EndA, EndB, Scor, end, buf)) return true;
    ++gBandMisses;
  }
  return AlignRectangle<S>(A, B, StartA, StartB, EndA, EndB, Scor, end, buf);
}

// Whether every score of an m x n matrix, and every sum the row passes form, stays well
// inside 32 bits.
bool Fits32(const REngScor& s, int m, int n) {
  const std::int64_t step = std::max({std::llabs(s.Match), std::llabs(s.NonMatch),
                                      std::llabs(s.GapOpen)});
  return step * (static_cast<std::int64_t>(m) + n + 16) <= (std::int64_t{1} << 28);
}
}  // namespace

bool LocalAlign(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
                const REngScor& Scor, const TTextWordIndex* Words, TWholeWidthMemo* Memo) {
  if (A.empty() || B.empty()) {
    SetNoAlignment(A, B, StartA, StartB, EndA, EndB);
    return true;
  }
  const int m = static_cast<int>(A.size()), n = static_cast<int>(B.size());
  const bool narrow = Fits32(Scor, m, n) && !AlignForceWideScores;
  TAlignBuffers& buf = ThreadAlignBuffers();
  std::uint64_t needed = 0;
  if (!PrepareAlignBuffers(buf, n, m, !narrow, needed)) {
    ReportAlignMemoryFailure(1, needed);
    SetNoAlignment(A, B, StartA, StartB, EndA, EndB);
    return false;
  }
  bool ok = false;
  try {
    ok = narrow ? AlignAny<std::int32_t>(A, B, StartA, StartB, EndA, EndB, Scor, buf, Words, Memo)
                : AlignAny<std::int64_t>(A, B, StartA, StartB, EndA, EndB, Scor, buf, Words, Memo);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  TrimAlignBuffers(buf);
  if (ok) return true;
  ReportAlignMemoryFailure(1, needed);
  SetNoAlignment(A, B, StartA, StartB, EndA, EndB);
  return false;
}

long AlignBandMisses() { return gBandMisses.load(); }
