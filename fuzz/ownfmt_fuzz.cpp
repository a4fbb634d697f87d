// Feeds arbitrary bytes to the own sample file reader; a file it accepts is written in
// the current version, must read back, and must then be written again byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kestro/ram_log.h"
#include "sanger/vyre_stream.h"

namespace {

std::string Written(TVyreStream& s) {
  TKestroMemStream m;
  s.WriteToStream(&m);
  return m.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TRamLog log;
  TVyreStream s(&log);
  TKestroMemStream in;
  in.PushData(std::string(reinterpret_cast<const char*>(data), size));
  if (!s.ReadFromStream(&in)) return 0;
  (void)s.GoodBases();

  const std::string first = Written(s);
  TVyreStream again(&log);
  TKestroMemStream m;
  m.PushData(first);
  if (!again.ReadFromStream(&m)) __builtin_trap();
  if (Written(again) != first) __builtin_trap();
  return 0;
}
