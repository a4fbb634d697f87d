#include "console/console_profile.h"

#include "assembler/command_line_reader.h"
#include "assembler/console_program.h"
#include "assembler/vyre_obj_ex.h"
#include "sanger/importer_profile.h"

void UseConsoleProfile(int argc, char** argv) {
  SelectConsoleProgram();
  ProgramImporterProfile = ConsoleSampleImporterProfile();
  TCommandLineReader::SetProcessArguments(argc, argv);
}
