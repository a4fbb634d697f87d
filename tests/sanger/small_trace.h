// Tiny hand-written traces: one channel's heights by position plus the peaks that
// carry bases, for the dome and peak tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "sanger/vyre_abstract.h"

namespace small {

struct RPeak {
  int pos;
  char letter;
};

// heights[k] is channel ch at position k + 1; every other channel is 0. Base i is
// peaks[i - 1].
inline void Build(TVyreAbstract& s, const std::vector<int>& heights, const std::vector<RPeak>& peaks, int ch = 0) {
  s.SetNoOfSamples(static_cast<int>(heights.size()));
  for (int p = 1; p <= s.NoOfSamples(); ++p) {
    RSample r;
    std::uint16_t* h[4] = {&r.HeightA, &r.HeightC, &r.HeightG, &r.HeightT};
    *h[ch] = static_cast<std::uint16_t>(heights[p - 1]);
    s.setSample(p, r);
  }
  s.setNoBases(static_cast<int>(peaks.size()));
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    s.CellReset(i);
    s.setBase(i, peaks[i - 1].letter);
    s.setPtr2Smpl(i, peaks[i - 1].pos);
    RSample r = s.getSample(peaks[i - 1].pos);
    r.Ptr2Base = i;
    s.setSample(peaks[i - 1].pos, r);
  }
}

}  // namespace small
