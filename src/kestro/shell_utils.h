// Shortcuts and the desktop's open and show-in-folder actions, through the shell seam.
#pragma once
#include <string>
#include <vector>

// Writes <folder>/<name>.desktop starting target in ProgramFolder(); the folder is the
// desktop when onDesktop (not created), else the application menu folder (created).
bool MakeShortcut(const std::string& name, const std::string& target, bool onDesktop);
// MakeShortcut for the running program.
bool MakeExeShortcut(const std::string& name, bool onDesktop);
// A document, folder or web address opens with its default handler; with arguments the
// target is started as a program with them.
bool ShellOpenFile(const std::string& target, const std::vector<std::string>& args = {});
// The program to start for a configured path: the file itself when it exists (also
// without a ".exe" the path may end in), else the executable of that file name (again
// with and without ".exe") in a folder of PATH; empty when there is none. A file found
// at the path is returned even when it cannot be run, so the caller can say so.
std::string FindProgram(const std::string& path);
// FileExistsWithMsg, then ShellOpenFile.
bool OpenIfExists(const std::string& file, const std::vector<std::string>& args = {});
// FolderExistsWithMsg, then opens the folder.
void ShowFolderInExplorer(const std::string& folder);
// Asks the file manager to show the item selected in its folder; false when it cannot.
bool ShowInExplorerSelected(const std::string& path);
// A local path as a file:// address.
std::string FileUrl(const std::string& absolutePath);
