// Memory of the alignment matrices: how much one alignment needs, the limit above which
// it is refused, and the report when it cannot have it. Every engine buffer lives per
// thread and is reused between calls.
#pragma once
#include <cstdint>
#include <string>

struct RAlignMemory {
  // A request above this many bytes fails as if memory had run out; the default is the
  // machine's physical memory (beyond it the system would only swap or kill the program).
  std::uint64_t LimitBytes = 0;
  // Ask whether to open the help page after the error line. The console never asks.
  bool OfferHelp = false;
  // The maker's web site ("https://host") and the help page on it; no site, no question.
  std::string HelpSite;
  std::string HelpPage = "/help/knowledge%20base/RAM/how%20much%20RAM.html";
};

// The process-wide settings; tests lower LimitBytes to reach the failure path.
RAlignMemory& AlignMemory();
std::string AlignHelpPageUrl();

// Bytes that one alignment over Rows x Cols cells needs: one direction byte per cell of
// the (Rows + 1) x (Cols + 1) matrix and four rolling score rows of Cols + 1 cells.
std::uint64_t AlignBytesNeeded(std::uint64_t Rows, std::uint64_t Cols);

// "[Tag] There is not sufficient memory ... Memory required: <Bytes div 1024> KBytes"
std::string AlignMemoryMessage(int Tag, std::uint64_t Bytes);

// One error line (standard error in the console), then the optional help question.
void ReportAlignMemoryFailure(int Tag, std::uint64_t Bytes);
