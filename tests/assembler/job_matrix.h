// Small hand-built assembly jobs: lines of given bases at given contig columns.
#pragma once
#include <memory>
#include <string>

#include "assembler/asm_job_abst.h"

namespace jobtest {

// A sample whose bases are the letters (QV 30 each, no trace), placed at the offset.
inline std::unique_ptr<TVyreObjEx> Line(const std::string& bases, int offset, const std::string& name = "") {
  auto s = std::make_unique<TVyreObjEx>();
  for (char c : bases) s->AppendBaseAtEnd2(c, 30);
  s->SetQVExist(true);
  s->AsmOffset = offset;
  s->SetFileName(name.empty() ? bases + ".fasta" : name);
  return s;
}

inline std::unique_ptr<TVyreObjEx> ContigLine(const std::string& bases, int offset = 0) {
  auto s = Line(bases, offset, "/out/Contig.FASTA");
  s->IsContig = true;
  return s;
}

inline std::unique_ptr<TVyreObjEx> RefLine(const std::string& bases, int offset = 0) {
  auto s = Line(bases, offset, "ref.fasta");
  s->IsReference = true;
  return s;
}

}  // namespace jobtest
