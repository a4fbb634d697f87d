#include "kestro/seams_console.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "kestro/text_lines.h"

void TConsoleNotifier::Show(TMsgKind, const std::string& caption, const std::string& title,
                            const std::string& text) {
  if (text.empty()) return;
  std::ostream& out = out_ ? *out_ : std::cerr;
  out << caption;
  if (!title.empty()) out << " - " << title;
  // One line per message: line breaks inside it become blanks.
  out << ": " << SubstituteLineBreaks(text) << '\n';
  out.flush();
}

bool TConsoleNotifier::Ask(const std::string& caption, const std::string& text) {
  Show(TMsgKind::Info, caption, "", text + " [answered No]");
  return false;
}

void TConsoleBeeper::Beep(int, int) {
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}
