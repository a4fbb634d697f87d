/*
 * Caches the processor's AVX2 answer; other architectures get false.
 */
#include "sanger/cpu_features.h"

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}
