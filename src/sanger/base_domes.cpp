#include "sanger/base_domes.h"

#include <algorithm>

#include "sanger/dome.h"
#include "sanger/invariant.h"

bool PeaksInOrder(const TTraceView& v) {
  // Rising peaks, each linked back, and no other position of 1..N linked: the links of
  // 1..N are then exactly the peaks, in the same order.
  const int n = v.NoOfBases(), N = v.NoOfSamples();
  size_t k = FirstLinkFrom(v.links, 1);
  int prev = 0;
  for (int i = 1; i <= n; ++i, ++k) {
    const int p = v.Peak(i);
    if (p <= prev || p > N || k >= v.links.size() || v.links[k].Pos != p || v.links[k].Base != i) return false;
    prev = p;
  }
  return k == FirstLinkFrom(v.links, N + 1);
}

namespace {
// Notes the peak of a base of letter l as the latest that stops the domes of its
// channel: an exact upper-case letter stops its own channel, an N every channel.
inline void NoteStop(int* last, char l, int peak) {
  if (l == 'N' || l == 'n') {
    last[0] = last[1] = last[2] = last[3] = peak;
    return;
  }
  const int ch = ChannelNo(l);
  if (ch >= 0) last[ch] = peak;
}

// The walks of GetDomeStart and GetDomeEnd from S: down the rise to its foot (S for a
// rise from position 1), and to the first local minimum on the right (S for none).
int FootOfRise(const std::uint16_t* H, int S) {
  int k = S;
  while (k >= 2 && H[k - 1] < H[k]) --k;
  return k >= 2 ? k : S;
}

int FirstValley(const std::uint16_t* H, int N, int S) {
  int k = S;
  while (k <= N - 2 && !((H[k] >= H[k + 1]) & (H[k + 1] <= H[k + 2]))) ++k;
  return k <= N - 2 ? k + 1 : S;
}

// The margins once a neighbouring peak has had its say: prev is the nearest peak left of
// S of a base that stops the dome (0 for none), next the nearest right of it (0 for none).
int DomeStartAt(int margin, int S, int prev) {
  if (S == 1) return margin;
  if (prev > 0 && margin <= prev) {
    margin = prev + (prev - margin) / 2;
    if (margin <= prev) margin = prev + 1;
  }
  return std::min(margin, S);
}

int DomeEndAt(int margin, int S, int next) {
  if (next > 0 && margin >= next) {
    margin = next - (margin - next) / 2;
    if (margin >= next) margin = next - 1;
  }
  return std::max(margin, S);
}

// The walks of base i, taken from the channels' store when they were made for the same
// peak and channel.
const RDomeWalk& WalkOf(const RWorkTraces& w, const std::uint16_t* H, int N, int i, int S, int ch) {
  RDomeWalk& k = w.Walks[static_cast<size_t>(i)];
  if (k.S != S || k.ch != ch) k = {S, ch, FootOfRise(H, S), FirstValley(H, N, S)};
  return k;
}

void SpansWithPeaksInOrder(const TTraceView& v, const RWorkTraces& w, std::vector<RDomeSpan>& out) {
  const int n = v.NoOfBases(), N = v.NoOfSamples();
  const std::uint16_t* H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  if (w.Walks.size() < static_cast<size_t>(n) + 1) w.Walks.resize(static_cast<size_t>(n) + 1);
  // Left to right: the nearest stopping peak before each base, kept in out[i].DS.
  int last[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n; ++i) {
    const char l = v.Letter(i);
    const int ch = ChannelOfLetter(l);
    out[i].DS = ch >= 0 ? last[ch] : 0;
    NoteStop(last, l, v.Peak(i));
  }
  // Right to left: the nearest stopping peak after each base, then both margins.
  std::fill(last, last + 4, 0);
  for (int i = n; i >= 1; --i) {
    const char l = v.Letter(i);
    const int ch = ChannelOfLetter(l);
    if (ch >= 0) {
      const int S = v.Peak(i);
      const RDomeWalk& k = WalkOf(w, H[ch], N, i, S, ch);
      out[i] = {DomeStartAt(k.foot, S, out[i].DS), DomeEndAt(k.valley, S, last[ch])};
    } else {
      out[i] = {};
    }
    NoteStop(last, l, v.Peak(i));
  }
}
}  // namespace

void BaseDomeSpans(const TTraceView& v, const RWorkTraces& w, bool peaksInOrder, std::vector<RDomeSpan>& out) {
  const int n = v.NoOfBases();
  out.assign(static_cast<size_t>(n) + 1, RDomeSpan{});
  const size_t size = v.trace.size();
  const bool channelsFit = w.A.Height.size() == size && w.C.Height.size() == size && w.G.Height.size() == size &&
                           w.T.Height.size() == size && size > 0;
  if (channelsFit && peaksInOrder) return SpansWithPeaksInOrder(v, w, out);
  for (int i = 1; i <= n; ++i) {
    const int ch = ChannelOfLetter(v.Letter(i));
    if (ch < 0) continue;
    const RTrace& X = w.ByNo(ch + 1);
    const int S = v.Peak(i);
    Require(S >= 1 && S <= v.NoOfSamples());
    out[i] = {GetDomeStart(v, S, X), GetDomeEnd(v, S, X)};
  }
}
