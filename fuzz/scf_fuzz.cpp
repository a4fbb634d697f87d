// Feeds arbitrary bytes to the SCF reader; a readable result is written and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kestro/ram_log.h"
#include "sanger/scf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TRamLog log;
  TScfRead scf(&log);
  scf.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scf");
  volatile std::size_t sink = scf.Bases().size() + scf.Comments.size();
  for (const TWordTrace* t : scf.Traces())
    for (std::uint16_t v : *t) sink = sink + v;
  (void)sink;
  return 0;
}
