#include "sanger/base_domes.h"

#include <algorithm>

#include "sanger/dome.h"
#include "sanger/invariant.h"
#include "sanger/u16_lanes.h"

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
// The walks of GetDomeStart and GetDomeEnd from S: down the rise to its foot (S for a
// rise from position 1), and to the first local minimum on the right (S for none). Eight
// positions are tested at once, so a walk ends without a mispredicted branch per step.
[[gnu::always_inline]] inline int FootOfRise(const std::uint16_t* H, int S) {
  using namespace u16lanes;
  int k = S;
  // Lane j tests position k-7+j (from 2 up): H[k-8+j] < H[k-7+j] or not.
  for (; k >= 9; k -= 8) {
    const unsigned stops = Bits(LessEq(Load(H + k - 7), Load(H + k - 8)));
    if (stops) return k - 7 + (31 - __builtin_clz(stops));
  }
  while (k >= 2 && H[k - 1] < H[k]) --k;
  return k >= 2 ? k : S;
}

[[gnu::always_inline]] inline int FirstValley(const std::uint16_t* H, int N, int S) {
  using namespace u16lanes;
  int k = S;
  // Lane j tests position k+j (up to N-2).
  for (; k + 9 <= N; k += 8) {
    const Lanes mid = Load(H + k + 1);
    const unsigned valleys = Bits(And(LessEq(mid, Load(H + k)), LessEq(mid, Load(H + k + 2))));
    if (valleys) return k + __builtin_ctz(valleys) + 1;
  }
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
    NoteDomeStop(last, l, v.Peak(i));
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
    NoteDomeStop(last, l, v.Peak(i));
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

bool DomeRecordsApply(const TTraceView& v, const RWorkTraces& w, bool peaksInOrder) {
  const size_t size = v.trace.size();
  return peaksInOrder && size > 0 && w.A.Height.size() == size && w.C.Height.size() == size &&
         w.G.Height.size() == size && w.T.Height.size() == size;
}

namespace {
// Both sums of eight positions from k, own's lanes already masked where they must not count.
[[gnu::always_inline]] inline void AddEight(u16lanes::Sums& area, u16lanes::Sums& noise, u16lanes::Lanes own,
                                            const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
                                            int k) {
  using namespace u16lanes;
  area.Add(own);
  noise.Add(Min(own, Max(Max(Load(x + k), Load(y + k)), Load(z + k))));
}
}  // namespace

void DomeSums(const std::uint16_t* h, const std::uint16_t* x, const std::uint16_t* y, const std::uint16_t* z,
              int count, int room, std::int64_t& area, std::int64_t& noise) {
  using namespace u16lanes;
  area = noise = 0;
  int k = 0;
  // Eight positions from k are readable while k < room - 7.
  const int whole = std::min(count, room - 7);
  while (k < whole) {
    // 32-bit partial sums, taken in before they could overflow.
    Sums a, b;
    const int end = std::min(whole, k + 65536);
    for (; k + 8 <= end; k += 8) AddEight(a, b, Load(h + k), x, y, z, k);
    if (k < end) {
      AddEight(a, b, And(Load(h + k), Below(count - k)), x, y, z, k);
      k += 8;
    }
    area += a.Total();
    noise += b.Total();
  }
  for (; k < count; ++k) {
    area += h[k];
    noise += std::min(h[k], std::max(std::max(x[k], y[k]), z[k]));
  }
}

void BaseDomeRecords(const TTraceView& v, const RWorkTraces& w, std::vector<RDomeRecord>& io) {
  const int n = v.NoOfBases(), N = v.NoOfSamples();
  const std::uint16_t* H[4] = {w.A.Height.data(), w.C.Height.data(), w.G.Height.data(), w.T.Height.data()};
  static constexpr int kOthers[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const int room = N + 1;
  io.resize(static_cast<size_t>(n) + 1);
  if (w.Walks.size() < static_cast<size_t>(n) + 1) w.Walks.resize(static_cast<size_t>(n) + 1);
  // Right to left: the nearest stopping peak after each base.
  thread_local std::vector<int> nextStop;
  nextStop.resize(static_cast<size_t>(n) + 1);
  int last[4] = {0, 0, 0, 0};
  for (int i = n; i >= 1; --i) {
    const char l = v.Letter(i);
    const int ch = ChannelOfLetter(l);
    nextStop[static_cast<size_t>(i)] = ch >= 0 ? last[ch] : 0;
    NoteDomeStop(last, l, v.Peak(i));
  }
  // Left to right: the nearest stopping peak before, then the record unless it stands.
  std::fill(last, last + 4, 0);
  for (int i = 1; i <= n; ++i) {
    const char l = v.Letter(i);
    const int ch = ChannelOfLetter(l), S = v.Peak(i);
    RDomeRecord& r = io[static_cast<size_t>(i)];
    if (ch < 0) {
      r = RDomeRecord{};
    } else {
      const int prev = last[ch], next = nextStop[static_cast<size_t>(i)];
      if (r.S != S || r.ch != ch || r.prev != prev || r.next != next) {
        const RDomeWalk& k = WalkOf(w, H[ch], N, i, S, ch);
        r.S = S;
        r.ch = ch;
        r.prev = prev;
        r.next = next;
        r.span = {DomeStartAt(k.foot, S, prev), DomeEndAt(k.valley, S, next)};
        const int DS = r.span.DS, DE = r.span.DE;
        const int* o = kOthers[ch];
        DomeSums(H[ch] + DS, H[o[0]] + DS, H[o[1]] + DS, H[o[2]] + DS, DE - DS + 1, room - DS, r.area, r.noise);
      }
    }
    NoteDomeStop(last, l, S);
  }
}

RDomeSpan DomeBetweenStops(const RWorkTraces& w, int ch, int S, int prev, int next) {
  const RTrace* all[4] = {&w.A, &w.C, &w.G, &w.T};
  const std::uint16_t* H = all[ch]->Height.data();
  const int N = static_cast<int>(all[ch]->Height.size()) - 1;
  return {DomeStartAt(FootOfRise(H, S), S, prev), DomeEndAt(FirstValley(H, N, S), S, next)};
}
