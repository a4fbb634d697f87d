// Runs a built program of the project as its own process and collects what it printed.
#pragma once
#include <string>
#include <vector>

struct RProgramRun {
  std::string Out;   // standard output
  std::string Err;   // standard error
  int ExitCode = -1; // -1 when it ended by a signal
};

// args without the program; extraEnv entries as "NAME=value". Standard input is empty.
// With a trigger, SIGINT is sent once standard output holds that text.
RProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnv = {}, const std::string& interruptAfter = {});
