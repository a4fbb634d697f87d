#include "assembler/striped_scores.h"

#include <array>
#include <cstring>
#include <vector>

#include "assembler/align_scan.h"

namespace {
// Scores of the stripes' spare cells past column m: so low that no path steps into them
// diagonally; left and up steps into them only lower a real cell's score, so they never
// hold a row's best (and the column search below skips them).
constexpr std::int16_t kSpare = -8192;
constexpr std::int16_t kNone = -16384;

// The vector steps are macros, not functions: no vector crosses a call, so each kernel
// clone keeps them in its own registers. Vectors live in plain int16 arrays (no 32-byte
// alignment needed) and move with memcpy.
#define V16_LOAD(p)                     \
  ({                                    \
    V16 v_;                             \
    std::memcpy(&v_, (p), sizeof v_);   \
    v_;                                 \
  })
#define V16_STORE(p, v)                 \
  do {                                  \
    const V16 s_ = (v);                 \
    std::memcpy((p), &s_, sizeof s_);   \
  } while (0)
#if defined(__clang__)
#define V16_MAX(x, y)                   \
  ({                                    \
    const V16 x_ = (x), y_ = (y);       \
    const V16 k_ = x_ > y_;             \
    (x_ & k_) | (y_ & ~k_);             \
  })
#else
#define V16_MAX(x, y)                   \
  ({                                    \
    const V16 x_ = (x), y_ = (y);       \
    x_ > y_ ? x_ : y_;                  \
  })
#endif
// Lanes moved up by one, lane 0 taking fill: the cells one column to the left of the
// stripes' first cells.
#define V16_SHIFT_IN(v, fill) \
  __builtin_shufflevector((v), V16{} + static_cast<std::int16_t>(fill), 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)

// Each letter of B gets the scores of A's columns against it, striped, the first time it
// occurs.
class TProfile {
public:
  TProfile(const unsigned char* a, int m, int seg, std::int16_t match, std::int16_t mismatch)
      : FCells(16 * static_cast<size_t>(seg)), FMatch(match), FMismatch(mismatch), FStriped(FCells, 0),
        FSpare(FCells, 1) {
    FSlot.fill(-1);
    for (int t = 0; t < seg; ++t)
      for (int k = 0; k < 16 && k * seg + t < m; ++k) {
        const size_t x = 16 * static_cast<size_t>(t) + static_cast<size_t>(k);
        FStriped[x] = a[k * seg + t];
        FSpare[x] = 0;
      }
  }
  const std::int16_t* For(unsigned char c) {
    if (FSlot[c] < 0) {
      FSlot[c] = static_cast<int>(FScores.size() / FCells);
      FScores.resize(FScores.size() + FCells);
      std::int16_t* out = FScores.data() + FScores.size() - FCells;
      const unsigned char* letters = FStriped.data();
      const unsigned char* spare = FSpare.data();
      const std::int16_t match = FMatch, mismatch = FMismatch;
      for (size_t x = 0; x < FCells; ++x)
        out[x] = spare[x] ? kSpare : letters[x] == c ? match : mismatch;
    }
    return FScores.data() + static_cast<size_t>(FSlot[c]) * FCells;
  }

private:
  size_t FCells;
  std::int16_t FMatch, FMismatch;
  std::vector<unsigned char> FStriped, FSpare;  // A's letters in stripe order; the spare cells
  std::array<int, 256> FSlot;
  std::vector<std::int16_t> FScores;
};

// One row: the diagonal, up and in-lane left steps in one pass over the vectors, then the
// left steps that cross from one lane into the next, until none changes a cell. Returns
// the maximum of the counted cells (all of them when counted is null). Vector t of a row is
// the 16 cells from 16 * t on.
ALIGN_KERNEL_CLONES
std::int16_t StripedRow(const std::int16_t* score, const std::int16_t* counted, int seg, std::int16_t gap,
                        const std::int16_t* prev, std::int16_t* cur) {
  using V4L = long long __attribute__((vector_size(32)));
  const V16 zero = V16{}, vGap = V16{} + gap;
  V16 diag = V16_SHIFT_IN(V16_LOAD(prev + 16 * (seg - 1)), 0), left = V16{} + kNone, top = zero;
  for (int t = 0; t < seg; ++t) {
    const V16 up = V16_LOAD(prev + 16 * t);
    const V16 h = V16_MAX(V16_MAX(diag + V16_LOAD(score + 16 * t), up + vGap), V16_MAX(left, zero));
    diag = up;
    V16_STORE(cur + 16 * t, h);
    left = h + vGap;
    top = V16_MAX(top, counted ? h & V16_LOAD(counted + 16 * t) : h);
  }
  left = V16_SHIFT_IN(left, kNone);
  for (int t = 0;;) {
    V16 h = V16_LOAD(cur + 16 * t);
    const V4L raised = reinterpret_cast<V4L>(left > h);
    if ((raised[0] | raised[1] | raised[2] | raised[3]) == 0) break;
    h = V16_MAX(h, left);
    V16_STORE(cur + 16 * t, h);
    top = V16_MAX(top, counted ? h & V16_LOAD(counted + 16 * t) : h);
    left = h + vGap;
    if (++t == seg) {
      t = 0;
      left = V16_SHIFT_IN(left, kNone);
    }
  }
  // The largest lane, by halving.
  top = V16_MAX(top, __builtin_shufflevector(top, top, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7));
  top = V16_MAX(top, __builtin_shufflevector(top, top, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11));
  top = V16_MAX(top, __builtin_shufflevector(top, top, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
  top = V16_MAX(top, __builtin_shufflevector(top, top, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
  return top[0];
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
  // Three rows take turns: the one before, the one being scored and the last row that
  // reached the best score so far, which is kept rather than copied.
  std::int16_t* buffers[3] = {rows.data(), rows.data() + cells, rows.data() + 2 * cells};
  std::int16_t* prev = buffers[0];
  std::int16_t* saved = buffers[1];
  TProfile profile(a, m, seg, Match, Mismatch);
  std::int16_t best = 0;
  int bestRow = n;
  for (int j = 1; j <= n; ++j) {
    std::int16_t* cur = buffers[0];
    for (std::int16_t* r : buffers)
      if (r != prev && r != saved) cur = r;
    const std::int16_t top =
        StripedRow(profile.For(b[j - 1]), Counted > 1 ? counted.data() : nullptr, seg, Gap, prev, cur);
    if (top >= best) {
      best = top;
      bestRow = j;
      saved = cur;
    }
    prev = cur;
  }
  int col = m;
  for (int i = m; i >= Counted; --i)
    if (saved[16 * static_cast<size_t>((i - 1) % seg) + static_cast<size_t>((i - 1) / seg)] == best) {
      col = i;
      break;
    }
  return {best, bestRow, col};
}
