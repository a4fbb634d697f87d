// Synthetic chromatograms: each base a triangular dome in its own channel.
#pragma once
#include <algorithm>
#include <string>

#include "sanger/trace_view.h"
#include "sanger/vyre_abstract.h"

namespace synth {

// Raises channel ch (0..3 = A, C, G, T) to a triangle of the given top at center,
// falling linearly to 0 at center +- half (keeps any higher height already there).
inline void AddDome(TVyreAbstract& s, int ch, int center, int top, int half = 5) {
  for (int d = -half; d <= half; ++d) {
    const int p = center + d;
    if (p < 1 || p > s.NoOfSamples()) continue;
    RSample r = s.getSample(p);
    const int h = top * (half - std::abs(d)) / half;
    std::uint16_t* heights[4] = {&r.HeightA, &r.HeightC, &r.HeightG, &r.HeightT};
    *heights[ch] = static_cast<std::uint16_t>(std::max<int>(*heights[ch], h));
    s.setSample(p, r);
  }
}

// A regular trace: base i peaks at spacing * i with height top in the channel of its
// letter (nothing for other letters), every other channel 0; the trace ends spacing
// positions after the last peak unless samples is given. QVs start at 0.
inline void Regular(TVyreAbstract& s, const std::string& letters, int top = 200, int spacing = 10, int half = 5,
                    int samples = 0) {
  const int n = static_cast<int>(letters.size());
  s.setNoBases(n);
  s.SetNoOfSamples(samples > 0 ? samples : spacing * (n + 1));
  for (int p = 1; p <= s.NoOfSamples(); ++p) s.setSample(p, RSample{});
  for (int i = 1; i <= n; ++i) {
    s.CellReset(i);
    s.setBase(i, letters[i - 1]);
    s.setQV(i, 0);
    const int P = spacing * i;
    s.setPtr2Smpl(i, P);
    RSample r = s.getSample(P);
    r.Ptr2Base = i;
    s.setSample(P, r);
    const int ch = ChannelOfLetter(letters[i - 1]);
    if (ch >= 0) AddDome(s, ch, P, top, half);
  }
}

}  // namespace synth
