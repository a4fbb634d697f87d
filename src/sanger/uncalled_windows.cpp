#include "sanger/uncalled_windows.h"

#include <algorithm>

namespace {
// The largest of count values (0 for none), in fixed blocks the compiler turns into
// vector code.
[[gnu::always_inline]] inline std::uint16_t MaxOf(const std::uint16_t* h, int count) {
  constexpr int kChunk = 8;
  std::uint16_t m = 0;
  int k = 0;
  for (; k + kChunk <= count; k += kChunk)
    for (int j = 0; j < kChunk; ++j) m = std::max(m, h[k + j]);
  for (; k < count; ++k) m = std::max(m, h[k]);
  return m;
}
}  // namespace

void TUncalledWindows::Assign(const TTraceView& v, const TUncalledHeights& u) {
  FHeights = &u;
  const int n = v.NoOfBases();
  for (int c = 0; c < 4; ++c) {
    const std::uint16_t* at = u.At(c);
    FGap[c].resize(static_cast<size_t>(n));
    FUnit[c].resize(static_cast<size_t>(n));
    std::uint16_t* gap = FGap[c].data();
    std::uint16_t* unit = FUnit[c].data();
    for (int j = 1; j < n; ++j) {
      const int p = v.Peak(j), next = v.Peak(j + 1);
      const std::uint16_t g = MaxOf(at + p + 2, next - 3 - p);
      // The unit's start: up to three positions around the peak (position 0, of a peak
      // at 1, holds 0 and belongs to no window: units start at base 2).
      const std::uint16_t core = next - p >= 3 ? std::max(std::max(at[p - 1], at[p]), at[p + 1])
                                               : MaxOf(at + p - 1, next - p);
      gap[j] = g;
      unit[j] = std::max(core, g);
    }
  }
}

int TUncalledWindows::WindowMax(const TTraceView& v, int c, int i, int L, int R) const {
  const std::uint16_t* unit = FUnit[c].data();
  const int from = v.Peak(i - L) + 2, last = i + R - 1;
  int m = FGap[c][static_cast<size_t>(i - L)];
  int j = i - L + 1;
  // Peaks rise by at least 1, so only the first two units can start before the window.
  for (; j <= last && j <= i - L + 2; ++j) {
    if (v.Peak(j) - 1 >= from) {
      m = std::max<int>(m, unit[j]);
    } else {
      const int to = v.Peak(j + 1) - 2;
      if (to >= from) m = std::max<int>(m, MaxOf(FHeights->At(c) + from, to - from + 1));
    }
  }
  for (; j <= last; ++j) m = std::max<int>(m, unit[j]);
  return m;
}
