// QV computation plus end trimming: of one synthetic sample of 1,100 bases over 16,000
// trace positions (uneven peak heights, some noise in the other channels), of the
// packaged real 3730 trace (Biopython's Tests/Abi/3730.ab1) as the importer leaves it,
// and with N recall before them, of the packaged 310 trace (Tests/Abi/310.ab1).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The timed loops are functions of their own, so that a profiler can count them alone.
[[gnu::noinline]] void TimeQVsAndTrimming(benchmark::State& state, TVyreAbstractQV& s) {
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

// A packaged trace unpacked into a scratch file and imported.
void ImportReal(TVyreImport& s, const std::string& name) {
  const std::string src = "/usr/share/doc/python-biopython-doc/Tests/Abi/" + name + ".ab1.gz";
  const std::filesystem::path dst =
      std::filesystem::temp_directory_path() / ("qv_bench_" + name + "_" + std::to_string(::getpid()) + ".ab1");
  const std::string cmd = "gzip -dc '" + src + "' > '" + dst.string() + "'";
  const bool unpacked = std::system(cmd.c_str()) == 0;
  const bool imported = unpacked && s.ImportChromatogram(dst.string());
  std::filesystem::remove(dst);
  if (!imported) throw std::runtime_error("cannot import " + src + " (run scripts/setup.sh)");
}

// The 3730 trace imported with the viewer's settings.
void BM_QVsAndTrimmingReal3730(benchmark::State& state) {
  TRamLog log;
  TVyreImport s(&log, ViewerImportProfile());
  ImportReal(s, "3730");
  state.counters["positions"] = s.NoOfSamples();
  TimeQVsAndTrimming(state, s);
}
BENCHMARK(BM_QVsAndTrimmingReal3730)->Unit(benchmark::kMicrosecond);

// The Ns are put back before each round.
[[gnu::noinline]] void TimeRecallQVsAndTrimming(benchmark::State& state, TVyreImport& s,
                                                const std::vector<std::pair<int, char>>& ns) {
  for (auto _ : state) {
    for (const auto& [i, letter] : ns) s.setBase(i, letter);
    {
      TWorkTracesScope traces(s);
      s.RecallNBases();
      s.CalculateQVs();
    }
    s.TrimEnds();
    benchmark::DoNotOptimize(s.getQV(s.NoOfBases() / 2));
  }
  state.counters["Ns"] = static_cast<double>(ns.size());
  state.counters["good"] = s.NoOfGoodBases();
}

// N recall, QVs and trimming as the import runs them (one fill of the working channels),
// of the packaged 310 trace (868 bases, 265 of them N); the Ns are put back each time.
void BM_RecallQVsAndTrimmingReal310(benchmark::State& state) {
  TRamLog log;
  RImportProfile profile = ViewerImportProfile();
  profile.RecallNPeaks = false;
  TVyreImport s(&log, profile);
  ImportReal(s, "310");
  std::vector<std::pair<int, char>> ns;
  for (int i = 1; i <= s.NoOfBases(); ++i)
    if (s.getBase(i) == 'N' || s.getBase(i) == 'n') ns.emplace_back(i, s.getBase(i));
  TimeRecallQVsAndTrimming(state, s, ns);
}
BENCHMARK(BM_RecallQVsAndTrimmingReal310)->Unit(benchmark::kMicrosecond);
}  // namespace
