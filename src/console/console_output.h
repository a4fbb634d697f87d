// Everything the program prints goes to standard output, one line at a time.
#pragma once
#include <string>
#include <string_view>

// The text and a line break; line breaks inside the text (CR LF or LF) become LF. Once
// standard output is closed (a reader such as `head` went away) or fails, nothing more
// is printed and the run goes on: its files are still written.
void PrintLine(std::string_view text = {});

// A closed standard output must not end the program: SIGPIPE is ignored, so a write to
// it fails with EPIPE instead, which PrintLine takes as the end of printing.
void IgnoreBrokenPipe();
