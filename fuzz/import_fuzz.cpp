// Any bytes as a trace file on disk, under an ABIF and an SCF name, imported as the viewer
// and the console import them (QVs, N recall, peak repairs, trimming) and exported to
// SCF: refused with a message or converted, never a crash, hang or huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "kestro/ram_log.h"
#include "sanger/import_profile.h"
#include "sanger/vyre_import.h"

namespace {
std::string ScratchPath(const char* ext) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/import_fuzz_" + std::to_string(::getpid()) + ext;
}

bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes under both trace names: each reader takes them from disk its own way.
  static const std::string ins[] = {ScratchPath(".ab1"), ScratchPath("_in.scf")};
  static const std::string out = ScratchPath(".scf");
  for (const std::string& in : ins) {
    if (!WriteAll(in, data, size)) return 0;
    for (const RImportProfile& profile : {ViewerImportProfile(), ConsoleImportProfile()}) {
      TRamLog log;
      TVyreImport sample(&log, profile);
      try {
        if (sample.ImportChromatogram(in)) sample.ExportToSCF(out, false);
      } catch (const std::exception&) {
        // Callers log these as the file's error; only crashes and hangs are faults here.
      }
    }
  }
  return 0;
}
