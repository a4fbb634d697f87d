// The alignment engine against its plain reference on arbitrary bytes: the first byte
// picks the scores and whether long alignments score column stripes on threads, the
// second where the rest splits into the two texts (a long text against a short one
// takes the engine's windowed road), with the short text's words found by a pass over the
// long one and looked up in an index of it. Every local alignment's best path must stay in
// the band of diagonals its directions are filled in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assembler/align_buffers.h"
#include "assembler/alignment_engine.h"
#include "assembler/alignment_reference.h"
#include "assembler/seed_window.h"
#include "assembler/text_word_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1202) return 0;
  static const REngScor kScores[] = {{10, -9, -20}, {1, -1, -1}, {5, 2, -1}, {1000000, -900000, -2000000}};
  const REngScor& scor = kScores[data[0] % 4];
  ThreadAlignSplit() = data[0] & 4 ? RAlignSplit{3, 16} : RAlignSplit{};
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t cut = text.size() * data[1] / 256;
  const std::string a = text.substr(0, cut), b = text.substr(cut);

  TTextWordIndex words(kSeedWord);
  words.Update(a);
  std::string ra = a, rb = b;
  int r[4];
  RefLocalAlign(ra, rb, r[0], r[1], r[2], r[3], scor);
  const TTextWordIndex* const indexes[] = {nullptr, &words};
  for (const TTextWordIndex* index : indexes) {
    std::string ea = a, eb = b;
    int e[4];
    LocalAlign(ea, eb, e[0], e[1], e[2], e[3], scor, index);
    if (ea != ra || eb != rb || e[0] != r[0] || e[1] != r[1] || e[2] != r[2] || e[3] != r[3])
      __builtin_trap();
  }
  if (AlignBandMisses() != 0) __builtin_trap();

  const REngAsm as{20, 50, 10};
  float ei = 0, ri = 0;
  if (OverlapTestEx(a, b, scor, as, ei) != RefOverlapTestEx(a, b, scor, as, ri) || ei != ri)
    __builtin_trap();

  std::string eq = b, rq = b, iq = b;
  const int placed = RefSubStringAlign(a, rq);
  if (SubStringAlign(a, eq) != placed || eq != rq) __builtin_trap();
  if (SubStringAlign(a, iq, &words) != placed || iq != rq) __builtin_trap();
  return 0;
}
