// Kinds, callbacks and the edit record of the assembly job.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembler/alignment_mode.h"
#include "sanger/cell.h"

class TAsmJobAbst;

// baManual: a user runs the job and may see message boxes; the batch runs show none
// and print their set number in the start header.
enum TBatchType : std::uint8_t { baManual, baBatchFold, baBatchPtrn };
enum TViewerType : std::uint8_t { viSingleChroma, viContigAsm };
// What happens to the files of rejected samples.
enum TInvalidFileOp : std::uint8_t { opNothing, opCopy, opMove };

using TAsmblProgress = std::function<void(const std::string& sProgress)>;
using TAsmblDone = std::function<void(TAsmJobAbst& Sender, bool Success)>;

// One recorded contig edit.
struct REdit {
  char EdtBase = 0;   // the new base
  char OrigBase = 0;  // the contig base before the edit
  TMismStat Mismatch = msNormal;
};
// Entry 0 is never used; entries 1..FEditCounter are the edits in order.
using TEditMatrix = std::vector<REdit>;
