// What the processor running the program offers beyond the baseline the library is built
// for, asked once; the wide paths of the trace routines choose by it.
#pragma once

bool CpuHasAvx2();
