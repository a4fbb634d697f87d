// Feeds arbitrary bytes to the SCF reader; a file it accepts is written again by the
// writer and must read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kestro/ram_log.h"
#include "sanger/scf_reader.h"
#include "sanger/scf_writer.h"

namespace {

bool SameBases(const TScfObj& a, const TScfObj& b) {
  // Equal counts are required first, since the loop below indexes both arrays by the count of a.
  if (a.NoOfBases() != b.NoOfBases()) return false;
  // Bases are numbered from 1, so element 0 is not compared and BaseArray must hold NoOfBases() +
  // 1 elements.
  for (std::uint32_t i = 1; i <= a.NoOfBases(); ++i) {
    const TBase_v30 &x = a.BaseArray[i], &y = b.BaseArray[i];
    if (x.Ptr2Smpl != y.Ptr2Smpl || x.Base != y.Base || x.prob_A != y.prob_A || x.prob_C != y.prob_C ||
        x.prob_G != y.prob_G || x.prob_T != y.prob_T)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TRamLog log;
  TScfRead scf(&log);
  // Refusing the raw input is a normal outcome; after this point a refusal means the writer's
  // output cannot be read, which traps.
  if (!scf.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scf")) return 0;

  TScfWriter w(&log);
  w.H = scf.H;
  w.SetNrOfSamples(scf.NrOfSamples());
  w.TraceA = scf.TraceA;
  w.TraceC = scf.TraceC;
  w.TraceG = scf.TraceG;
  w.TraceT = scf.TraceT;
  w.BaseArray = scf.BaseArray;
  w.Comments = scf.Comments;
  TScfRead again(&log);
  if (!again.LoadFromBytes(w.SaveToBytes(), "again.scf")) __builtin_trap();
  if (again.TraceA != scf.TraceA || again.TraceC != scf.TraceC || again.TraceG != scf.TraceG ||
      again.TraceT != scf.TraceT || !SameBases(scf, again))
    __builtin_trap();
  // An input without comments is exempt, so the second read may return some; comments that were
  // present must come back unchanged.
  if (!scf.Comments.empty() && again.Comments != scf.Comments) __builtin_trap();
  return 0;
}
