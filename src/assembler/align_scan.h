// The left-step pass of the alignment rows: out(i) = max(in(i), out(i-1) + gap), with
// out(0) = in(0) = the value left of the row, for 32-bit scores. Eight cells at a time:
// a shift-and-max scan inside the chunk, then the carry from the chunk before. Both
// arrays need 8 spare cells after the last one. Inlined into each kernel clone.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__has_attribute) && defined(__x86_64__)
#if __has_attribute(target_clones)
#define ALIGN_KERNEL_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef ALIGN_KERNEL_CLONES
#define ALIGN_KERNEL_CLONES
#endif

using V8 = std::int32_t __attribute__((vector_size(32)));

__attribute__((always_inline)) inline void PrefixMaxScan(const std::int32_t* in, std::int32_t* out,
                                                         int n, std::int32_t gap) {
  const V8 none = V8{} + std::numeric_limits<std::int32_t>::min() / 2;
  const V8 g1 = V8{} + gap, g2 = g1 + g1, g4 = g2 + g2;
  const V8 steps = V8{1, 2, 3, 4, 5, 6, 7, 8} * gap;
  std::int32_t carry = in[0];
  out[0] = in[0];
  for (int i = 1; i <= n; i += 8) {
    V8 h, t, keep;
    std::memcpy(&h, in + i, sizeof h);
    // h = max(h, t) lane by lane, written out so no vector crosses a call
    t = __builtin_shufflevector(h, none, 8, 0, 1, 2, 3, 4, 5, 6) + g1;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    t = __builtin_shufflevector(h, none, 8, 9, 0, 1, 2, 3, 4, 5) + g2;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    t = __builtin_shufflevector(h, none, 8, 9, 10, 11, 0, 1, 2, 3) + g4;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    const std::int32_t last = h[7];
    t = (V8{} + carry) + steps;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    std::memcpy(out + i, &h, sizeof h);
    carry = std::max(last, carry + 8 * gap);
  }
}

// The same pass for 16-bit scores, sixteen cells at a time; values and the gap must leave
// room for the none value and sixteen gaps inside 16 bits. Both arrays need 16 spare cells.
using V16 = std::int16_t __attribute__((vector_size(32)));

__attribute__((always_inline)) inline void PrefixMaxScan16(const std::int16_t* in, std::int16_t* out,
                                                           int n, std::int16_t gap) {
  const V16 none = V16{} + static_cast<std::int16_t>(-16384);
  const V16 g1 = V16{} + gap, g2 = g1 + g1, g4 = g2 + g2, g8 = g4 + g4;
  const V16 steps = V16{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16} * gap;
  std::int16_t carry = in[0];
  out[0] = in[0];
  for (int i = 1; i <= n; i += 16) {
    V16 h, t, keep;
    std::memcpy(&h, in + i, sizeof h);
    t = __builtin_shufflevector(h, none, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14) + g1;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    t = __builtin_shufflevector(h, none, 16, 17, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13) + g2;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    t = __builtin_shufflevector(h, none, 16, 17, 18, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11) + g4;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    t = __builtin_shufflevector(h, none, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2, 3, 4, 5, 6, 7) + g8;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    const std::int16_t last = h[15];
    t = (V16{} + carry) + steps;
    keep = h > t;
    h = (h & keep) | (t & ~keep);
    std::memcpy(out + i, &h, sizeof h);
    carry = std::max(last, static_cast<std::int16_t>(carry + 16 * gap));
  }
}

// Last i in 1..m with v[i] == x (there is one); eight cells a step from the end.
template <class S>
int LastIndexOf(const S* v, int m, S x) {
  constexpr int kStep = 8;
  int t = m + 1;
  for (; t - kStep >= 1; t -= kStep) {
    int hit = 0;
    for (int i = t - kStep; i < t; ++i) hit |= v[i] == x;
    if (hit) break;
  }
  for (int i = t - 1; i >= 1; --i)
    if (v[i] == x) return i;
  return 0;
}
