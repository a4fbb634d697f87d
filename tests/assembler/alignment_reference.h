// The plain alignments, step by step as first written: two full matrices per call, one cell
// per pair of positions, 64-bit scores. The engine must give exactly their results.
#pragma once
#include <string>

#include "sanger/eng_records.h"

void RefLocalAlign(std::string& A, std::string& B, int& StartA, int& StartB, int& EndA, int& EndB,
                   const REngScor& Scor);
bool RefOverlapTestEx(const std::string& A, const std::string& B, const REngScor& Scor,
                      const REngAsm& Asm, float& Ident);
int RefSubStringAlign(std::string P, std::string& Q);
