// The three message boxes through which the system talks to the user. They go through
// the notifier seam: a line on standard error in the console, a dialog in the viewer.
// "CRLF" inside a message stands for a line break; an empty message shows nothing.
#pragma once
#include <string>
#include <string_view>

#include "kestro/seams.h"

std::string ExpandCrlfMarkers(std::string_view text);

void ShowError(const std::string& message);
void ShowWarning(const std::string& message);
// The box for internal errors: caption "Error in " + where, the message followed by a
// request to report it.
void ShowCriticalError(const std::string& where, const std::string& message);
// The notifier gets AppName (ExeNameNoExt when AppName is empty) as caption and the title
// as main instruction; a plain box instead takes the title as caption when there is one,
// else ExeNameNoExt.
void ShowInfoDialog(const std::string& message, const std::string& title);
// Save / discard / cancel for unsaved work, caption AppName.
TSaveAnswer AskSaveChanges(const std::string& message);
inline void ShowInfo(const std::string& message) { ShowInfoDialog(message, ""); }
inline void ShowInfoTitled(const std::string& message, const std::string& title) {
  ShowInfoDialog(message, title);
}
