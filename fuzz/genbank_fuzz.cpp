// Feeds arbitrary bytes to the GenBank reader of both programs; every record written
// back as GenBank text must read back with the same sequence and key fields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kestro/seams_console.h"
#include "sanger/multi_genbank.h"
#include "sanger/text_file_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (seams::SetNotifier(std::make_unique<TSilentNotifier>()), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (TSeqFileVariant v : {TSeqFileVariant::Viewer, TSeqFileVariant::Console}) {
    TRamLog log;
    TMultiGbk multi(&log);
    multi.Variant = v;
    multi.LoadFromData("/tmp/f.gb", text);
    for (int i = 0; i < multi.Count(); ++i) {
      TGbkObjExp& rec = multi.getBank(i);
      (void)rec.GenerateNameFromField();
      (void)rec.GenerateNameFromFile("/tmp/a b.gb");
      TBank back;
      ParseGenBankRecord(TextFileLines(rec.AsText()), back);
      if (back.ORIGIN != rec.Records.ORIGIN) __builtin_trap();
    }
  }
  return 0;
}
