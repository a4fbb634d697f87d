#include "kestro/shell_console.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

bool TConsoleShell::OpenDocument(const std::string& target) {
  if (target.empty()) return false;
  return StartProgram("xdg-open", {target});
}

bool TConsoleShell::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool TConsoleShell::MoveToTrash(const std::string&) {
  // Filled in with the freedesktop trash; refusing is the safe answer meanwhile.
  return false;
}
