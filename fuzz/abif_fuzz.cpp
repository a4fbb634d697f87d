// Any bytes given to the ABIF reader: refused or read, never a crash, hang or huge allocation.
#include <cstddef>
#include <cstdint>

#include "kestro/ram_log.h"
#include "sanger/abif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TRamLog log;
  log.SetVerbosity(lvVerbose);
  TAbiObj abi(log);
  abi.LoadFromBytes({data, size}, "fuzz.ab1");
  return 0;
}
