// The console program's fourteen options as data: names, kinds, defaults, help texts and
// the ranges its integer options must keep.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "assembler/command_line_reader.h"

struct RConsoleOption {
  const char* Name;
  TKindOfProperty Kind;
  const char* Description;
  const char* TextDefault;   // string options
  std::int32_t IntDefault;   // integer options
  bool FlagDefault;          // flags
  std::int32_t Min, Max;     // integer options
};

extern const std::array<RConsoleOption, 14> kConsoleOptions;

// Allows DOS-style options and declares the fourteen options in their order.
void DeclareConsoleOptions(TCommandLineReader& reader);
// The "Error:" line for the first integer option outside its range; empty when all fit.
std::string CheckConsoleOptionRanges(TCommandLineReader& reader);
