// TolvoConsole: assembles the reads of a folder into a contig.
#include "console/console_output.h"
#include "console/console_profile.h"
#include "console/console_run.h"
#include "assembler/console_terminal.h"

int main(int argc, char** argv) {
  IgnoreBrokenPipe();
  UseConsoleProfile(argc, argv);
  int code;
  {
    TConsoleRun run;
    code = run.Execute();
  }
  ResetConsoleColors();
  return code;
}
