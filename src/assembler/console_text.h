// Small text helpers of the console: decimal text and 8-bit text edits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

std::string IntToText(std::int32_t value);
void ReplaceCharInPlaceAnsi(std::string& text, char oldChar, char newChar);
// Every occurrence of oldText replaced by newText, ASCII letter case ignored.
std::string ReplaceNoCaseAnsi(std::string_view text, std::string_view oldText, std::string_view newText);
// Every blank removed.
std::string StripSpacesAnsi(std::string_view text);
// Characters a .. b, both 1-based and included; cut at the end, empty when b < a.
std::string TextRangeAnsi(std::string_view text, long long a, long long b);
