// The console's terminal: ANSI colours for the text attributes the program uses, and the
// abort request that Escape typed at the terminal, SIGINT or SIGTERM sets while a job
// runs. The terminal's settings are restored on every way out, signals included.
#pragma once
#include <string_view>

// True when standard output is a terminal and NO_COLOR is not set.
bool ConsoleColorsEnabled();
// Text attribute 9 (bright blue), 10 (bright green) or 12 (bright red); other values and
// output that is no terminal get nothing. The first colour arranges a reset at exit.
void SetConsoleTextAttr(int attribute);
// Back to the terminal's own colours (only when a colour was set).
void ResetConsoleColors();

// True when the bytes read from the terminal hold an Escape key press: an Escape not
// followed by "[" or "O", which start the sequences of arrow and function keys.
bool HoldsEscapeKey(std::string_view bytes);

// While alive: SIGINT and SIGTERM request an abort (a second one ends the program with
// the terminal restored), and when standard input is the terminal in the foreground it
// is read without waiting and without echo, so that Escape can be seen.
class TAbortWatch {
public:
  TAbortWatch();
  ~TAbortWatch();
  TAbortWatch(const TAbortWatch&) = delete;
  TAbortWatch& operator=(const TAbortWatch&) = delete;

  // Reads what was typed; true once Escape, SIGINT or SIGTERM arrived.
  bool Aborted();
  // True when the terminal is being watched for Escape.
  bool WatchesTerminal() const;
};

// True once an abort was requested while a TAbortWatch was alive; cleared by the next one.
bool AbortRequested();
