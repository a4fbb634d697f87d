// The depth-first walk that grows a pre-contig through the neighbour graph. It keeps its
// own stack, so a chain of thousands of reads cannot exhaust the thread's stack.
#pragma once
#include <functional>

#include "sanger/vyre_obj.h"

// Called once for each sample the walk reaches that is neither the seed nor already
// Assembled; it tries to merge the sample into the pre-contig.
using TGrowMerge = std::function<void(TVyreObj& sample)>;

// From the seed, repeatedly takes a sample's first neighbour N, removes the edge on both
// sides, merges N when it is neither the seed nor assembled and then walks N's own
// neighbours before going on with the sample's next one. Every neighbour list reached is
// left empty; a sample that was not merged is not tried again, because its edges are gone.
void GrowFromSeed(TVyreObj& seed, const TGrowMerge& merge);
