// Finding and counting parts of texts. Positions count from 1; 0 means absent.
// "NoCase" and the marker routines ignore the case of ASCII letters only.
#pragma once
#include <string>
#include <string_view>

// Relative to the first occurrence of the marker (case ignored); "" when it does not occur.
std::string TextAfter(std::string_view text, std::string_view marker);   // after it
std::string TextBefore(std::string_view text, std::string_view marker);  // before it
std::string TextFrom(std::string_view text, std::string_view marker);    // from it on
std::string TextUpTo(std::string_view text, std::string_view marker);    // up to its end

// Characters first..last, both included, limited to the text.
std::string TextRange(std::string_view text, int first, int last);
std::string FirstCharOf(std::string_view text);
std::string LastCharOf(std::string_view text);
bool StartsWithChar(std::string_view text, char c);

// Non-overlapping occurrences, left to right; 0 when either text is empty.
int CountSubstr(std::string_view part, std::string_view text, bool caseSensitive);
int CountCharIn(char c, std::string_view text);
int PosNoCase(std::string_view part, std::string_view text);
// True when the part occurs more than n times, overlapping hits counted.
bool OccursMoreThan(std::string_view part, std::string_view text, int n);
