/*
 * Draws a read as an SCF trace. FillSimScf places the peak centres, sums Gaussian peaks into four
 * arrays of doubles, then adds a noisy baseline while copying them into the SCF object, and fills
 * in the bases last. Channel fixes the order A, C, G, T for the arrays, and the loop over
 * scf.Traces() relies on the same order.
 */
#include "readsim/sim_trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "readsim/sim_random.h"

namespace {

// Anything but A, C or G, N included, goes to T's channel.
int Channel(char base) {
  switch (base) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    default: return 3;
  }
}

struct RPeak {
  int Channel;
  double Centre, Height, Width;
};

void AddPeak(std::array<std::vector<double>, 4>& ch, const RPeak& p) {
  // The peak is cut off 4 widths from its centre, where it is down to about 0.03% of its height,
  // and clipped to the trace.
  const int lo = std::max(0, static_cast<int>(p.Centre - 4 * p.Width));
  const int hi = std::min(static_cast<int>(ch[0].size()) - 1, static_cast<int>(p.Centre + 4 * p.Width));
  for (int x = lo; x <= hi; ++x) {
    const double d = (x - p.Centre) / p.Width;
    ch[p.Channel][x] += p.Height * std::exp(-0.5 * d * d);
  }
}

// Peak centres, one per base, about kSimPeakSpacing apart.
std::vector<int> PeakPositions(std::size_t n, TSimRandom& rng) {
  std::vector<int> pos(n);
  int at = kSimPeakSpacing;
  for (std::size_t i = 0; i < n; ++i) {
    pos[i] = at;
    at += kSimPeakSpacing + rng.Between(-2, 2);
  }
  return pos;
}

}  // namespace

void FillSimScf(TScfObj& scf, const RSimRead& read, std::uint64_t seed) {
  TSimRandom rng(seed);
  const std::size_t n = read.Called.size();
  const std::vector<int> pos = PeakPositions(n, rng);
  // Leaves room for the last peak's right flank; a read with no bases still gets 24 samples.
  const std::size_t samples = (n ? pos.back() : 0) + 2 * kSimPeakSpacing;
  std::array<std::vector<double>, 4> ch;
  for (auto& c : ch) c.assign(samples, 0.0);

  for (std::size_t i = 0; i < n; ++i) {
    const RSimBase& b = read.Called[i];
    // QV 40 and above count as full quality. QV 20 gives 0.5: a height around 700, a width of 3.2
    // and cross-talk of up to 24.5% of the height.
    const double quality = std::min(1.0, b.QV / 40.0);
    const double height = (250.0 + 900.0 * quality) * rng.Uniform(0.8, 1.2);
    const double width = 2.4 + 1.6 * (1.0 - quality);
    AddPeak(ch, {Channel(b.Base), static_cast<double>(pos[i]), height, width});
    // Cross-talk under the peak grows as the quality falls.
    const double under = height * (0.02 + 0.45 * (1.0 - quality));
    for (int c = 0; c < 4; ++c)
      if (c != Channel(b.Base)) AddPeak(ch, {c, pos[i] + rng.Uniform(-3, 3), under * rng.Uniform(), width});
  }

  std::memcpy(scf.H.Version, "3.00", 4);
  scf.H.SampleSize = 2;
  scf.SetNrOfSamples(static_cast<std::int64_t>(samples));
  int c = 0;
  for (TWordTrace* t : scf.Traces()) {
    for (std::size_t x = 0; x < samples; ++x) {
      const double v = ch[c][x] + 4.0 + 2.0 * rng.Uniform();
      (*t)[x] = static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
    }
    ++c;
  }
  scf.SetNoOfBases(static_cast<std::int64_t>(n));
  // BaseArray is filled from index 1, while the read's bases count from 0.
  for (std::size_t i = 0; i < n; ++i) {
    TBase_v30& out = scf.BaseArray[i + 1];
    // Resetting the entry first leaves the called base's probability as the only one set here.
    out = TBase_v30{};
    out.Ptr2Smpl = static_cast<std::uint32_t>(pos[i]);
    out.Base = read.Called[i].Base;
    const std::uint8_t qv = read.Called[i].QV;
    switch (Channel(out.Base)) {
      case 0: out.prob_A = qv; break;
      case 1: out.prob_C = qv; break;
      case 2: out.prob_G = qv; break;
      default: out.prob_T = qv;
    }
  }
  scf.Comments = "NAME=" + read.Name + "\n";
}
