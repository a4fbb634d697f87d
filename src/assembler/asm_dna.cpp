/*
 * Finds shared words and strand between two sequences, recognises project file names and fills in
 * default scores. The strand search upper-cases both texts, then tries the forward direction
 * before the reverse complement. The word search itself compares letters exactly.
 */
#include "assembler/asm_dna.h"

#include "kestro/ascii_case.h"
#include "sanger/dna_utils.h"

bool SharesSeedWord(std::string_view target, std::string_view source, int wordSize) {
  if (wordSize < 1) return false;
  // Signed, so a source shorter than the word gives a negative n and no passes; 10 characters with
  // word size 4 try starts 0 to 5.
  const long long n = static_cast<long long>(source.size()) - wordSize;
  for (long long p = 0; p < n; ++p)
    if (target.find(source.substr(static_cast<size_t>(p), static_cast<size_t>(wordSize))) !=
        std::string_view::npos)
      return true;
  return false;
}

int FindStrand(std::string_view target, std::string_view source, int wordSize) {
  const std::string t = UpperCaseAscii(target);
  const std::string s = UpperCaseAscii(source);
  if (SharesSeedWord(t, s, wordSize)) return 1;
  return SharesSeedWord(t, ReverseComplement(s), wordSize) ? -1 : 0;
}

bool IsProjectFile(std::string_view fileName) {
  // Cutting the directories off first keeps a dot in a folder name from being taken for the
  // extension.
  const size_t slash = fileName.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot != std::string_view::npos && SameTextAscii(name.substr(dot), kProjectExt);
}

void InitAsmEngScor(REngScor& scor) {
  scor.Match = 10;
  scor.NonMatch = -9;
  scor.GapOpen = -20;
}

void InitEngAsm(REngAsm& engAsm) {
  engAsm.WordSize = 20;
  engAsm.IdentProc = 75;
  engAsm.MinOverlap = 25;
}
