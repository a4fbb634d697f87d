// QV computation plus end trimming of one sample of 1,100 bases over 16,000 trace
// positions, with uneven peak heights and some noise in the other channels.
#include <benchmark/benchmark.h>

#include <random>

#include "sanger/vyre_abstract_qv.h"
#include "sanger/synthetic_trace.h"

namespace {
void BuildSample(TVyreAbstractQV& s) {
  constexpr int kBases = 1100, kSamples = 16000, kSpacing = 14;
  std::mt19937 rng(7);
  std::string letters(kBases, 'A');
  for (char& c : letters) c = "ACGT"[rng() % 4];
  synth::Regular(s, letters, 300, kSpacing, 6, kSamples);
  for (int i = 1; i <= kBases; ++i) {
    const int ch = ChannelOfLetter(letters[i - 1]);
    synth::AddDome(s, ch, kSpacing * i, 150 + static_cast<int>(rng() % 400), 6);
    synth::AddDome(s, static_cast<int>(rng() % 4), kSpacing * i + static_cast<int>(rng() % 7) - 3,
                   static_cast<int>(rng() % 80), 4);
  }
}

void BM_QVsAndTrimming(benchmark::State& state) {
  TRamLog log;
  TVyreAbstractQV s(&log);
  BuildSample(s);
  for (auto _ : state) {
    s.CalculateQVs();
    s.TrimEnds();
    benchmark::DoNotOptimize(s.getQV(500));
  }
  state.counters["good"] = s.NoOfGoodBases();
}
BENCHMARK(BM_QVsAndTrimming)->Unit(benchmark::kMicrosecond);
}  // namespace
