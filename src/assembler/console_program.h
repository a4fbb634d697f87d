// The console program's choices in shared code, made once at start-up: the console's log,
// readers, import profile, and no caller checks. The importer's sample class is set by
// whoever owns the console's sample class (ProgramImporterProfile).
#pragma once

void SelectConsoleProgram();
