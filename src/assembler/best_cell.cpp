#include "assembler/best_cell.h"

#include <algorithm>
#include <vector>

#include "assembler/align_scan.h"
#include "assembler/seed_window.h"
#include "assembler/striped_scores.h"
#include "assembler/text_word_index.h"
#include "kestro/parallel_for.h"

namespace {
constexpr int kPad = kRowPad;

// Row j's scores, the same values the direction-filling rows give; returns the maximum of
// the cells from Counted on.
ALIGN_KERNEL_CLONES
std::int32_t ScoreRow32(const unsigned char* a, unsigned char bj, int m, int counted,
                        std::int32_t match, std::int32_t mismatch, std::int32_t gap,
                        const std::int32_t* prev, std::int32_t* cur, std::int32_t* floored) {
  for (int i = 1; i <= m; ++i) {
    const std::int32_t d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const std::int32_t u = prev[i] + gap;
    const std::int32_t e = u > d ? u : d;
    floored[i] = e > 0 ? e : 0;
  }
  floored[0] = 0;
  PrefixMaxScan(floored, cur, m, gap);
  std::int32_t top = 0;
  for (int i = counted; i <= m; ++i) top = cur[i] > top ? cur[i] : top;
  return top;
}

// The same row in 16 bits, sixteen cells a vector: a window's band scored row by row,
// where the band's first cell moves with the row.
ALIGN_KERNEL_CLONES
std::int16_t ScoreRow16(const unsigned char* a, unsigned char bj, int m, int counted, std::int16_t match,
                        std::int16_t mismatch, std::int16_t gap, const std::int16_t* prev, std::int16_t* cur,
                        std::int16_t* floored) {
  for (int i = 1; i <= m; ++i) {
    const std::int16_t d = static_cast<std::int16_t>(prev[i - 1] + (a[i - 1] == bj ? match : mismatch));
    const std::int16_t u = static_cast<std::int16_t>(prev[i] + gap);
    const std::int16_t e = u > d ? u : d;
    floored[i] = e > 0 ? e : 0;
  }
  floored[0] = 0;
  PrefixMaxScan16(floored, cur, m, gap);
  std::int16_t top = 0;
  for (int i = counted; i <= m; ++i) top = cur[i] > top ? cur[i] : top;
  return top;
}

// Whether every score of the pass, every sum it forms and the scan's none value minus
// sixteen gaps stay inside 16 bits: scores are floored at 0 and at most gain * len(B).
bool Fits16(const REngScor& s, int n) {
  const std::int64_t gain = std::max(s.Match, s.NonMatch);
  return s.GapOpen < 0 && s.GapOpen >= -256 && s.NonMatch >= -4096 && gain > 0 && gain <= 4096 &&
         gain * (static_cast<std::int64_t>(n) + 2) <= 28000;
}

template <class S>
S ScoreRow(const unsigned char* a, unsigned char bj, int m, int counted, S match, S mismatch,
           S gap, const S* prev, S* cur) {
  S top = 0;
  for (int i = 1; i <= m; ++i) {
    const S d = prev[i - 1] + (a[i - 1] == bj ? match : mismatch);
    const S h = std::max({d, S(prev[i] + gap), S(cur[i - 1] + gap), S(0)});
    cur[i] = h;
    if (i >= counted) top = h > top ? h : top;
  }
  return top;
}

struct TStripe {
  int From = 0;   // the zero column the scores start from
  int First = 1;  // the first column whose cells count
  int Last = 0;   // the last column
};

// The usual case of a read of up to a few thousand letters, whose scores fit 16 bits
// (Fits16): sixteen cells a vector, in stripes.
TBestCell BestCellIn16(const std::string& A, const std::string& B, const REngScor& Scor, TStripe st) {
  const TBestCell c = StripedBestCell16(reinterpret_cast<const unsigned char*>(A.data()) + st.From, st.Last - st.From,
                                        st.First - st.From, reinterpret_cast<const unsigned char*>(B.data()),
                                        static_cast<int>(B.size()), static_cast<std::int16_t>(Scor.Match),
                                        static_cast<std::int16_t>(Scor.NonMatch), static_cast<std::int16_t>(Scor.GapOpen));
  return {c.Score, c.Row, st.From + c.Col};
}

// The last best cell of a window's band: in row j only the columns on the diagonals from
// Low - Reach - 1 to High + Reach + 1, each row started from a zero cell left of its band
// (the cells beyond its right end were never scored and hold 0). Every cell of a path that
// stays on those diagonals scores as in the window; others score no higher.
TBestCell BestCellInBand16(const std::string& A, const std::string& B, const REngScor& Scor, const TSeedWindow& w,
                           std::int64_t Reach) {
  const int from = w.First - 1, width = w.Last - from, n = static_cast<int>(B.size());
  const unsigned char* a = reinterpret_cast<const unsigned char*>(A.data()) + from;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(B.data());
  const size_t stride = static_cast<size_t>(width) + 1 + 16;
  std::vector<std::int16_t> rows(3 * stride, 0);
  std::int16_t* prev = rows.data();
  std::int16_t* cur = prev + stride;
  std::int16_t* floored = cur + stride;
  const auto match = static_cast<std::int16_t>(Scor.Match), mismatch = static_cast<std::int16_t>(Scor.NonMatch),
             gap = static_cast<std::int16_t>(Scor.GapOpen);
  TBestCell best{0, n, w.Last};
  for (int j = 1; j <= n; ++j) {
    const std::int64_t lo = std::max<std::int64_t>(1, j + w.LowDiagonal - Reach - 1 - from);
    const std::int64_t hi = std::min<std::int64_t>(width, j + w.HighDiagonal + Reach + 1 - from);
    if (lo > hi) continue;  // the band lies beyond the text: this row and the rows on hold nothing
    const int cells = static_cast<int>(hi - lo + 1), off = static_cast<int>(lo - 1);
    const std::int16_t rowTop =
        ScoreRow16(a + off, b[j - 1], cells, 1, match, mismatch, gap, prev + off, cur + off, floored + off);
    // the pass writes up to 16 cells past the band: the next row must find them unscored
    // (hi <= width, so the stride's 16 spare cells always hold them)
    std::fill_n(cur + hi + 1, 16, std::int16_t{0});
    if (rowTop >= best.Score) best = {rowTop, j, from + off + LastIndexOf(cur + off, cells, rowTop)};
    std::swap(prev, cur);
  }
  return best;
}

// The last best cell among the stripe's columns. Its cells score as in the whole matrix
// when no best path into them starts left of From.
template <class S>
TBestCell BestCellIn(const std::string& A, const std::string& B, const REngScor& Scor, TStripe st) {
  if (sizeof(S) == 4 && Fits16(Scor, static_cast<int>(B.size()))) return BestCellIn16(A, B, Scor, st);
  const int m = st.Last - st.From, n = static_cast<int>(B.size()), counted = st.First - st.From;
  const unsigned char* a = reinterpret_cast<const unsigned char*>(A.data()) + st.From;
  const unsigned char* b = reinterpret_cast<const unsigned char*>(B.data());
  const size_t width = static_cast<size_t>(m) + 1 + kPad;
  std::vector<S> rows(3 * width, S(0));
  S* prev = rows.data();
  S* cur = prev + width;
  S* floored = cur + width;
  TBestCell best{0, n, st.Last};
  for (int j = 1; j <= n; ++j) {
    S rowTop;
    if constexpr (sizeof(S) == 4)
      rowTop = ScoreRow32(a, b[j - 1], m, counted, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur, floored);
    else
      rowTop = ScoreRow<S>(a, b[j - 1], m, counted, Scor.Match, Scor.NonMatch, Scor.GapOpen, prev, cur);
    if (rowTop >= best.Score) best = {rowTop, j, st.From + LastIndexOf(cur, m, rowTop)};
    std::swap(prev, cur);
  }
  return best;
}

bool Later(const TBestCell& x, const TBestCell& y) {
  if (x.Score != y.Score) return x.Score > y.Score;
  if (x.Row != y.Row) return x.Row > y.Row;
  return x.Col > y.Col;
}
}  // namespace

std::int64_t ColumnSpan(const REngScor& Scor, std::int64_t j) {
  const std::int64_t gain = std::max(Scor.Match, Scor.NonMatch), gap = -static_cast<std::int64_t>(Scor.GapOpen);
  if (gain <= 0 || gap <= 0) return 0;
  return std::min<std::int64_t>(j + j * gain / gap + 2, std::int64_t{1} << 32);
}

// D diagonal steps, U down and L across with D + U <= j: Score <= gain * D - |gap| * (U + L),
// so L <= (gain * j - Score) / |gap| and the path spans at most j + L columns.
std::int64_t PathColumns(const REngScor& Scor, std::int64_t j, std::int64_t Score) {
  const std::int64_t gain = std::max(Scor.Match, Scor.NonMatch), gap = -static_cast<std::int64_t>(Scor.GapOpen);
  if (gain <= 0 || gap <= 0) return 0;
  return j + std::max<std::int64_t>(0, gain * j - Score) / gap;
}

// Each stripe starts its scores a path's reach left of its first column, so every cell it
// counts is exact; the stripes' last best cells then give the whole matrix's.
template <class S>
TBestCell FindBestCell(const std::string& A, const std::string& B, const REngScor& Scor,
                       const RAlignSplit& Split) {
  const int m = static_cast<int>(A.size());
  const std::int64_t reach = ColumnSpan(Scor, static_cast<std::int64_t>(B.size()));
  int stripes = std::min(Split.Threads, m / std::max(1, Split.MinColumns));
  if (reach == 0 || stripes < 2) return BestCellIn<S>(A, B, Scor, {0, 1, m});
  const int width = (m + stripes - 1) / stripes;
  std::vector<TBestCell> found(static_cast<size_t>(stripes));
  ParallelFor(found.size(), stripes, [&](std::size_t k) {
    const int first = 1 + static_cast<int>(k) * width, last = std::min(m, (static_cast<int>(k) + 1) * width);
    const int from = static_cast<int>(std::max<std::int64_t>(0, first - 1 - reach));
    found[k] = BestCellIn<S>(A, B, Scor, {from, first, last});
  });
  TBestCell best = found[0];
  for (const TBestCell& c : found)
    if (Later(c, best)) best = c;
  return best;
}

namespace {
// The last best cell of the windows, or none (score -1) when they cover most of A. The
// windows with the most word occurrences go first; a window whose occurrences cannot carry
// a path as high as the best so far (LocalHitFreeBound with its hits: a path strong enough
// to matter stays in the window of its words) has no cell that could win or tie, and is
// passed over.
// Where the scores fit 16 bits each window is scored only in its band of diagonals
// (BestCellInBand16), BandReach wide on either side: the best cell is the same when it
// scores above the bound BandReach was taken for.
template <class S>
TBestCell BestCellInWindows(const std::string& A, const std::string& B, const REngScor& Scor,
                            std::vector<TSeedWindow> windows, std::int64_t BandReach) {
  std::int64_t width = 0;
  for (const TSeedWindow& w : windows) width += w.Last - w.First + 1;
  TBestCell best{-1, 0, 0};
  if (2 * width > static_cast<std::int64_t>(A.size())) return best;
  std::stable_sort(windows.begin(), windows.end(), [](const TSeedWindow& x, const TSeedWindow& y) { return x.Hits > y.Hits; });
  const int n = static_cast<int>(B.size());
  const bool banded = sizeof(S) == 4 && Fits16(Scor, n);
  for (const TSeedWindow& w : windows) {
    if (best.Score >= 0 && LocalHitFreeBound(Scor, kSeedWord, n, w.Hits) < best.Score) continue;
    const TBestCell c = banded ? BestCellInBand16(A, B, Scor, w, BandReach)
                               : BestCellIn<S>(A, B, Scor, {w.First - 1, w.First, w.Last});
    if (best.Score < 0 || Later(c, best)) best = c;
  }
  return best;
}

}  // namespace

// Every path scoring above the hit-free bound holds one of B's words, so it lies in the
// window of that word's diagonal, scored there from a zero column left of its start as in
// the whole matrix. The windows' best cell, when above the bound, is then the whole
// matrix's best cell, and the last of its ties in scan order. Not above the bound, only
// the whole matrix can tell.
template <class S>
bool FindBestCellSeeded(const std::string& A, const std::string& B, const REngScor& Scor, TBestCell& Best,
                        const TTextWordIndex* Words) {
  const int m = static_cast<int>(A.size()), n = static_cast<int>(B.size());
  const std::int64_t bound = LocalHitFreeBound(Scor, kSeedWord, n);
  if (!AlignSeedWindows || bound < 0) return false;
  CountSeedRoad(TSeedRoad::Tried);
  std::vector<int> diagonals;
  if (!WordHitDiagonals(A, B, kSeedWord, 16 * static_cast<std::size_t>(n), diagonals, Words) || diagonals.empty())
    return false;
  // Every path above the bound keeps within its word's diagonal's reach, so the bands find
  // the windows' best whenever it is above the bound, and nothing above it otherwise.
  const std::int64_t reach = LocalReach(Scor, n, bound);
  const TBestCell best = BestCellInWindows<S>(A, B, Scor, HitWindows(std::move(diagonals), n, reach, m), reach);
  if (best.Score <= bound) return false;
  CountSeedRoad(TSeedRoad::Decided);
  Best = best;
  return true;
}

namespace {
bool SameScores(const REngScor& x, const REngScor& y) {
  return x.Match == y.Match && x.NonMatch == y.NonMatch && x.GapOpen == y.GapOpen;
}

void Remember(TWholeWidthMemo& memo, const std::string& B, const REngScor& Scor, const TBestCell& best,
              const TTextWordIndex& words) {
  memo.Piece = -1;
  if (best.Score <= 0) return;
  const auto& pieces = words.Pieces();
  const std::size_t at = words.PieceAt(best.Col - 1);
  if (at >= pieces.size()) return;
  memo.B = B;
  memo.Scor = Scor;
  memo.Best = best;
  memo.Piece = pieces[at].Id;
  memo.Offset = best.Col - 1 - pieces[at].Start;
  memo.Order.clear();
  for (const auto& p : pieces) memo.Order.push_back(p.Id);
}

// Columns (1-based, both included) whose cells may score otherwise than at the memo's pass:
// each new piece, and the first column after a junction of pieces that were not neighbours
// then (or of the text's start), widened by a path's span to the right.
bool ChangedColumns(const TTextWordIndex& words, const TWholeWidthMemo& memo, std::int64_t span, int m,
                    std::vector<std::pair<std::int64_t, std::int64_t>>& out, int& bestCol) {
  std::vector<int> place;  // id -> place in memo.Order, -1 when not there
  for (std::size_t i = 0; i < memo.Order.size(); ++i) {
    const auto id = static_cast<std::size_t>(memo.Order[i]);
    if (place.size() <= id) place.resize(id + 1, -1);
    place[id] = static_cast<int>(i);
  }
  auto placeOf = [&](int id) { return static_cast<std::size_t>(id) < place.size() ? place[static_cast<std::size_t>(id)] : -1; };
  const auto& pieces = words.Pieces();
  bestCol = -1;
  out.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& p = pieces[i];
    const std::int64_t first = p.Start + 1, last = p.Start + p.Length;
    const int at = placeOf(p.Id);
    if (at < 0) {
      out.push_back({first, last + span});
      continue;
    }
    if (p.Id == memo.Piece) bestCol = p.Start + memo.Offset + 1;
    const bool joined = i == 0 ? at == 0 : placeOf(pieces[i - 1].Id) >= 0 && placeOf(pieces[i - 1].Id) + 1 == at;
    if (!joined) out.push_back({first, first + span});
  }
  // merged and clipped to the text
  std::vector<std::pair<std::int64_t, std::int64_t>> merged;
  for (auto [s, e] : out) {
    e = std::min<std::int64_t>(e, m);
    if (!merged.empty() && s <= merged.back().second + 1) merged.back().second = std::max(merged.back().second, e);
    else merged.push_back({s, e});
  }
  out = std::move(merged);
  return bestCol > 0;
}
}  // namespace

template <class S>
TBestCell FindBestCellRemembered(const std::string& A, const std::string& B, const REngScor& Scor,
                                 const RAlignSplit& Split, const TTextWordIndex* Words, TWholeWidthMemo* Memo) {
  const bool usable = AlignSeedWindows && Memo != nullptr && Words != nullptr && Words->Text() == A;
  const int m = static_cast<int>(A.size());
  const std::int64_t span = ColumnSpan(Scor, static_cast<std::int64_t>(B.size()));
  if (usable && span > 0 && Memo->Piece >= 0 && Memo->B == B && SameScores(Memo->Scor, Scor)) {
    std::vector<std::pair<std::int64_t, std::int64_t>> changed;
    int bestCol = 0;
    if (ChangedColumns(*Words, *Memo, span, m, changed, bestCol)) {
      std::int64_t width = 0;
      bool clean = true;
      for (const auto& [s, e] : changed) {
        width += e - s + 1;
        clean = clean && (bestCol < s || bestCol > e);
      }
      if (clean && 2 * width <= m) {
        TBestCell best{Memo->Best.Score, Memo->Best.Row, bestCol};
        for (const auto& [s, e] : changed) {
          const TBestCell c = BestCellIn<S>(A, B, Scor, {static_cast<int>(std::max<std::int64_t>(0, s - 1 - span)),
                                                         static_cast<int>(s), static_cast<int>(e)});
          if (Later(c, best)) best = c;
        }
        Remember(*Memo, B, Scor, best, *Words);
        return best;
      }
    }
  }
  const TBestCell best = FindBestCell<S>(A, B, Scor, Split);
  if (usable) Remember(*Memo, B, Scor, best, *Words);
  return best;
}

template TBestCell FindBestCellRemembered<std::int32_t>(const std::string&, const std::string&, const REngScor&,
                                                        const RAlignSplit&, const TTextWordIndex*, TWholeWidthMemo*);
template TBestCell FindBestCellRemembered<std::int64_t>(const std::string&, const std::string&, const REngScor&,
                                                        const RAlignSplit&, const TTextWordIndex*, TWholeWidthMemo*);

template bool FindBestCellSeeded<std::int32_t>(const std::string&, const std::string&, const REngScor&, TBestCell&,
                                              const TTextWordIndex*);
template bool FindBestCellSeeded<std::int64_t>(const std::string&, const std::string&, const REngScor&, TBestCell&,
                                              const TTextWordIndex*);
template TBestCell FindBestCell<std::int32_t>(const std::string&, const std::string&, const REngScor&,
                                             const RAlignSplit&);
template TBestCell FindBestCell<std::int64_t>(const std::string&, const std::string&, const REngScor&,
                                             const RAlignSplit&);
