/*
 * Escapes in two layers: an Exec argument is quoted for the command line first, then goes through
 * the string escaping that the name and the folder get directly.
 */
#include "kestro/desktop_entry.h"

std::string DesktopStringValue(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}

std::string DesktopExecArg(std::string_view arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  // The string escaping must come last, as a reader undoes it first: "$" leaves the loop as "\$"
  // and ends up here as "\\$".
  return DesktopStringValue(quoted);
}

std::string DesktopEntryText(const std::string& name, const std::string& program,
                             const std::string& workFolder) {
  std::string t = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + DesktopStringValue(name) +
                  "\nExec=" + DesktopExecArg(program) + "\n";
  if (!workFolder.empty()) t += "Path=" + DesktopStringValue(workFolder) + "\n";
  t += "Terminal=false\n";
  return t;
}
