// The consensus engine's self-test over a table file. Each line: up to eight cells in
// columns 1-8 (QVs 1, 10, 30, 90, 31, 31, 60, 0 by column; a blank is no cell), then the
// expected base and case of every mode at fixed columns.
#include <fstream>

#include "assembler/alignment_mode.h"
#include "assembler/consensor.h"
#include "kestro/message_boxes.h"

namespace {
constexpr std::uint8_t kColumnQV[8] = {1, 10, 30, 90, 31, 31, 60, 0};

char At(const std::string& line, size_t column) {
  return column <= line.size() ? line[column - 1] : ' ';
}

std::string Trimmed(const std::string& line, size_t from, size_t to) {
  std::string s;
  for (size_t c = from; c <= to; ++c)
    if (At(line, c) != ' ') s += At(line, c);
  return s;
}
}  // namespace

bool TConsensor::SelfTest(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) {
    ShowError("Cannot read the consensus test table " + FileName);
    return false;
  }
  // Base column and first case column of each mode.
  static constexpr size_t kBaseCol[6] = {28, 10, 12, 14, 14, 21};
  static constexpr size_t kCaseCol[6] = {30, 16, 16, 16, 16, 23};
  const int mode = Mode <= alMutDiff5 ? Mode : 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == " " || line[0] == '#') continue;
    Clear();
    for (size_t c = 1; c <= 8; ++c)
      if (At(line, c) != ' ') {
        RCell5 cell{};
        cell.Base = LetterCode(At(line, c));
        cell.QV = kColumnQV[c - 1];
        AddBase(cell);
      }
    RCell5 result;
    Consens(result);
    const char expected = At(line, kBaseCol[mode]);
    const std::string expectedCase = Trimmed(line, kCaseCol[mode], kCaseCol[mode] + 2);
    if (CellLetter(result) != expected) {
      ShowError(std::string("Error: Invalid conses base. Computed base: ") + CellLetter(result) +
                " | " + expected + "\nInput line: " + line);
      return false;
    }
    if (ResultCase != expectedCase) {
      ShowError("Error: Invalid case. Computed case: " + ResultCase + " | " + expectedCase +
                "\nInput line: " + line);
      return false;
    }
  }
  return true;
}
