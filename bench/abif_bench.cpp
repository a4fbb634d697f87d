// Reading the real ABIF traces of Debian's packages, from memory and from disk.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestro/ram_log.h"
#include "kestro/whole_file.h"
#include "sanger/abif_reader.h"

namespace {

namespace fs = std::filesystem;

// The real traces, unpacked once into a scratch folder.
const std::vector<std::string>& TraceFiles() {
  // The list is built on the first call and shared by both benchmarks, so unpacking is done once
  // per process. If the lambda throws, the static stays uninitialised and the next call tries
  // again.
  static const std::vector<std::string> files = [] {
    const std::string doc = "/usr/share/doc/python-biopython-doc/Tests/Abi/";
    const fs::path dir = fs::temp_directory_path() / ("abif_bench_" + std::to_string(::getuid()));
    fs::create_directories(dir);
    std::vector<std::string> out;
    for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "no_smpl1.ab1",
                             "nonascii_encoding.ab1"}) {
      const std::string dst = (dir / name).string();
      // The shell's redirection truncates dst, so a copy left by an earlier run is overwritten,
      // not reused.
      const std::string cmd = "gzip -dc '" + doc + name + ".gz' > '" + dst + "'";
      if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot unpack " + doc + name);
      out.push_back(dst);
    }
    // This trace is read in place, because it is installed uncompressed.
    out.push_back("/usr/share/EMBOSS/test/data/abiview.abi");
    return out;
  }();
  return files;
}

void BM_AbifFromMemory(benchmark::State& state) {
  std::vector<std::string> bytes;
  // emplace_back returns the new empty string, which is filled in place before timing starts, so
  // the loop below measures parsing without file reads.
  for (const std::string& f : TraceFiles()) ReadWholeFile(f, bytes.emplace_back());
  TRamLog log;
  std::int64_t files = 0;
  for (auto _ : state) {
    for (const std::string& b : bytes) {
      TAbiObj abi(log);
      const bool ok =
          abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}, "m.ab1");
      if (!ok) state.SkipWithError("a real trace was refused");
      benchmark::DoNotOptimize(abi.Trace1.Points.data());
      // Without this, messages from earlier rounds could pile up in the shared log and distort
      // later ones.
      log.Clear();
      ++files;
    }
  }
  // kIsRate divides the count by the elapsed time. One round over the list adds 7: six unpacked
  // traces and the EMBOSS one.
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbifFromMemory);

// Same loop as BM_AbifFromMemory, but the path is opened inside the timed part, so the difference
// between the two is the cost of getting at the file.
void BM_AbifFromDisk(benchmark::State& state) {
  const auto& paths = TraceFiles();
  TRamLog log;
  std::int64_t files = 0;
  for (auto _ : state) {
    for (const std::string& p : paths) {
      TAbiObj abi(log);
      if (!abi.LoadFromFile(p)) state.SkipWithError("a real trace was refused");
      benchmark::DoNotOptimize(abi.Trace1.Points.data());
      log.Clear();
      ++files;
    }
  }
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AbifFromDisk);

}  // namespace
