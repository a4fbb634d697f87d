// An INI text document kept line by line, so that changing one value rewrites only that
// line and leaves comments, blank lines and the rest of the file as they were.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniText {
public:
  TIniText() = default;
  explicit TIniText(std::string_view text);

  // The file text: the lines, each ended by the line break the parsed text used
  // (LF when it had none), after a byte-order mark when the parsed text began with one.
  std::string Text() const;

  // Section and key names compare without regard to ASCII case; the first of
  // duplicates wins. Values are the text after the first "=", blanks trimmed.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  bool HasKey(std::string_view section, std::string_view key) const { return Get(section, key).has_value(); }
  bool HasSection(std::string_view section) const;
  // Keys of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;

  // Replaces the key's line, or adds the key after the section's last entry, or adds
  // the section at the end. The caller passes a valid name pair and a one-line value.
  void Set(std::string_view section, std::string_view key, std::string_view value);

private:
  struct Range {
    size_t header;  // index of the "[...]" line
    size_t end;     // one past the section's last line
  };
  std::optional<Range> FindSection(std::string_view section) const;

  std::vector<std::string> lines_;
  std::string eol_ = "\n";
  bool bom_ = false;
};

// Names that can be written without changing how the file parses.
bool IsValidIniSection(std::string_view name);
bool IsValidIniKey(std::string_view name);
