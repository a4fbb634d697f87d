// How the assembly job decides its contig columns: plain assembly, or one of the
// mutation modes that compare reads against each other or a reference.
#pragma once
#include <cstdint>

// Every mode but alAssembly is a mutation mode.
enum TAlignmentMode : std::uint8_t { alAssembly, alMutSame1, alMutSame2, alMutHaplo3, alMutDiff4, alMutDiff5 };
