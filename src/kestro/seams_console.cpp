#include "kestro/seams_console.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "kestro/printable_text.h"
#include "kestro/text_lines.h"

void TConsoleNotifier::Show(TMsgKind, const std::string& caption, const std::string& title,
                            const std::string& text) {
  if (text.empty()) return;
  std::ostream& out = out_ ? *out_ : std::cerr;
  out << PrintableText(caption);
  if (!title.empty()) out << " - " << PrintableText(title);
  // One line per message: line breaks inside it become blanks; file names and other
  // outside text may carry terminal control characters, which are shown escaped.
  out << ": " << PrintableText(SubstituteLineBreaks(text)) << '\n';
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
