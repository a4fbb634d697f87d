// Everything the program prints goes to standard output, one line at a time.
#pragma once
#include <string>
#include <string_view>

// The text and a line break; line breaks inside the text (CR LF or LF) become LF.
void PrintLine(std::string_view text = {});
