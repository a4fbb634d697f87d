#include "sanger/peak_placement.h"

#include <stdexcept>
#include <string>

int PlacePeaks(std::vector<std::int64_t>& pos, std::int64_t samples) {
  const std::int64_t n = pos.empty() ? 0 : static_cast<std::int64_t>(pos.size()) - 1;
  if (n > samples)
    throw std::runtime_error("The file has more bases (" + std::to_string(n) + ") than trace samples (" +
                             std::to_string(samples) + ").");
  auto inRange = [samples](std::int64_t p) { return p >= 1 && p <= samples; };
  // The usual case: in range and rising, so every position stays (and has room).
  std::int64_t last = 0;
  std::int64_t k = 1;
  while (k <= n && pos[k] > last && pos[k] <= samples) last = pos[k++];
  if (k > n) return 0;
  // nextIn[i]: the first in-range proposal after base i, or the position after the trace.
  std::vector<std::int64_t> nextIn(static_cast<size_t>(n) + 2, samples + 1);
  for (std::int64_t i = n - 1; i >= 0; --i)
    nextIn[i] = inRange(pos[i + 1]) ? pos[i + 1] : nextIn[i + 1];

  int changed = 0;
  std::int64_t prev = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    std::int64_t p = pos[i];
    if (!inRange(p)) {
      const std::int64_t next = nextIn[i] > prev ? nextIn[i] : samples + 1;
      p = prev + (next - prev) / 2;
    }
    if (p <= prev) p = prev + 1;
    const std::int64_t room = samples - (n - i);  // the bases after still need a position each
    if (p > room) p = room;
    changed += p != pos[i];
    pos[i] = p;
    prev = p;
  }
  return changed;
}
