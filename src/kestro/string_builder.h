// A growable character buffer. It grows by a fixed step, never by doubling: a caller that
// knows the final size passes it as the step so that the buffer is allocated once.
#pragma once
#include <cstddef>
#include <string>

class TCStringBuilder {
public:
  // A step of 0 or less is a caller error (treated as 1 when checks are off).
  explicit TCStringBuilder(std::ptrdiff_t growthStep);

  void Clear();
  void AddChar(char c);
  void AddEnter();  // CR LF
  // The text built so far; content and capacity stay, so adding may go on.
  std::string AsText() const { return s.substr(0, BuffPos - 1); }

  std::size_t Capacity() const { return CurBuffLen; }
  std::size_t Length() const { return BuffPos - 1; }

private:
  void Grow() { CurBuffLen += BuffSize; s.resize(CurBuffLen); }

  std::string s;              // only the first BuffPos - 1 characters are text
  std::size_t CurBuffLen = 0; // capacity in characters
  std::size_t BuffPos = 1;    // 1-based place of the next character
  std::size_t BuffSize = 1;   // growth step
};
