/*
 * Puts message texts into their final form and hands them to the notifier currently set in the
 * seams. Each text passes through ExpandCrlfMarkers on the way, and nothing is kept between calls.
 */
#include "kestro/message_boxes.h"

#include "kestro/app_name.h"
#include "kestro/seams.h"

namespace {
// Searching resumes behind the inserted text, so a replacement that contains the pattern is not
// matched again. The pattern must not be empty, or the loop would not end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}
}  // namespace

std::string ExpandCrlfMarkers(std::string_view text) {
  std::string s(text);
  ReplaceAll(s, "CRLF ", "CRLF");
  ReplaceAll(s, " CRLF ", "CRLF");
  // Runs last because the passes above still look for the marker itself.
  ReplaceAll(s, "CRLF", "\r\n");
  return s;
}

void ShowError(const std::string& message) {
  if (message.empty()) return;
  seams::Notifier().Show(TMsgKind::Error, ExeNameNoExt() + " - Error", "", ExpandCrlfMarkers(message));
}

void ShowWarning(const std::string& message) {
  if (message.empty()) return;
  seams::Notifier().Show(TMsgKind::Warning, ExeNameNoExt() + " - Warning", "",
                         ExpandCrlfMarkers(message));
}

// An empty message is not dropped here: the box still names the place and asks for a report.
void ShowCriticalError(const std::string& where, const std::string& message) {
  seams::Notifier().Show(TMsgKind::Error, "Error in " + where, "",
                         ExpandCrlfMarkers(message) +
                             "\r\n\r\nPlease report this error to us and the exact steps to reproduce it "
                             "and we will fix it.\r\nHint: press Control+C to copy this message to clipboard.");
}

TSaveAnswer AskSaveChanges(const std::string& message) {
  return seams::Notifier().AskSave(AppName.empty() ? ExeNameNoExt() : AppName, ExpandCrlfMarkers(message));
}

void ShowInfoDialog(const std::string& message, const std::string& title) {
  if (message.empty()) return;
  const std::string caption = AppName.empty() ? ExeNameNoExt() : AppName;
  seams::Notifier().Show(TMsgKind::Info, caption, title, ExpandCrlfMarkers(message));
}
