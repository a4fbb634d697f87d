// Verbosity levels of the levelled log and the tagged raw-line format.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum TLogVerb : std::uint8_t { lvVerbose = 0, lvHints, lvInfos, lvImportant, lvWarnings, lvErrors };
// The console's fourth level: a message naming a file or folder just written (tag "#4#").
inline constexpr TLogVerb lvPath = lvImportant;

// The console counts its levels 1 to 6 (tags "#1#" to "#6#").
inline constexpr int LevelNumber(TLogVerb level) { return static_cast<int>(level) + 1; }
// lvVerbose .. lvErrors for 1 .. 6; false for any other number.
bool LevelOfNumber(int number, TLogVerb& level);

// The message text of a raw line: everything from the fourth character on.
std::string RawLineText(std::string_view line);
// The level of a raw line, read from its second character; lvInfos when unknown.
TLogVerb RawLineLevel(std::string_view line);
// Tag of a level: "#1#" .. "#6#".
const char* LevelTag(TLogVerb level);
