// Which program's behaviour the plain-sequence and GenBank readers follow: the viewer's
// or the console's (different messages and record rules).
#pragma once
#include <cstdint>

enum class TSeqFileVariant : std::uint8_t { Viewer, Console };

// Set once at start-up by each program; every reader copies it when it is made.
extern TSeqFileVariant ProgramSeqFileVariant;
