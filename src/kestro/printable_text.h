// Text from outside (file names, option values) made safe to print on a terminal.
#pragma once
#include <string>
#include <string_view>

// Control characters (C0, DEL and the UTF-8 forms of C1) become "\xHH" (C1 as "\u00HH");
// a backslash stays as it is. Everything else, UTF-8 included, is kept byte for byte.
std::string PrintableText(std::string_view text);
