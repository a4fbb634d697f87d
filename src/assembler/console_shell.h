// Clipboard text and opening documents, for the console.
#pragma once
#include <string>

// The clipboard's text; empty when it holds none.
std::string ClipboardGetText();
// Opens a document or web address with the desktop's handler; true when accepted.
bool ShellOpenUrl(const std::string& target);
