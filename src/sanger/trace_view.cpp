#include "sanger/trace_view.h"

RTrace ExtractChannel(std::span<const RSample> trace, char letter) {
  RTrace t;
  const int ch = ChannelOfLetter(letter);
  if (ch < 0) return t;
  t.Color = kChannelLetters[ch];
  t.Height.resize(trace.size());
  for (size_t s = 1; s < trace.size(); ++s) t.Height[s] = ChannelHeight(trace[s], ch);
  return t;
}

namespace {
// Storage of freed working channels, kept per thread for the next computation (up to a
// size; larger channels are given back).
constexpr size_t kKeptChannel = 1u << 20;
thread_local XTrace tSpare[4];
}  // namespace

void RWorkTraces::Fill(std::span<const RSample> trace) {
  Walks.clear();
  RTrace* all[4] = {&A, &C, &G, &T};
  for (int ch = 0; ch < 4; ++ch) {
    all[ch]->Color = kChannelLetters[ch];
    if (all[ch]->Height.capacity() < tSpare[ch].capacity()) all[ch]->Height.swap(tSpare[ch]);
    // Every element but 0 is written below; a spare keeps its length, so resizing
    // mostly fills nothing.
    all[ch]->Height.resize(trace.size());
    if (!trace.empty()) all[ch]->Height[0] = 0;
  }
  // One pass over the interleaved trace instead of four.
  for (size_t s = 1; s < trace.size(); ++s) {
    A.Height[s] = trace[s].HeightA;
    C.Height[s] = trace[s].HeightC;
    G.Height[s] = trace[s].HeightG;
    T.Height[s] = trace[s].HeightT;
  }
}

void RWorkTraces::Free() {
  std::vector<RDomeWalk>().swap(Walks);
  int ch = 0;
  for (RTrace* t : {&A, &C, &G, &T}) {
    if (t->Height.capacity() > tSpare[ch].capacity() && t->Height.capacity() <= kKeptChannel)
      tSpare[ch].swap(t->Height);
    XTrace().swap(t->Height);
    ++ch;
  }
}

const RTrace& RWorkTraces::ByNo(int TraceNo) const {
  static const RTrace kEmpty;
  switch (TraceNo) {
    case 1: return A;
    case 2: return C;
    case 3: return G;
    case 4: return T;
    default: return kEmpty;
  }
}
