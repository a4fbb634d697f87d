// Padding texts to a width (in bytes).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// "0" in front until the length is at least the width.
std::string PadWithZeros(std::string_view text, int width);
// PadWithZeros to the length of the decimal text of the number.
std::string PadToNumberWidth(std::string_view text, std::int64_t number);
// The character behind the text up to the width; a longer text is unchanged.
std::string PadRightChar(std::string_view text, char c, int width);
// The pad repeated in front up to the width, its last repetition cut where it overshoots.
// The text itself is never cut; an empty pad or a text at least as wide changes nothing.
std::string PadLeftText(std::string_view text, std::string_view pad, int width);
