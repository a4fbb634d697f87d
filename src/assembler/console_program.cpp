#include "assembler/console_program.h"

#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "sanger/import_profile.h"
#include "sanger/seq_file_variant.h"

void SelectConsoleProgram() {
  ProgramLogVariant = TLogVariant::Console;
  ProgramSeqFileVariant = TSeqFileVariant::Console;
  ProgramImportProfile = ConsoleImportProfile();
  SetAssertionsEnabled(false);
}
