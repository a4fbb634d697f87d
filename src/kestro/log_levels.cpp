/*
 * Converts between log levels, their numbers 1 to 6 and the three-character tag at the head of a
 * raw line.
 */
#include "kestro/log_levels.h"

std::string RawLineText(std::string_view line) {
  return line.size() > 3 ? std::string(line.substr(3)) : std::string();
}

TLogVerb RawLineLevel(std::string_view line) {
  if (line.size() < 2) return lvInfos;
  switch (line[1]) {
    case '1': return lvVerbose;
    case '2': return lvHints;
    case '4': return lvImportant;
    case '5': return lvWarnings;
    case '6': return lvErrors;
    // '3' lands here too, beside characters that name no level.
    default: return lvInfos;
  }
}

const char* LevelTag(TLogVerb level) {
  static const char* const tags[] = {"#1#", "#2#", "#3#", "#4#", "#5#", "#6#"};
  // TLogVerb is unsigned, so the upper bound is the only one to test.
  return level <= lvErrors ? tags[level] : "#3#";
}

bool LevelOfNumber(int number, TLogVerb& level) {
  if (number < 1 || number > 6) return false;
  level = static_cast<TLogVerb>(number - 1);
  return true;
}
