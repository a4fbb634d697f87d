/*
 * Appends at a 1-based write position and calls Grow just before a write that would not fit.
 */
#include "kestro/string_builder.h"

#include "kestro/assertion.h"

TCStringBuilder::TCStringBuilder(std::ptrdiff_t growthStep) {
  KAssert(growthStep > 0, "The string builder's growth step must be positive.");
  BuffSize = growthStep > 0 ? static_cast<std::size_t>(growthStep) : 1;
  Clear();
}

void TCStringBuilder::Clear() {
  BuffPos = 1;
  CurBuffLen = 0;
  s.clear();
}

void TCStringBuilder::AddChar(char c) {
  // With a step of 4 the fifth character finds BuffPos 5 above CurBuffLen 4, and the buffer grows
  // to 8.
  if (CurBuffLen < BuffPos) Grow();
  s[BuffPos - 1] = c;
  ++BuffPos;
}

void TCStringBuilder::AddEnter() {
  // A step of 1 needs two growths for the pair.
  while (CurBuffLen + 1 - BuffPos < 2) Grow();
  s[BuffPos - 1] = '\r';
  s[BuffPos] = '\n';
  BuffPos += 2;
}
