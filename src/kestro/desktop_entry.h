// Desktop entry files (.desktop) for the application menu, the desktop and autostart.
#pragma once
#include <string>
#include <string_view>

// One argument of an Exec key: in double quotes with '"', '`', '$' and '\' escaped by a
// backslash, '%' doubled, then escaped once more as a string value, so the argument
// comes back unchanged whatever blanks, quotes or line breaks it holds.
std::string DesktopExecArg(std::string_view arg);
// A string value: backslash, line breaks and tabs escaped, a leading blank as "\s".
std::string DesktopStringValue(std::string_view text);
// The text of an application entry that starts program with no arguments.
std::string DesktopEntryText(const std::string& name, const std::string& program,
                             const std::string& workFolder);
