#include "assembler/striped_scores.h"

#include <array>
#include <cstring>
#include <vector>

#include "assembler/align_scan.h"

// The helpers below pass vectors by value but are always inlined into the kernel clones.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
// Scores of the stripes' spare cells past column m: so low that no path steps into them
// diagonally; left and up steps into them only lower a real cell's score, so they never
// hold a row's best (and the column search below skips them).
constexpr std::int16_t kSpare = -8192;
constexpr std::int16_t kNone = -16384;

// Vectors are kept in plain int16 arrays (no 32-byte alignment needed) and moved with memcpy.
__attribute__((always_inline)) inline V16 Load(const std::int16_t* p) {
  V16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

__attribute__((always_inline)) inline void Store(std::int16_t* p, V16 v) { std::memcpy(p, &v, sizeof v); }

__attribute__((always_inline)) inline V16 Max(V16 x, V16 y) {
  const V16 keep = x > y;
  return (x & keep) | (y & ~keep);
}

// Lanes moved up by one, lane 0 taking Fill: the cells one column to the left of the
// stripes' first cells.
__attribute__((always_inline)) inline V16 ShiftIn(V16 v, std::int16_t fill) {
  return __builtin_shufflevector(v, V16{} + fill, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
}

__attribute__((always_inline)) inline bool Any(V16 mask) {
  using V4L = long long __attribute__((vector_size(32)));
  const V4L x = reinterpret_cast<V4L>(mask);
  return (x[0] | x[1] | x[2] | x[3]) != 0;
}

__attribute__((always_inline)) inline std::int16_t Top(V16 v) {
  std::int16_t top = v[0];
  for (int k = 1; k < 16; ++k) top = v[k] > top ? v[k] : top;
  return top;
}

// Each letter of B gets the scores of A's columns against it, striped, the first time it
// occurs.
class TProfile {
public:
  TProfile(const unsigned char* a, int m, int seg, std::int16_t match, std::int16_t mismatch)
      : FA(a), FM(m), FSeg(seg), FMatch(match), FMismatch(mismatch) {
    FSlot.fill(-1);
  }
  const std::int16_t* For(unsigned char c) {
    if (FSlot[c] < 0) {
      FSlot[c] = static_cast<int>(FScores.size() / (16 * static_cast<size_t>(FSeg)));
      for (int t = 0; t < FSeg; ++t)
        for (int k = 0; k < 16; ++k) {
          const int i = k * FSeg + t;
          FScores.push_back(i >= FM ? kSpare : FA[i] == c ? FMatch : FMismatch);
        }
    }
    return FScores.data() + static_cast<size_t>(FSlot[c]) * 16 * static_cast<size_t>(FSeg);
  }

private:
  const unsigned char* FA;
  int FM, FSeg;
  std::int16_t FMatch, FMismatch;
  std::array<int, 256> FSlot;
  std::vector<std::int16_t> FScores;
};

// One row: the diagonal, up and in-lane left steps in one pass over the vectors, then the
// left steps that cross from one lane into the next, until none changes a cell. Returns
// the maximum of the counted cells. Vector t of a row is the 16 cells from 16 * t on.
ALIGN_KERNEL_CLONES
std::int16_t StripedRow(const std::int16_t* score, const std::int16_t* counted, int seg, std::int16_t gap,
                        const std::int16_t* prev, std::int16_t* cur) {
  const V16 zero = V16{}, vGap = V16{} + gap;
  V16 diag = ShiftIn(Load(prev + 16 * (seg - 1)), 0), left = V16{} + kNone, top = zero;
  for (int t = 0; t < seg; ++t) {
    const V16 up = Load(prev + 16 * t);
    const V16 h = Max(Max(diag + Load(score + 16 * t), up + vGap), Max(left, zero));
    diag = up;
    Store(cur + 16 * t, h);
    left = h + vGap;
    top = Max(top, h & Load(counted + 16 * t));
  }
  left = ShiftIn(left, kNone);
  for (int t = 0;;) {
    V16 h = Load(cur + 16 * t);
    if (!Any(left > h)) break;
    h = Max(h, left);
    Store(cur + 16 * t, h);
    top = Max(top, h & Load(counted + 16 * t));
    left = h + vGap;
    if (++t == seg) {
      t = 0;
      left = ShiftIn(left, kNone);
    }
  }
  return Top(top);
}
}  // namespace

TBestCell StripedBestCell16(const unsigned char* a, int m, int Counted, const unsigned char* b, int n,
                            std::int16_t Match, std::int16_t Mismatch, std::int16_t Gap) {
  if (m < 1 || n < 1) return {0, n, m};
  const int seg = (m + 15) / 16;
  const size_t cells = 16 * static_cast<size_t>(seg);
  std::vector<std::int16_t> rows(3 * cells, 0), counted(cells, 0);
  for (int t = 0; t < seg; ++t)
    for (int k = 0; k < 16; ++k) counted[16 * static_cast<size_t>(t) + static_cast<size_t>(k)] = k * seg + t + 1 >= Counted ? -1 : 0;
  std::int16_t* prev = rows.data();
  std::int16_t* cur = prev + cells;
  std::int16_t* saved = cur + cells;  // the last row that reached the best score so far
  TProfile profile(a, m, seg, Match, Mismatch);
  std::int16_t best = 0;
  int bestRow = n;
  for (int j = 1; j <= n; ++j) {
    const std::int16_t top = StripedRow(profile.For(b[j - 1]), counted.data(), seg, Gap, prev, cur);
    if (top >= best) {
      best = top;
      bestRow = j;
      std::memcpy(saved, cur, cells * sizeof(std::int16_t));
    }
    std::swap(prev, cur);
  }
  int col = m;
  for (int i = m; i >= Counted; --i)
    if (saved[16 * static_cast<size_t>((i - 1) % seg) + static_cast<size_t>((i - 1) / seg)] == best) {
      col = i;
      break;
    }
  return {best, bestRow, col};
}
