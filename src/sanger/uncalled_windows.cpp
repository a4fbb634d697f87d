#include "sanger/uncalled_windows.h"

#include <algorithm>

bool TUncalledWindows::Fits(const TTraceView& v, bool peaksInOrder) {
  const int n = v.NoOfBases();
  if (!peaksInOrder || n < 2) return false;
  for (int j = 1; j < n; ++j)
    if (v.Peak(j + 1) - v.Peak(j) < 3) return false;
  return true;
}

void TUncalledWindows::Assign(const TTraceView& v, const TUncalledHeights& u) {
  const int n = v.NoOfBases();
  for (int c = 0; c < 4; ++c) {
    const std::uint16_t* at = u.At(c);
    FGap[c].resize(static_cast<size_t>(n));
    FUnit[c].resize(static_cast<size_t>(n));
    std::uint16_t* gap = FGap[c].data();
    std::uint16_t* unit = FUnit[c].data();
    for (int j = 1; j < n; ++j) {
      const int p = v.Peak(j), next = v.Peak(j + 1);
      // The three positions around the peak (units start at base 2, so position 0 of a
      // peak at 1 is never used).
      std::uint16_t core = std::max(at[std::max(p - 1, 1)], std::max(at[p], at[p + 1]));
      std::uint16_t g = 0;
      for (int s = p + 2; s <= next - 2; ++s) g = std::max(g, at[s]);
      gap[j] = g;
      unit[j] = std::max(core, g);
    }
  }
}

int TUncalledWindows::WindowMax(int c, int i, int L, int R) const {
  const std::uint16_t* unit = FUnit[c].data();
  int m = FGap[c][static_cast<size_t>(i - L)];
  for (int j = i - L + 1; j <= i + R - 1; ++j) m = std::max<int>(m, unit[j]);
  return m;
}
