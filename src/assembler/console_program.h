// The console program's choices in shared code, made once at start-up: the console's log,
// readers, import profile and sample class, the MID search's comparison, and no caller checks.
#pragma once

void SelectConsoleProgram();
