// The global application name and the running program's own file and folder names.
#pragma once
#include <string>
#include <string_view>

// Set once at start-up by each program; names the settings folder and file.
extern std::string AppName;

// File name without folder and without the part from its last dot on.
std::string NameWithoutExt(std::string_view path);
// Absolute path of the running program's file.
std::string ExePath();
// NameWithoutExt of the running program's file.
std::string ExeNameNoExt();
// Folder of the running program's file, with a trailing "/".
std::string ProgramFolder();
// ProgramFolder() + "system/".
std::string ExeSystemFolder();
