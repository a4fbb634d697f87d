// The console's MID search: the alignment engine's overlap test with the console's
// scores. The console program installs it once at start-up:
//   ProgramMidProfile = AsmMidProfile() (SelectConsoleProgram does it).
#pragma once
#include "sanger/mid_search.h"

RMidProfile AsmMidProfile();
