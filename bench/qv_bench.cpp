// QV computation plus end trimming: of one synthetic sample of 1,100 bases over 16,000
// trace positions (uneven peak heights, some noise in the other channels), and of the
// packaged real 3730 trace (Biopython's Tests/Abi/3730.ab1) as the importer leaves it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "kestro/ram_log.h"
#include "sanger/synthetic_trace.h"
#include "sanger/vyre_abstract_qv.h"
#include "sanger/vyre_import.h"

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

void TimeQVsAndTrimming(benchmark::State& state, TVyreAbstractQV& s) {
  for (auto _ : state) {
    s.CalculateQVs();
    s.TrimEnds();
    benchmark::DoNotOptimize(s.getQV(s.NoOfBases() / 2));
  }
  state.counters["bases"] = s.NoOfBases();
  state.counters["good"] = s.NoOfGoodBases();
}

void BM_QVsAndTrimming(benchmark::State& state) {
  TRamLog log;
  TVyreAbstractQV s(&log);
  BuildSample(s);
  TimeQVsAndTrimming(state, s);
}
BENCHMARK(BM_QVsAndTrimming)->Unit(benchmark::kMicrosecond);

// The packaged 3730 trace unpacked into a scratch file, imported with the viewer's settings.
void ImportReal3730(TVyreImport& s) {
  const std::string src = "/usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz";
  const std::filesystem::path dst =
      std::filesystem::temp_directory_path() / ("qv_bench_3730_" + std::to_string(::getpid()) + ".ab1");
  const std::string cmd = "gzip -dc '" + src + "' > '" + dst.string() + "'";
  const bool unpacked = std::system(cmd.c_str()) == 0;
  const bool imported = unpacked && s.ImportChromatogram(dst.string());
  std::filesystem::remove(dst);
  if (!imported) throw std::runtime_error("cannot import " + src + " (run scripts/setup.sh)");
}

void BM_QVsAndTrimmingReal3730(benchmark::State& state) {
  TRamLog log;
  TVyreImport s(&log, ViewerImportProfile());
  ImportReal3730(s);
  state.counters["positions"] = s.NoOfSamples();
  TimeQVsAndTrimming(state, s);
}
BENCHMARK(BM_QVsAndTrimmingReal3730)->Unit(benchmark::kMicrosecond);
}  // namespace
