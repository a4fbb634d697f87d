// TolvoConsole: assembles the reads of a folder into a contig.
#include <cstdio>
#include <cstdlib>

#include "console/console_output.h"
#include "console/console_profile.h"
#include "console/console_run.h"
#include "assembler/console_terminal.h"
#include "assembler/seed_window.h"

int main(int argc, char** argv) {
  IgnoreBrokenPipe();
  UseConsoleProfile(argc, argv);
  int code;
  {
    TConsoleRun run;
    code = run.Execute();
  }
  ResetConsoleColors();
  if (std::getenv("TOLVO_WINDOW_COUNTS")) {  // how the long alignments were decided, for checks
    const RSeedCounts c = ProcessSeedCounts();
    std::fprintf(stderr, "windows: %ld tried, %ld decided\n", c.Tried, c.Decided);
  }
  return code;
}
