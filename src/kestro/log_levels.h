// Verbosity levels of the levelled log and the tagged raw-line format.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum TLogVerb : std::uint8_t { lvVerbose = 0, lvHints, lvInfos, lvImportant, lvWarnings, lvErrors };

// The message text of a raw line: everything from the fourth character on.
std::string RawLineText(std::string_view line);
// The level of a raw line, read from its second character; lvInfos when unknown.
TLogVerb RawLineLevel(std::string_view line);
// Tag of a level: "#1#" .. "#6#".
const char* LevelTag(TLogVerb level);
