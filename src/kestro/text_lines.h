// Line breaks in text: splitting at CR LF, LF or CR alike, and removing or replacing breaks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Lines of a text; a trailing line break does not add an empty last line.
std::vector<std::string> SplitLines(std::string_view text);
// Every CR and every LF replaced by one blank.
std::string SubstituteLineBreaks(std::string_view text);
// Every LF, then every CR, replaced by the replacement (CR LF gives two replacements).
std::string SubstituteLineBreaks(std::string_view text, std::string_view replacement);
// Every CR and LF removed.
std::string StripLineBreaks(std::string_view text);
// Up to two CR or LF characters removed from the end.
std::string StripTrailingLineBreak(std::string_view text);
// CR and LF removed from both ends; a text of only line breaks gives "".
std::string TrimLineBreaks(std::string_view text);
// Every CR LF pair removed, then every TAB made a blank; lone CR or LF stay.
std::string JoinToOneLine(std::string_view text);
// CR LF after every n characters, also after a last block of exactly n.
std::string BreakIntoLines(std::string_view text, int n);
