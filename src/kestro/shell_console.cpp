/*
 * Starts programs as child processes from an argument list and sends documents the same way, as
 * the one argument of xdg-open. Trash requests are handed straight on.
 */
#include "kestro/shell_console.h"

#include "kestro/trash.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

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
  // posix_spawnp finds the end of the argument list by this null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reap the child when it ends so it leaves no zombie behind.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  // True says that the program was started; its exit status reaches no caller.
  return true;
}

bool TConsoleShell::MoveToTrash(const std::string& path) { return MoveToFreedesktopTrash(path); }
