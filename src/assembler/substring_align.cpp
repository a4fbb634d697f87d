// Placement of a sequence inside a longer one: rows over P, columns over Q, filled like the
// local alignment's rows (diagonal and up first, then the rare left steps) but without a floor.
#include <algorithm>
#include <cstdint>

#include "assembler/align_buffers.h"
#include "assembler/align_memory.h"
#include "assembler/align_scan.h"
#include "assembler/alignment_engine.h"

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
             std::uint8_t* dir) {
  cur[0] = 0;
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
               std::int32_t* cur, std::int32_t* best, std::uint8_t* dir) {
  for (int k = 1; k <= n; ++k) {
    const std::int32_t d = prev[k - 1] + (q[k - 1] == pi ? 1 : -1);
    const std::int32_t u = prev[k] - 2;
    const bool up = u > d;
    best[k] = up ? u : d;
    dir[k] = up ? kUp : kDiag;
  }
  best[0] = 0;
  dir[0] = 0;
  PrefixMaxScan(best, cur, n, -2);
  for (int k = 1; k <= n; ++k) {
    const std::int32_t l = cur[k - 1] - 2;
    const bool left = l > best[k] || (l == best[k] && dir[k] == kUp);
    dir[k] = left ? kLeft : dir[k];
  }
}

template <class S>
int Place(const std::string& P, std::string& Q, TAlignBuffers& buf) {
  const int m = static_cast<int>(P.size()), n = static_cast<int>(Q.size());
  const size_t stride = static_cast<size_t>(n) + 1;
  // p[i - 1] and q[k - 1] are the 1-based positions i and k
  const unsigned char* p = reinterpret_cast<const unsigned char*>(P.data());
  const unsigned char* q = reinterpret_cast<const unsigned char*>(Q.data());
  std::vector<S>* rows = buf.template Rows<S>();
  S* prev = rows[0].data();
  S* cur = rows[1].data();
  S* best = rows[2].data();
  // Row 0: a leading part of Q costs nothing.
  std::fill_n(prev, stride + kRowPad, S(0));
  std::fill_n(cur, stride + kRowPad, S(0));
  std::fill_n(best, stride + kRowPad, S(0));
  std::fill_n(buf.Dir.data(), stride, kLeft);
  S top = -10000;
  int endRow = 0;
  if (prev[n] > top) top = prev[n];
  for (int i = 1; i <= m; ++i) {
    std::uint8_t* dir = buf.Dir.data() + static_cast<size_t>(i) * stride;
    if constexpr (sizeof(S) == 4) FillRow32(q, p[i - 1], n, prev, cur, best, dir);
    else FillRow<S>(q, p[i - 1], n, prev, cur, best, dir);
    if (cur[n] > top) {
      top = cur[n];
      endRow = i;
    }
    std::swap(prev, cur);
  }
  std::string out;
  int i = endRow, k = n;
  while (k >= 1) {
    switch (buf.Dir[static_cast<size_t>(i) * stride + k]) {
      case kUp: out += '^'; --i; break;
      case kDiag: out += Q[--k]; --i; break;
      default: out += Q[--k]; break;
    }
  }
  Q.assign(out.rbegin(), out.rend());
  return i;
}
}  // namespace

int SubStringAlign(std::string P, std::string& Q) {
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
  const int r = narrow ? Place<std::int32_t>(P, q, buf) : Place<std::int64_t>(P, q, buf);
  TrimAlignBuffers(buf);
  Q = std::move(q);
  return r;
}
