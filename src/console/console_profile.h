// The console program's choices in the shared code, made once at start-up.
#pragma once

void UseConsoleProfile(int argc, char** argv);
