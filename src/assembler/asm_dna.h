// DNA routines of the console assembler: seed words, strand, project files and the
// default engine records.
#pragma once
#include <string>
#include <string_view>

#include "sanger/eng_records.h"

// True when one of the words of `wordSize` characters of source, starting at positions
// 1 .. length - wordSize, occurs in target (case-sensitive). The last start position is
// never tried, so a source of exactly wordSize characters gives false.
bool SharesSeedWord(std::string_view target, std::string_view source, int wordSize);
// 1 when the upper-cased texts share a seed word, -1 when target shares one with the
// reverse complement of source, else 0.
int FindStrand(std::string_view target, std::string_view source, int wordSize);
// True when the file name's extension is ".TolvoProj" in any letter case.
bool IsProjectFile(std::string_view fileName);

inline constexpr const char* kProjectExt = ".TolvoProj";

// Match 10, NonMatch -9, GapOpen -20.
void InitAsmEngScor(REngScor& scor);
// WordSize 20, IdentProc 75, MinOverlap 25.
void InitEngAsm(REngAsm& engAsm);
