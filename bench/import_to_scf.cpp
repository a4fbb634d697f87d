// import_to_scf [-j N] [-batch [-group N] | -io-only] -fofn LIST: imports every
// chromatogram named in LIST with the viewer's settings (QVs computed, ends trimmed) and
// writes it as SCF.
// Each line of LIST holds "input output", as io_lib's convert_trace -fofn reads it, so
// scripts/import_bench.sh can run both tools over the same list, each in its own process.
// -j N spreads the files over N threads; -batch writes all outputs through one
// TFileBatch (one sync for the files replaced) instead of one file at a time; -group N
// commits that batch in groups of N files while the next files are converted.
// -io-only converts nothing: it reads each ABIF file as the import does and writes, as the
// export does, 107,259 bytes (the mean size of the SCF files the conversion makes of the
// bench's folder), so the bench can show the part of the time that is reading and writing
// files alone.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "kestro/file_batch.h"
#include "kestro/file_buffer.h"
#include "kestro/heap_tuning.h"
#include "kestro/ram_log.h"
#include "kestro/whole_file.h"
#include "sanger/abif_parts.h"
#include "sanger/vyre_import.h"

namespace {

using TJob = std::pair<std::string, std::string>;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The first two words of each line (lines with fewer are skipped); the whole list is read
// at once and split by hand, which costs far less than a stream per line.
bool ReadList(const char* path, std::vector<TJob>& jobs) {
  std::string text;
  if (!ReadWholeFile(path, text)) return false;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::string_view words[2];
    for (std::string_view& w : words) {
      size_t i = 0;
      while (i < line.size() && IsSpace(line[i])) ++i;
      size_t j = i;
      while (j < line.size() && !IsSpace(line[j])) ++j;
      w = line.substr(i, j - i);
      line.remove_prefix(j);
    }
    if (!words[1].empty()) jobs.emplace_back(std::string(words[0]), std::string(words[1]));
  }
  return true;
}

// The files of jobs taken in turn from next, read and written without a conversion.
bool MoveBytesOnly(const std::vector<TJob>& jobs, std::atomic<size_t>& next) {
  TFileBuffer in;
  const std::string out(107259, '\0');
  bool ok = true;
  for (size_t k = next++; k < jobs.size(); k = next++) {
    std::string err;
    if (!ReadAbifParts(jobs[k].first, in, &err) || !WriteFileAtomic(jobs[k].second, out, &err)) {
      std::fprintf(stderr, "import_to_scf: %s\n", err.c_str());
      ok = false;
    }
  }
  return ok;
}

// Converts jobs taken in turn from next; false when any failed.
bool Work(const std::vector<TJob>& jobs, std::atomic<size_t>& next, TFileBatch* batch) {
  TRamLog log;
  TVyreImport sample(&log, ViewerImportProfile());
  bool ok = true;
  for (size_t k = next++; k < jobs.size(); k = next++) {
    const TJob& j = jobs[k];
    try {
      if (!sample.ImportChromatogram(j.first) ||
          !(batch ? sample.ExportToSCF(j.second, false, *batch) : sample.ExportToSCF(j.second, false))) {
        std::fprintf(stderr, "import_to_scf: %s: not converted\n", j.first.c_str());
        ok = false;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "import_to_scf: %s: %s\n", j.first.c_str(), e.what());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 1;
  bool useBatch = false, ioOnly = false;
  long group = 0;
  const char* list = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-j") && i + 1 < argc) threads = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "-batch")) useBatch = true;
    else if (!std::strcmp(argv[i], "-io-only")) ioOnly = true;
    else if (!std::strcmp(argv[i], "-group") && i + 1 < argc) group = std::atol(argv[++i]);
    else if (!std::strcmp(argv[i], "-fofn") && i + 1 < argc) list = argv[++i];
    else list = nullptr, i = argc;
  }
  std::vector<TJob> jobs;
  if (!list || threads < 1 || group < 0 || (ioOnly && useBatch) || !ReadList(list, jobs)) {
    std::fprintf(stderr, "usage: import_to_scf [-j N] [-batch [-group N] | -io-only] -fofn LIST\n");
    return 2;
  }
  // A thread costs its start and its heap even when no file is left for it.
  threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), std::max<size_t>(jobs.size(), 1)));
  KeepHeapForManyFiles();
  TFileBatch batch;
  batch.SetGroupSize(static_cast<size_t>(group));
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::vector<std::thread> pool;
  const auto work = [&] {
    if (!(ioOnly ? MoveBytesOnly(jobs, next) : Work(jobs, next, useBatch ? &batch : nullptr))) ok = false;
  };
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (useBatch) {
    std::vector<std::string> errors;
    if (!batch.Commit(&errors)) ok = false;
    for (const std::string& e : errors) std::fprintf(stderr, "import_to_scf: %s\n", e.c_str());
  }
  return ok ? 0 : 1;
}
