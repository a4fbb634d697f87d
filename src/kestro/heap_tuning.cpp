/*
 * Sets three glibc malloc limits; each mallopt stands before the "&&", so it runs even after a
 * refusal.
 */
#include "kestro/heap_tuning.h"

#include <malloc.h>

bool KeepHeapForManyFiles() {
  constexpr int kTrimAbove = 256 << 20, kGrowBy = 8 << 20, kOwnMappingAbove = 32 << 20;
  bool ok = ::mallopt(M_TRIM_THRESHOLD, kTrimAbove) == 1;
  ok = ::mallopt(M_TOP_PAD, kGrowBy) == 1 && ok;
  return ::mallopt(M_MMAP_THRESHOLD, kOwnMappingAbove) == 1 && ok;
}
