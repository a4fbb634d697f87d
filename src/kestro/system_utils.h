// Clipboard with retries, waits that keep the GUI responsive, the command line, day
// spans and the warning beep.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Tries to set the clipboard text up to attempts times (at least once), sleeping 30 ms
// after each failed try.
bool ClipboardPutText(const std::string& text, int attempts);
// Waits at least ms milliseconds in steps of a 5 ms sleep followed by the event pump.
void WaitPumping(std::uint32_t ms);
void EmptyProc();
// The first parameter with blanks and control characters trimmed; empty when none.
std::string FirstParam();
std::string FirstParamOf(const std::vector<std::string>& args);
// The running program's arguments after its name.
std::vector<std::string> CommandLineParams();
// |second - first| in days (date-times as day counts), plus 1 unless on the same day.
double DaysInclusive(double first, double second);
// 1100 Hz for 220 ms, 10 ms pause, 1900 Hz for 270 ms through the beeper seam.
void BeepTwoTone();
