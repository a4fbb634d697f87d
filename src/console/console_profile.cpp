#include "console/console_profile.h"

#include "assembler/command_line_reader.h"
#include "assembler/vyre_obj_ex.h"
#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "sanger/import_profile.h"
#include "sanger/importer_profile.h"
#include "sanger/seq_file_variant.h"

void UseConsoleProfile(int argc, char** argv) {
  ProgramLogVariant = TLogVariant::Console;
  ProgramSeqFileVariant = TSeqFileVariant::Console;
  ProgramImportProfile = ConsoleImportProfile();
  ProgramImporterProfile = ConsoleSampleImporterProfile();
  SetAssertionsEnabled(false);
  TCommandLineReader::SetProcessArguments(argc, argv);
}
