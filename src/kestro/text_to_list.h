// Texts turned into string lists.
#pragma once
#include <string_view>

#include "kestro/string_list.h"

// The lines of the text, split at CR LF, LF or CR.
TTSL TextToList(std::string_view text);
// Every delimiter made a line break, then TextToList; an empty delimiter splits nothing.
TTSL SplitToList(std::string_view text, std::string_view delimiter);
