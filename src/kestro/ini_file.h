// The settings file: one INI file per program at
// $XDG_CONFIG_HOME (default ~/.config)/AppName/AppName.ini, read and written through
// TKestroIniFile, an object bound to one section. Nothing is cached: every read reads
// the file and every write rewrites it at once, atomically (unless writes are held).
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kestro/ini_text.h"
#include "kestro/ini_values.h"

// Refused set-up (bad AppName, no path), a bad key or section name, or a failed write.
class EKestroIni : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Default settings file path; empty when no home folder is known.
std::string IniFilePath();
// True while the settings file does not exist yet.
bool IsFirstRun();

// A font as the settings file keeps it (five keys after the identifier).
struct TIniFont {
  enum : int { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
  std::string Name = "Arial";
  int CharSet = 0;
  TKestroColor Color = 0;
  int Size = 8;  // points
  int Style = 0; // bit set of the k* flags
};

class TKestroIniFile {
public:
  // Checks AppName, takes forcedPath when not empty (else IniFilePath()) and creates the
  // file's folder. The file itself is created by the first write.
  explicit TKestroIniFile(std::string section, std::string forcedPath = {});

  // When on, restoring a window not placed by its own design warns first.
  bool ShowPositionWarn = false;

  const std::string& Section() const { return section_; }
  const std::string& FileName() const { return path_; }

  bool ValueExists(std::string_view ident) const;
  // Keys of the section in file order.
  std::vector<std::string> Keys() const;

  // Every Read answers its default when the key is missing or its text does not
  // convert completely. Every Write throws EKestroIni when the key is not a valid name
  // or the file cannot be rewritten.
  std::string ReadString(std::string_view ident, std::string_view def) const;
  void WriteString(std::string_view ident, std::string_view value);

  std::int32_t ReadInteger(std::string_view ident, std::int32_t def) const;
  void WriteInteger(std::string_view ident, std::int32_t value);

  // "1" and "0"; any integer other than 0 reads as true.
  bool ReadBool(std::string_view ident, bool def) const;
  void WriteBool(std::string_view ident, bool value);

  // "YYYY-MM-DD".
  std::chrono::year_month_day ReadDate(std::string_view ident, std::chrono::year_month_day def) const;
  void WriteDate(std::string_view ident, std::chrono::year_month_day value);
  // Same as ReadDate; the section argument is ignored, this object's section is used.
  std::chrono::year_month_day ReadDateTime(std::string_view section, std::string_view ident,
                                           std::chrono::year_month_day def) const;

  double ReadFloat(std::string_view ident, double def) const;
  void WriteFloat(std::string_view ident, double value);

  TKestroColor ReadColor(std::string_view ident, TKestroColor def) const;
  void WriteColor(std::string_view ident, TKestroColor value);

  // False, with font unchanged, when ident + "Name" is missing; else every field is
  // read with its default ("Arial", 0, 0, 8, 0).
  bool ReadFont(std::string_view ident, TIniFont& font) const;
  void WriteFont(std::string_view ident, const TIniFont& font);

  // Many keys at once (a window and its controls): after HoldWrites, writes and reads go
  // to a copy of the file in memory, and Flush rewrites the file once. Writes not
  // flushed are dropped; the file stays as it was. Both throw as a write does.
  void HoldWrites();
  void Flush();

private:
  // The stored text of a key (blanks trimmed, still encoded); false when missing.
  bool ReadRaw(std::string_view ident, std::string& raw) const;
  void WriteRaw(std::string_view ident, std::string_view raw);
  template <class T, class Parse>
  T ReadParsed(std::string_view ident, T def, Parse parse) const;

  std::string section_;
  std::string path_;
  std::optional<TIniText> held_;  // while writes are held
};
