// A folder of 1,000 real ABIF traces imported with the viewer's settings (QVs computed,
// ends trimmed) and each written as SCF, timed inside one process. The comparison with
// io_lib's converter, one process per run, is scripts/import_bench.sh (with import_to_scf).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestro/ram_log.h"
#include "sanger/vyre_import.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 1000;

// IMPORT_BENCH_DIR, or a scratch folder; filled once with copies of the packaged traces.
fs::path BenchFolder() {
  const char* env = std::getenv("IMPORT_BENCH_DIR");
  return env ? fs::path(env) : fs::temp_directory_path() / ("import_bench_" + std::to_string(::getuid()));
}

const std::vector<std::string>& Traces() {
  static const std::vector<std::string> files = [] {
    const fs::path dir = BenchFolder() / "ab1";
    fs::create_directories(dir);
    const std::string doc = "/usr/share/doc/python-biopython-doc/Tests/Abi/";
    std::vector<std::string> sources;
    for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "no_smpl1.ab1",
                             "nonascii_encoding.ab1"}) {
      const fs::path dst = dir / (std::string("src_") + name);
      const std::string cmd = "gzip -dc '" + doc + name + ".gz' > '" + dst.string() + "'";
      if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot unpack " + doc + name);
      sources.push_back(dst.string());
    }
    sources.push_back("/usr/share/EMBOSS/test/data/abiview.abi");
    std::vector<std::string> out;
    for (int i = 0; i < kFiles; ++i) {
      const fs::path dst = dir / ("t" + std::to_string(i) + ".ab1");
      if (!fs::exists(dst)) fs::copy_file(sources[static_cast<size_t>(i) % sources.size()], dst);
      out.push_back(dst.string());
    }
    for (const std::string& s : sources)
      if (s.find("src_") != std::string::npos) fs::remove(s);
    return out;
  }();
  return files;
}

void BM_ImportFolderToScf(benchmark::State& state) {
  const std::vector<std::string>& files = Traces();
  // Each run writes new files into a folder of its own, as a conversion of a fresh
  // folder does.
  static int run = 0;
  const fs::path out = BenchFolder() / "scf_ours" / std::to_string(run++);
  fs::create_directories(out);
  std::int64_t done = 0;
  for (auto _ : state) {
    for (const std::string& f : files) {
      TRamLog log;
      TVyreImport s(&log, ViewerImportProfile());
      if (!s.ImportChromatogram(f)) {
        state.SkipWithError(("refused: " + f).c_str());
        return;
      }
      s.ExportToSCF((out / (fs::path(f).stem().string() + ".scf")).string(), false);
      ++done;
    }
  }
  state.SetItemsProcessed(done);
  state.counters["files_per_s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ImportFolderToScf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
