#include "assembler/console_terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// Shared with the signal handlers: plain values only.
volatile sig_atomic_t gAbort = 0;
volatile sig_atomic_t gTermSaved = 0;
volatile sig_atomic_t gColorUsed = 0;
struct termios gSavedTerm;
struct termios gWatchTerm;

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGCONT};
struct sigaction gOldActions[sizeof kSignals / sizeof kSignals[0]];

constexpr char kReset[] = "\x1b[0m";

// tcsetattr from a background process group would stop the process with SIGTTOU unless
// that signal is blocked.
void SetTerm(const struct termios& t) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void RestoreTerminal() {
  if (gTermSaved) SetTerm(gSavedTerm);
}

void ResetColorsRaw() {
  if (gColorUsed) {
    const ssize_t ignored = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
    (void)ignored;
  }
}

// Ends the program by the signal's own default action, the terminal restored first.
void DieBy(int sig) {
  RestoreTerminal();
  ResetColorsRaw();
  signal(sig, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
}

void OnSignal(int sig) {
  switch (sig) {
    case SIGINT:
    case SIGTERM:
      if (gAbort) DieBy(sig);  // a second request does not wait for the job
      gAbort = 1;
      break;
    case SIGCONT:  // the shell may have reset the terminal while the program was stopped
      if (gTermSaved) SetTerm(gWatchTerm);
      break;
    default: DieBy(sig); break;
  }
}

void ResetColorsAtExit() { ResetConsoleColors(); }
void RestoreTerminalAtExit() { RestoreTerminal(); }

int gWatchers = 0;

}  // namespace

bool ConsoleColorsEnabled() { return isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr; }

void SetConsoleTextAttr(int attribute) {
  const char* code = attribute == 9 ? "\x1b[94m" : attribute == 10 ? "\x1b[92m" : attribute == 12 ? "\x1b[91m" : nullptr;
  if (!code || !ConsoleColorsEnabled()) return;
  if (!gColorUsed) std::atexit(ResetColorsAtExit);
  gColorUsed = 1;
  std::cout << code << std::flush;
}

void ResetConsoleColors() {
  if (!gColorUsed) return;
  std::cout << kReset << std::flush;
}

bool HoldsEscapeKey(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') continue;
    if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) continue;
    return true;
  }
  return false;
}

TAbortWatch::TAbortWatch() {
  if (gWatchers++ > 0) return;  // nested watches share the outer one's settings
  static const bool atExit = std::atexit(RestoreTerminalAtExit) == 0;  // exit() skips destructors
  (void)atExit;
  gAbort = 0;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &sa, &gOldActions[i]);

  if (isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp() && tcgetattr(STDIN_FILENO, &gSavedTerm) == 0) {
    gWatchTerm = gSavedTerm;
    gWatchTerm.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    gWatchTerm.c_cc[VMIN] = 0;  // reads return at once, with what was typed or nothing
    gWatchTerm.c_cc[VTIME] = 0;
    gTermSaved = 1;
    SetTerm(gWatchTerm);
  }
}

TAbortWatch::~TAbortWatch() {
  if (--gWatchers > 0) return;
  RestoreTerminal();
  gTermSaved = 0;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &gOldActions[i], nullptr);
}

bool TAbortWatch::WatchesTerminal() const { return gTermSaved != 0; }

bool TAbortWatch::Aborted() {
  if (gTermSaved && !gAbort) {
    char buf[64];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0 && HoldsEscapeKey(std::string_view(buf, static_cast<size_t>(n)))) gAbort = 1;
  }
  return gAbort != 0;
}

bool AbortRequested() { return gAbort != 0; }
