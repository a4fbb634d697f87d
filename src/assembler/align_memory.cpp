/*
 * Holds the process-wide memory settings, estimates what an alignment takes and reports a refusal.
 * The limit starts as the machine's physical memory and can be changed through the returned
 * reference. A report shows the error first, then may ask about opening the help page.
 */
#include "assembler/align_memory.h"

#include <unistd.h>

#include "assembler/console_shell.h"
#include "kestro/app_name.h"
#include "kestro/message_boxes.h"
#include "kestro/seams.h"

namespace {
std::uint64_t PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 when a value is unknown; the largest limit then lets the estimate pass
  // unchecked.
  if (pages <= 0 || size <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}
}  // namespace

RAlignMemory& AlignMemory() {
  static RAlignMemory settings = [] {
    RAlignMemory m;
    m.LimitBytes = PhysicalMemory();
    return m;
  }();
  return settings;
}

std::string AlignHelpPageUrl() {
  const RAlignMemory& m = AlignMemory();
  return m.HelpSite.empty() ? std::string() : m.HelpSite + m.HelpPage;
}

std::uint64_t AlignBytesNeeded(std::uint64_t Rows, std::uint64_t Cols) {
  // For 999 x 999 cells this is 1000 * 1000 + 16 * 1000 = 1016000 bytes, which the message shows
  // as 992 KBytes.
  return (Rows + 1) * (Cols + 1) + 4 * sizeof(std::int32_t) * (Cols + 1);
}

std::string AlignMemoryMessage(int Tag, std::uint64_t Bytes) {
  return "[" + std::to_string(Tag) +
         "] There is not sufficient memory to complete this task. Memory required: " +
         std::to_string(Bytes / 1024) + " KBytes";
}

void ReportAlignMemoryFailure(int Tag, std::uint64_t Bytes) {
  ShowError(AlignMemoryMessage(Tag, Bytes));
  const std::string url = AlignHelpPageUrl();
  if (!AlignMemory().OfferHelp || url.empty()) return;
  if (seams::Notifier().Ask(ExeNameNoExt(), "Do you want to find out more about this error?"))
    ShellOpenUrl(url);
}
