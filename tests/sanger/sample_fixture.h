// Small samples for the model tests: letters, optional trace with one peak per base.
#pragma once
#include <functional>
#include <string>

#include "sanger/invariant.h"
#include "sanger/vyre_abstract.h"

namespace fixture {

// The message of the invariant failure that f raises; empty when none.
inline std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EInvariant& e) {
    return e.what();
  }
  return {};
}

// A vector detector that reports fixed hits.
struct FixedHits : TVectorDetectorBase {
  RDetectedVector left, right;
  void DetectVectors(TBasicSample& x) override {
    x.Vectors.Left = left;
    x.Vectors.Right = right;
  }
};

// Clears the sample and gives it the letters; with spacing > 0 it also gets a trace in which base i
// peaks at position spacing * i (heights: the base's channel 100 + i, the others i),
// followed by spacing empty positions.
template <class Sample = TVyreAbstract>
void Fill(Sample& s, const std::string& letters, int spacing = 0) {
  const int n = static_cast<int>(letters.size());
  s.Clear();
  s.setNoBases(n);
  for (int i = 1; i <= n; ++i) {
    s.CellReset(i);
    s.setBase(i, letters[i - 1]);
    s.setQV(i, 10 + i);
  }
  if (spacing <= 0) return;
  s.SetNoOfSamples(spacing * (n + 1));
  for (int p = 1; p <= s.NoOfSamples(); ++p) {
    RSample r;
    r.HeightA = static_cast<std::uint16_t>(p);
    r.HeightC = static_cast<std::uint16_t>(2 * p);
    r.HeightG = static_cast<std::uint16_t>(3 * p);
    r.HeightT = static_cast<std::uint16_t>(4 * p);
    s.setSample(p, r);
  }
  for (int i = 1; i <= n; ++i) {
    RSample r = s.getSample(spacing * i);
    r.Ptr2Base = i;
    s.setSample(spacing * i, r);
    s.setPtr2Smpl(i, spacing * i);
  }
}

}  // namespace fixture
