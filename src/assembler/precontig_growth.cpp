#include "assembler/precontig_growth.h"

#include <algorithm>
#include <vector>

namespace {

void RemoveFirst(std::vector<TVyreObj*>& list, const TVyreObj* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void GrowFromSeed(TVyreObj& seed, const TGrowMerge& merge) {
  // Each entry is a sample whose neighbour loop is under way, the innermost on top.
  std::vector<TVyreObj*> stack{&seed};
  while (!stack.empty()) {
    TVyreObj& sample = *stack.back();
    if (sample.VeciniList.empty()) {
      stack.pop_back();
      continue;
    }
    TVyreObj* next = sample.VeciniList.front();
    sample.VeciniList.erase(sample.VeciniList.begin());
    RemoveFirst(next->VeciniList, &sample);
    if (next == &seed || next->Assembled) continue;
    merge(*next);
    stack.push_back(next);
  }
}
