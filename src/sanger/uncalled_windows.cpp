#include "sanger/uncalled_windows.h"

#include <algorithm>

#include "sanger/u16_lanes.h"

namespace {
using namespace u16lanes;

// The uncalled heights of the four channels at eight positions from s: in channel c the
// largest height of another channel that does not exceed c's (0 for none).
[[gnu::always_inline]] inline void Uncalled4(const std::uint16_t* const H[4], int s, Lanes out[4]) {
  const Lanes h[4] = {Load(H[0] + s), Load(H[1] + s), Load(H[2] + s), Load(H[3] + s)};
  out[0] = Max(Max(UpTo(h[1], h[0]), UpTo(h[2], h[0])), UpTo(h[3], h[0]));
  out[1] = Max(Max(UpTo(h[0], h[1]), UpTo(h[2], h[1])), UpTo(h[3], h[1]));
  out[2] = Max(Max(UpTo(h[0], h[2]), UpTo(h[1], h[2])), UpTo(h[3], h[2]));
  out[3] = Max(Max(UpTo(h[0], h[3]), UpTo(h[1], h[3])), UpTo(h[2], h[3]));
}
}  // namespace

int TUncalledWindows::UncalledAt(int c, int s) const {
  const std::uint16_t own = FH[c][s];
  std::uint16_t m = 0;
  for (int x = 0; x < 4; ++x)
    if (x != c && FH[x][s] <= own) m = std::max(m, FH[x][s]);
  return m;
}

void TUncalledWindows::Assign(const TTraceView& v, const RWorkTraces& w) {
  const std::uint16_t* const H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  std::copy(H, H + 4, FH);
  const int n = v.NoOfBases();
  const int last =
      static_cast<int>(std::min({w.A.Height.size(), w.C.Height.size(), w.G.Height.size(), w.T.Height.size()})) - 1;
  // Four rows of padding, so that the five-unit maxima below read whole rows of eight.
  FGap.resize(4 * static_cast<size_t>(n));
  FUnit.assign(4 * (static_cast<size_t>(n) + 4), 0);
  FUnit5.resize(4 * (static_cast<size_t>(n) + 2));
  const Lanes fromThird = AndNot(Below(3), Below(8));
  for (int j = 1; j < n; ++j) {
    // The unit Peak(j)-1 .. Peak(j+1)-2: its first three positions (position 0, before a
    // peak at 1, holds 0), then the stretch.
    const int from = v.Peak(j) - 1, len = v.Peak(j + 1) - v.Peak(j);
    std::uint16_t* unitOut = FUnit.data() + 4 * static_cast<size_t>(j);
    std::uint16_t* gapOut = FGap.data() + 4 * static_cast<size_t>(j);
    if (from + len + 7 > last) {
      // Near the trace's end, where eight positions cannot be read: one at a time.
      std::fill(unitOut, unitOut + 4, 0);
      std::fill(gapOut, gapOut + 4, 0);
      for (int t = from; t < from + len; ++t)
        for (int c = 0; c < 4; ++c) {
          const auto u = static_cast<std::uint16_t>(UncalledAt(c, t));
          unitOut[c] = std::max(unitOut[c], u);
          if (t - from >= 3) gapOut[c] = std::max(gapOut[c], u);
        }
      continue;
    }
    // Eight positions at a time.
    Lanes u[4], core[4], gap[4];
    Uncalled4(H, from, u);
    const Lanes inCore = Below(std::min(len, 3)), inGap = And(Below(len), fromThird);
#pragma GCC unroll 4
    for (int c = 0; c < 4; ++c) {
      core[c] = And(u[c], inCore);
      gap[c] = And(u[c], inGap);
    }
    for (int k = 8; k < len; k += 8) {
      Uncalled4(H, from + k, u);
      const Lanes inUnit = Below(len - k);
#pragma GCC unroll 4
      for (int c = 0; c < 4; ++c) gap[c] = Max(gap[c], And(u[c], inUnit));
    }
    Max4(gap[0], gap[1], gap[2], gap[3], gapOut);
    Max4(Max(core[0], gap[0]), Max(core[1], gap[1]), Max(core[2], gap[2]), Max(core[3], gap[3]), unitOut);
  }
  // Units j-2 .. j+2 for bases 3..n-3, two bases (eight lanes) at a time.
  const std::uint16_t* unit = FUnit.data();
  for (int j = 3; j <= n - 3; j += 2) {
    const std::uint16_t* row = unit + 4 * static_cast<size_t>(j - 2);
    const Lanes m = Max(Max(Max(Load(row), Load(row + 4)), Max(Load(row + 8), Load(row + 12))), Load(row + 16));
    Store(m, FUnit5.data() + 4 * static_cast<size_t>(j));
  }
}

void TUncalledWindows::InteriorMax(const int* peak, int c, int i, int& m7, int& m3) const {
  const size_t ci = 4 * static_cast<size_t>(i) + static_cast<size_t>(c);
  // Units that start before their window (peaks less than 3 positions apart) are read
  // position by position.
  if (peak[i - 2] - peak[i - 3] >= 3) m7 = std::max(FGap[ci - 12], FUnit5[ci]);
  else m7 = WindowMax(peak, c, i, 3, 3);
  if (peak[i] - peak[i - 1] >= 3) m3 = std::max(FGap[ci - 4], FUnit[ci]);
  else m3 = WindowMax(peak, c, i, 1, 1);
}

int TUncalledWindows::WindowMax(const int* peak, int c, int i, int L, int R) const {
  const std::uint16_t* unit = FUnit.data() + c;
  const int from = peak[i - L] + 2, last = i + R - 1;
  int m = FGap[4 * static_cast<size_t>(i - L) + static_cast<size_t>(c)];
  int j = i - L + 1;
  // Peaks rise by at least 1, so only the first two units can start before the window.
  for (; j <= last && j <= i - L + 2; ++j) {
    if (peak[j] - 1 >= from) {
      m = std::max<int>(m, unit[4 * j]);
    } else {
      const int to = peak[j + 1] - 2;
      for (int s = from; s <= to; ++s) m = std::max(m, UncalledAt(c, s));
    }
  }
  for (; j <= last; ++j) m = std::max<int>(m, unit[4 * j]);
  return m;
}
