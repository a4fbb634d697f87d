/*
 * Stores whole cells and packed probabilities in the sample's cell array.
 */
#include "sanger/vyre_abstract.h"

#include <algorithm>

// The original letter, edit pointer and contig mutation outlive the overwrite, so they are saved
// first.
void TVyreAbstract::CellSetP(int Index, const RCell5& NewValue) {
  CheckAssert(Index);
  RCell5& c = CellsMX[Index];
  const std::uint16_t edtOrig = c.EdtOrig;
  const std::int32_t editPtr = c.EditPtr;
  const TCtgMutation mutation = c.CtgMutation;
  c = NewValue;
  c.EdtOrig = edtOrig;
  c.EditPtr = editPtr;
  c.CtgMutation = mutation;
  DirtyBases = true;
}

// Lowest byte first: 0x0000C832 gives 50, then 200 capped to 100, then 0 and 0.
void TVyreAbstract::SetProbility(int Index, std::uint32_t Packed) {
  CheckAssert(Index);
  const auto score = [Packed](int shift) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>((Packed >> shift) & 0xFFu, 100u));
  };
  CellsMX[Index].CellProb = RBaseProb{score(0), score(8), score(16), score(24)};
}
