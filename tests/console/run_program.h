// Runs a built program of the project as its own process and collects what it printed.
#pragma once
#include <string>
#include <vector>

struct RProgramRun {
  std::string Out;   // standard output
  std::string Err;   // standard error
  int ExitCode = -1; // -1 when it ended by a signal
  int Signal = 0;    // the signal that ended it, 0 when it exited
  bool Terminated = false;      // SIGTERM was sent because it still ran
  double SecondsAfterTerm = 0;  // from SIGTERM to its end
  bool Killed = false;          // it still ran at the hard limit and was killed
  bool TerminalEchoes = false;  // with a terminal: echo and line editing are on after the run
};

// args without the program; extraEnv entries as "NAME=value". Standard input is empty.
// With a trigger, SIGINT is sent once standard output holds that text.
RProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnv = {}, const std::string& interruptAfter = {});

struct RRunOptions {
  std::vector<std::string> ExtraEnv;
  std::string InterruptAfter;   // SIGINT once standard output holds this text
  bool CloseOutputEarly = false;  // the reader of standard output goes away after its first bytes
  bool WithTerminal = false;      // standard input is a new pseudo-terminal, the program its foreground
  int RunAsUser = -1;             // a user id to run as (needs root), -1: ours
  int TerminateAfterMs = -1;      // SIGTERM when it still runs after this long
  int KillAfterMs = 60000;        // SIGKILL when it still runs after this long: a hang fails, not blocks
};

RProgramRun RunProgramWith(const std::string& program, const std::vector<std::string>& args,
                           const RRunOptions& options);

// True when a pseudo-terminal can be made here.
bool PseudoTerminalsAvailable();
