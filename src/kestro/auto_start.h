// Starting a program with the desktop session: an entry in ~/.config/autostart.
#pragma once
#include <string>

// The entry file of a program: ConfigHome() + "autostart/" + NameWithoutExt(path) + ".desktop".
std::string AutoStartFile(const std::string& programPath);
// Enable writes the entry (creating the autostart folder), naming the program's absolute
// path as one quoted argument; disable removes it (a missing entry or autostart folder
// is no error: nothing to remove). False when the folder cannot be used or on any other
// file error; never raises.
bool RegisterAutoStart(const std::string& programPath, bool enable);
// RegisterAutoStart for the running program.
bool RegisterExeAutoStart(bool enable);
