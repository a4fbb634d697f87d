// Feeds arbitrary bytes to the project file reader and to the job that loads them. A file
// the reader accepts is written again, must read back, and must then be written again
// byte for byte; the job either loads it whole or stays empty.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "assembler/asm_job_persist.h"
#include "assembler/console_program.h"
#include "assembler/project_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool console = (SelectConsoleProgram(), true);
  (void)console;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TAsmJobPersist job;
  if (!job.LoadFromData("fuzz.TolvoProj", bytes) && job.Count() != 0) __builtin_trap();

  RProjectFile p;
  try {
    if (!ReadProjectFile(bytes, "fuzz.TolvoProj", p).Ok) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  const std::string first = WriteProjectFile(p);
  RProjectFile again;
  if (!ReadProjectFile(first, "fuzz.TolvoProj", again).Ok) __builtin_trap();
  if (WriteProjectFile(again) != first) __builtin_trap();
  return 0;
}
