// The alignment engine against its plain reference on arbitrary bytes: the input's first
// byte picks the scores, the rest splits at its middle into the two texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembler/alignment_engine.h"
#include "assembler/alignment_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1201) return 0;
  static const REngScor kScores[] = {{10, -9, -20}, {1, -1, -1}, {5, 2, -1}, {1000000, -900000, -2000000}};
  const REngScor& scor = kScores[data[0] % 4];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string a = text.substr(0, text.size() / 2), b = text.substr(text.size() / 2);

  std::string ea = a, eb = b, ra = a, rb = b;
  int e[4], r[4];
  LocalAlign(ea, eb, e[0], e[1], e[2], e[3], scor);
  RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], scor);
  if (ea != ra || eb != rb || e[0] != r[0] || e[1] != r[1] || e[2] != r[2] || e[3] != r[3])
    __builtin_trap();

  const REngAsm as{20, 50, 10};
  float ei = 0, ri = 0;
  if (OverlapTestEx(a, b, scor, as, ei) != RefOverlapTestEx(a, b, scor, as, ri) || ei != ri)
    __builtin_trap();

  std::string eq = b, rq = b;
  if (SubStringAlign(a, eq) != RefSubStringAlign(a, rq) || eq != rq) __builtin_trap();
  return 0;
}
