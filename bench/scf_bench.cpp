// Reading and writing an SCF made from a real 3730 trace.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "sanger/scf_reader.h"
#include "sanger/scf_trace_coding.h"
#include "sanger/scf_writer.h"

namespace {

std::string RealScf() {
  // The conversion runs once per process, on the first call, and needs gzip and convert_trace on
  // the PATH. Callers get a copy of the cached bytes.
  static std::string bytes = [] {
    const auto path = std::filesystem::temp_directory_path() / "scf_bench_3730.scf";
    const std::string cmd =
        "gzip -dc /usr/share/doc/python-biopython-doc/Tests/Abi/3730.ab1.gz | convert_trace -in_format abi "
        "-out_format scf > '" + path.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }();
  return bytes;
}

void BM_ScfRead(benchmark::State& state) {
  const std::string bytes = RealScf();
  for (auto _ : state) {
    // A new log and reader each round keep state from carrying over, so their construction and
    // destruction are timed too.
    TRamLog log;
    TScfRead scf(&log);
    benchmark::DoNotOptimize(scf.LoadFromBytes(bytes, "bench.scf"));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ScfRead);

void BM_ScfWrite(benchmark::State& state) {
  TRamLog log;
  TScfRead src(&log);
  // Parsing happens once, before the loop; the rounds measure only filling a writer and saving it.
  if (!src.LoadFromBytes(RealScf(), "bench.scf")) std::abort();
  const auto path = (std::filesystem::temp_directory_path() / "scf_bench_out.scf").string();
  for (auto _ : state) {
    TScfWriter w(&log);
    w.H = src.H;
    w.SetNrOfSamples(src.NrOfSamples());
    w.TraceA = src.TraceA; w.TraceC = src.TraceC; w.TraceG = src.TraceG; w.TraceT = src.TraceT;
    w.BaseArray = src.BaseArray;
    w.Comments = src.Comments;
    // Each round saves to the same path, so from the second one on the file already exists.
    benchmark::DoNotOptimize(w.SaveToFile(path));
  }
}
BENCHMARK(BM_ScfWrite);

// The real trace interleaved as an import holds it.
std::vector<RTracePoint> RealTrace() {
  TRamLog log;
  TScfRead src(&log);
  if (!src.LoadFromBytes(RealScf(), "bench.scf")) std::abort();
  std::vector<RTracePoint> trace(src.NrOfSamples());
  // Turns the four separate channel arrays into one record per position, in the order A, C, G, T.
  for (std::size_t k = 0; k < trace.size(); ++k)
    trace[k] = RTracePoint{src.TraceA[k], src.TraceC[k], src.TraceG[k], src.TraceT[k]};
  return trace;
}

// The encoder is a template argument, so each one gets its own instantiation of this loop and runs
// on the same input.
template <void (*Code)(const RTracePoint*, std::size_t, std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*)>
void BM_ScfCodeTrace(benchmark::State& state) {
  const std::vector<RTracePoint> trace = RealTrace();
  const std::size_t n = trace.size();
  // Four channels of 2 bytes per position, one block after another. For n = 1000 the blocks start
  // at 0, 2000, 4000 and 6000 in a buffer of 8000 bytes.
  std::vector<std::uint8_t> out(8 * n);
  for (auto _ : state) {
    Code(trace.data(), n, out.data(), out.data() + 2 * n, out.data() + 4 * n, out.data() + 6 * n);
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one trace position with all four channels, not a single value or byte.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_ScfCodeTrace<ScfEncodeTrace16>)->Name("BM_ScfCodeTrace");
BENCHMARK(BM_ScfCodeTrace<ScfEncodeTrace16Baseline>)->Name("BM_ScfCodeTraceBaseline");

}  // namespace
