// One news text as the maker publishes it: line 1 a counter, line 2 a comment that is
// never shown, and from line 3 on the news for the user.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct RAnnounement {
  std::int32_t Counter = 0;
  std::string Comment;
  std::string News;  // every line followed by CR LF

  void Clear();
  // Lines end in CR LF, a lone CR or a lone LF; a leading UTF-8 byte-order mark is
  // dropped. A counter that is not a 32-bit decimal integer reads as 0; missing lines
  // leave their fields empty.
  void LoadFromString(std::string_view text);
};

// The counter line's value: blanks around it are allowed, anything else gives 0.
std::int32_t ParseNewsCounter(std::string_view line);
// Whether the text's first line (after a byte-order mark) holds a counter, as every news
// text does; an HTML page does not.
bool IsNewsText(std::string_view text);
