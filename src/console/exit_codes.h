// What the console program's exit code tells a script.
#pragma once

enum TExitCode : int {
  ecContig = 0,      // a contig was written, or the help was asked for
  ecNoContig = 1,    // the run finished without a contig: too few samples, job abandoned
  ecUsage = 2,       // a command-line or validation error
  ecAborted = 3,     // the user aborted, or an internal error ended the run
};
