/*
 * Keeps the settings of one section in an INI file, by default in the user's configuration folder.
 * The typed readers and writers convert to and from raw text and meet in ReadRaw and WriteRaw.
 * Normally a read loads the file anew, and a write loads, changes and saves it at once. After
 * HoldWrites both work on a document in memory until Flush saves it. Missing values give the
 * caller's default, while a failed write throws EKestroIni.
 */
#include "kestro/ini_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kestro/app_name.h"
#include "kestro/ini_text.h"
#include "kestro/whole_file.h"

namespace {
// Settings files are small; anything larger is not ours to rewrite.
constexpr std::uint64_t kMaxIniBytes = 16ULL << 20;

// A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask. Next come HOME and the user's
// password entry; the result is empty when none of them names a folder. "/home/u" and "/home/u/"
// both give "/home/u/.config".
std::string ConfigHome() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') return x;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return {};
  std::string h = home;
  if (h.back() != '/') h += '/';
  return h + ".config";
}

// The name becomes both a folder and a file name, so a slash in it would move the file elsewhere.
void CheckAppName() {
  if (AppName.empty()) throw EKestroIni("AppName is empty!");
  if (AppName.find_first_of("\\/") != std::string::npos)
    throw EKestroIni("\"AppName\" cannot be a full path!");
}

enum class TLoad { Ok, Missing, Failed };

// Missing is a normal start with an empty document; Failed means that the file could not be
// examined or read. HoldWrites depends on the difference: it may build on the first but must
// refuse the second.
TLoad LoadIni(const std::string& path, TIniText& doc, std::string* err) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    doc = TIniText();
    return ec ? TLoad::Failed : TLoad::Missing;
  }
  std::string data;
  if (!ReadWholeFile(path, data, err, kMaxIniBytes)) return TLoad::Failed;
  doc = TIniText(data);
  return TLoad::Ok;
}
}  // namespace

std::string IniFilePath() {
  const std::string home = ConfigHome();
  if (home.empty() || AppName.empty()) return {};
  // With AppName "Demo" this ends in "/Demo/Demo.ini".
  return home + "/" + AppName + "/" + AppName + ".ini";
}

// Stays true until the first setting is saved there, as the constructor creates the folder but not
// the file.
bool IsFirstRun() {
  const std::string path = IniFilePath();
  std::error_code ec;
  return path.empty() || !std::filesystem::exists(path, ec);
}

TKestroIniFile::TKestroIniFile(std::string section, std::string forcedPath)
    : section_(std::move(section)) {
  CheckAppName();
  if (!IsValidIniSection(section_)) throw EKestroIni("Invalid settings section name: " + section_);
  path_ = forcedPath.empty() ? IniFilePath() : std::move(forcedPath);
  if (path_.empty()) throw EKestroIni("Path for INI file is empty!");
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // a failure shows at the first write
}

bool TKestroIniFile::ReadRaw(std::string_view ident, std::string& raw) const {
  TIniText loaded;
  // A held document takes precedence over the file, so a read sees writes that are not flushed
  // yet.
  if (!held_ && LoadIni(path_, loaded, nullptr) != TLoad::Ok) return false;
  const TIniText& doc = held_ ? *held_ : loaded;
  const auto v = doc.Get(section_, ident);
  if (!v) return false;
  raw = *v;
  return true;
}

void TKestroIniFile::WriteRaw(std::string_view ident, std::string_view raw) {
  if (!IsValidIniKey(ident)) throw EKestroIni("Invalid settings key: \"" + std::string(ident) + "\"");
  if (held_) return held_->Set(section_, ident, raw);
  // A single write is a short hold: loading the file right before the change keeps the other
  // sections and keys, including those saved by another object since.
  HoldWrites();
  held_->Set(section_, ident, raw);
  Flush();
}

void TKestroIniFile::HoldWrites() {
  // A second call must not reload, or the changes held so far would be lost.
  if (held_) return;
  TIniText doc;
  std::string err;
  // An unreadable existing file must not be replaced by one holding only the new keys.
  if (LoadIni(path_, doc, &err) == TLoad::Failed)
    throw EKestroIni("Cannot update settings file \"" + path_ + "\": " + err);
  held_ = std::move(doc);
}

void TKestroIniFile::Flush() {
  if (!held_) return;
  const std::string text = held_->Text();
  // Released before the write, so reads come from the file again even when the write throws; the
  // held changes are gone then.
  held_.reset();
  std::string err;
  if (!WriteFileAtomic(path_, text, &err)) throw EKestroIni(err);
}

// A missing key, an unreadable file and text that parse rejects all give def, so a caller cannot
// tell them apart here.
template <class T, class Parse>
T TKestroIniFile::ReadParsed(std::string_view ident, T def, Parse parse) const {
  std::string raw;
  if (!ReadRaw(ident, raw)) return def;
  const auto v = parse(raw);
  return v ? static_cast<T>(*v) : def;
}

bool TKestroIniFile::ValueExists(std::string_view ident) const {
  std::string raw;
  return ReadRaw(ident, raw);
}

std::vector<std::string> TKestroIniFile::Keys() const {
  if (held_) return held_->Keys(section_);
  TIniText doc;
  // The result can be ignored: after a failure doc is still empty, which gives no keys.
  LoadIni(path_, doc, nullptr);
  return doc.Keys(section_);
}

std::string TKestroIniFile::ReadString(std::string_view ident, std::string_view def) const {
  std::string raw;
  return ReadRaw(ident, raw) ? DecodeIniString(raw) : std::string(def);
}

void TKestroIniFile::WriteString(std::string_view ident, std::string_view value) {
  WriteRaw(ident, EncodeIniString(value));
}

std::int32_t TKestroIniFile::ReadInteger(std::string_view ident, std::int32_t def) const {
  return ReadParsed(ident, def, ParseIniInteger);
}

void TKestroIniFile::WriteInteger(std::string_view ident, std::int32_t value) {
  WriteRaw(ident, std::to_string(value));
}

bool TKestroIniFile::ReadBool(std::string_view ident, bool def) const {
  // Any integer except 0 reads as true, so "2" does too; text that is no integer gives def.
  return ReadParsed(ident, def ? 1 : 0, ParseIniInteger) != 0;
}

void TKestroIniFile::WriteBool(std::string_view ident, bool value) { WriteRaw(ident, value ? "1" : "0"); }

std::chrono::year_month_day TKestroIniFile::ReadDate(std::string_view ident,
                                                     std::chrono::year_month_day def) const {
  return ReadParsed(ident, def, ParseIniDate);
}

void TKestroIniFile::WriteDate(std::string_view ident, std::chrono::year_month_day value) {
  // Checked before anything is written, so a date such as 30 February leaves the stored value as
  // it was.
  if (!value.ok()) throw EKestroIni("Invalid date for settings key \"" + std::string(ident) + "\"");
  WriteRaw(ident, FormatIniDate(value));
}

std::chrono::year_month_day TKestroIniFile::ReadDateTime(std::string_view, std::string_view ident,
                                                         std::chrono::year_month_day def) const {
  return ReadDate(ident, def);
}

double TKestroIniFile::ReadFloat(std::string_view ident, double def) const {
  return ReadParsed(ident, def, ParseIniFloat);
}

void TKestroIniFile::WriteFloat(std::string_view ident, double value) { WriteRaw(ident, FormatIniFloat(value)); }

TKestroColor TKestroIniFile::ReadColor(std::string_view ident, TKestroColor def) const {
  return ReadParsed(ident, def, ParseIniColor);
}

void TKestroIniFile::WriteColor(std::string_view ident, TKestroColor value) {
  WriteRaw(ident, FormatIniColor(value));
}

// The Name key decides whether a font is stored: without it the font is left untouched. Other
// missing keys take the defaults of TIniFont, not the values that the caller's font held. For
// ident "Title" the keys are "TitleName", "TitleSize" and so on.
bool TKestroIniFile::ReadFont(std::string_view ident, TIniFont& font) const {
  const std::string id(ident);
  if (!ValueExists(id + "Name")) return false;
  const TIniFont def;
  font.Name = ReadString(id + "Name", def.Name);
  font.CharSet = ReadInteger(id + "CharSet", def.CharSet);
  font.Color = static_cast<TKestroColor>(ReadInteger(id + "Color", static_cast<std::int32_t>(def.Color)));
  font.Size = ReadInteger(id + "Size", def.Size);
  font.Style = ReadInteger(id + "Style", def.Style);
  return true;
}

// Each of these writes loads and saves the whole file unless HoldWrites was called before; with
// it, one Flush saves them together.
void TKestroIniFile::WriteFont(std::string_view ident, const TIniFont& font) {
  const std::string id(ident);
  WriteString(id + "Name", font.Name);
  WriteInteger(id + "CharSet", font.CharSet);
  WriteInteger(id + "Color", static_cast<std::int32_t>(font.Color));
  WriteInteger(id + "Size", font.Size);
  WriteInteger(id + "Style", font.Style);
}
