// Inserting and replacing characters and parts of texts.
#pragma once
#include <string>
#include <string_view>

// The character after every n characters, but not after the last block.
// n of 0 or less is a caller error (the text comes back unchanged when checks are off).
std::string InsertCharPeriodically(char c, std::string_view text, int n);
void ReplaceCharInPlace(std::string& text, char oldChar, char newChar);
std::string ReplaceCharCopy(std::string_view text, char oldChar, char newChar);
// Every occurrence of oldPart (ASCII case ignored) replaced by newPart, left to right.
std::string ReplaceNoCase(std::string_view text, std::string_view oldPart, std::string_view newPart);
