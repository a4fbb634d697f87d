/*
 * Switches the program-wide variants and profiles to their console forms and turns assertions off.
 * It assigns global settings, so call it before starting work that reads them.
 */
#include "assembler/console_program.h"

#include "assembler/console_mid_profile.h"
#include "assembler/vyre_obj_ex.h"
#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "sanger/import_profile.h"
#include "sanger/importer_profile.h"
#include "sanger/mid_search.h"
#include "sanger/seq_file_variant.h"

void SelectConsoleProgram() {
  ProgramLogVariant = TLogVariant::Console;
  ProgramSeqFileVariant = TSeqFileVariant::Console;
  ProgramImportProfile = ConsoleImportProfile();
  ProgramImporterProfile = ConsoleSampleImporterProfile();
  ProgramMidProfile = AsmMidProfile();
  SetAssertionsEnabled(false);
}
