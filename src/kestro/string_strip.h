// Removing characters from texts. Each returns a new text.
#pragma once
#include <string>
#include <string_view>

std::string StripSpaces(std::string_view text);         // every blank
std::string StripTrailingSpace(std::string_view text);  // one blank at the end
// Without the ending when the text ends with it (case-sensitive).
std::string StripSuffix(std::string_view text, std::string_view ending);
std::string StripDigits(std::string_view text);         // every "0".."9"
// Only bytes from blank (32) upwards, plus TAB, LF and CR.
std::string KeepPrintable(std::string_view text);
