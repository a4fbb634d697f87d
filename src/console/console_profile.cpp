/*
 * Selects the console program, then hands its arguments to the command-line reader class.
 */
#include "console/console_profile.h"

#include "assembler/command_line_reader.h"
#include "assembler/console_program.h"

void UseConsoleProfile(int argc, char** argv) {
  SelectConsoleProgram();
  TCommandLineReader::SetProcessArguments(argc, argv);
}
