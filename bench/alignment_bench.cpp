// The alignment engine on read-sized input: one 800 x 800 local alignment of two
// overlapping reads, the same through the plain reference, and the overlap test over all
// pairs of 96 simulated reads of 800 bases (1 % errors, tiling 12 kb of random sequence).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "assembler/alignment_engine.h"
#include "assembler/alignment_reference.h"

namespace {
// The engine and the reference are given the same scores, otherwise their times would not be
// comparable.
const REngScor kScor{10, -9, -20};
const REngAsm kAsm{20, 75, 25};

// Each base draws r from 0 to 299: 0 drops it, 1 puts a random letter before it, 2 redraws it,
// together 3/300 or 1 %. A redraw can give the same letter again, and the result's length may
// differ from that of s.
std::string Mutated(const std::string& s, std::mt19937& rng) {
  std::string out;
  for (char c : s) {
    const unsigned r = rng() % 300;
    if (r == 0) continue;
    if (r == 1) out += "ACGT"[rng() % 4];
    out += r == 2 ? "ACGT"[rng() % 4] : c;
  }
  return out;
}

std::vector<std::string> Reads(int count, int len) {
  std::mt19937 rng(96);
  std::string genome(12000, 'A');
  for (char& c : genome) c = "ACGT"[rng() % 4];
  std::vector<std::string> reads;
  for (int r = 0; r < count; ++r) {
    // With len 800 the start falls in 0 to 11199. len must stay below the genome's 12000, or the
    // modulus would be zero or wrap around.
    const size_t at = rng() % (genome.size() - len);
    reads.push_back(Mutated(genome.substr(at, len), rng));
  }
  return reads;
}

// Two reads of 800 that overlap by half.
std::pair<std::string, std::string> Pair800() {
  std::mt19937 rng(800);
  std::string g(1200, 'A');
  for (char& c : g) c = "ACGT"[rng() % 4];
  std::string a = Mutated(g.substr(0, 800), rng), b = Mutated(g.substr(400, 800), rng);
  // Insertions and deletions shift the lengths, so both reads are cut or padded to exactly 800.
  // Different padding letters keep the two tails from matching each other.
  a.resize(800, 'A');
  b.resize(800, 'C');
  return {a, b};
}

void BM_LocalAlign800(benchmark::State& state) {
  const auto [a, b] = Pair800();
  for (auto _ : state) {
    // Fresh copies keep any change the call makes out of the next round; copying them is part of
    // the measured time.
    std::string x = a, y = b;
    int sa, sb, ea, eb;
    LocalAlign(x, y, sa, sb, ea, eb, kScor);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_LocalAlign800)->Unit(benchmark::kMillisecond);

void BM_LocalAlign800Reference(benchmark::State& state) {
  const auto [a, b] = Pair800();
  for (auto _ : state) {
    std::string x = a, y = b;
    int sa, sb, ea, eb;
    RefLocalAlign(x, y, sa, sb, ea, eb, kScor);
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_LocalAlign800Reference)->Unit(benchmark::kMillisecond);

void BM_OverlapTestAllPairs96(benchmark::State& state) {
  const std::vector<std::string> reads = Reads(96, 800);
  int overlaps = 0;
  for (auto _ : state) {
    // Reset each round, so the counter reports one pass over the pairs and not a sum over all
    // rounds.
    overlaps = 0;
    for (size_t i = 0; i < reads.size(); ++i)
      for (size_t j = i + 1; j < reads.size(); ++j) overlaps += OverlapTest(reads[i], reads[j], kScor, kAsm);
  }
  state.counters["overlaps"] = overlaps;
  // Pairs with i < j, 4560 for 96 reads; change it together with the count passed to Reads.
  state.counters["pairs"] = 96 * 95 / 2;
}
BENCHMARK(BM_OverlapTestAllPairs96)->Unit(benchmark::kMillisecond);
}  // namespace
