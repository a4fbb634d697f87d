// Feeds arbitrary bytes to the plain-sequence readers of both programs and writes the
// records back as text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kestro/seams_console.h"
#include "sanger/fasta_obj.h"
#include "sanger/multi_fasta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs SetNotifier once, on the first input, because a static local is
  // initialised a single time.
  static const bool quiet = (seams::SetNotifier(std::make_unique<TSilentNotifier>()), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (TSeqFileVariant v : {TSeqFileVariant::Viewer, TSeqFileVariant::Console}) {
    // One flag drives AllowProtein, the load argument and RowLength together, so each input gets
    // four passes, two per variant.
    for (bool clean : {false, true}) {
      TRamLog log;
      TMultiFasta multi(&log);
      multi.Variant = v;
      multi.AllowProtein = clean;
      multi.LoadFromData("/tmp/f.fasta", text, clean);
      (void)multi.GetAllSequences();
      for (int i = 0; i < multi.Count(); ++i) {
        TFastaObj& rec = multi.getFasta(i);
        // A record kept by the reader must have at least 4 bases for Console and 10 for Viewer; a
        // 7-base record traps only under Viewer.
        if (rec.Bases().size() < (v == TSeqFileVariant::Console ? 4u : 10u)) __builtin_trap();
        (void)rec.FastaText(true);
      }
      TFastaObj one(&log);
      one.Variant = v;
      one.RowLength = clean ? 1 : 70;
      one.LoadFromData("/tmp/f.seq", text, clean);
      (void)one.FastaText(true);
    }
  }
  return 0;
}
