// Splitting text into lines at CR LF, LF or CR alike.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Lines of a text; a trailing line break does not add an empty last line.
std::vector<std::string> SplitLines(std::string_view text);
// Every CR and every LF replaced by one blank.
std::string SubstituteLineBreaks(std::string_view text);
