/*
 * Thin forwards to shared code; a failed clipboard read gives an empty string.
 */
#include "assembler/console_shell.h"

#include "kestro/seams.h"
#include "kestro/shell_utils.h"

std::string ClipboardGetText() {
  std::string text;
  return seams::Clipboard().GetText(text) ? text : std::string();
}

bool ShellOpenUrl(const std::string& target) { return ShellOpenFile(target); }
