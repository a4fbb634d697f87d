// A declarative reader of command-line options: typed options with defaults and
// descriptions, read by name; the first read parses the process's arguments. It also
// lays out the help text and reports parse errors, either printed with the program ended
// (console programs) or as ECommandLineParseException.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum TKindOfProperty { kpStr, kpFile, kpInt, kpFloat, kpFlag };
enum TCommandLineReaderLanguage { clrlEnglish, clrlGerman };

struct TProperty {
  std::string category;
  std::string name;  // lower case
  std::string desc;
  std::string strvalue;
  std::string strvalueDefault;
  bool found = false;
  char abbreviation = 0;  // 0: none
  TKindOfProperty kind = kpStr;
  std::int32_t intvalue = 0, intvalueDefault = 0;
  long double floatvalue = 0, floatvalueDefault = 0;
  bool flagvalue = false, flagdefault = false;
};

class ECommandLineParseException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

using TStringArray = std::vector<std::string>;
using TLongintArray = std::vector<std::int32_t>;
using TFloatArray = std::vector<long double>;
using TBooleanArray = std::vector<bool>;

class TCommandLineReader;
// The option's stored name (empty for a nameless argument) and its value text.
using TOptionReadEvent = std::function<void(TCommandLineReader& sender, const std::string& name,
                                            const std::string& value)>;
using TCommandLineReaderShowError = std::function<void(const std::string& errorDescription)>;

// Splits a command-line text into arguments: blanks and tabs separate, single and double
// quotes group, a backslash escapes a quote. With skipFirst the first argument (the
// program's path) is dropped.
TStringArray splitArguments(std::string_view text, bool skipFirst);

class TCommandLineReader {
public:
  TCommandLineReader();
  virtual ~TCommandLineReader() = default;

  // The arguments parse() reads, without the program's own path. Until set, they are
  // those of the running process (/proc/self/cmdline).
  static void SetProcessArguments(TStringArray args);
  static void SetProcessArguments(int argc, const char* const* argv);

  void beginDeclarationCategory(const std::string& category) { currentDeclarationCategory = category; }
  void declareString(const std::string& name, const std::string& description, const std::string& value = "");
  void declareFile(const std::string& name, const std::string& description, const std::string& value = "");
  void declareInt(const std::string& name, const std::string& description, std::int32_t value = 0);
  void declareFloat(const std::string& name, const std::string& description, long double value = 0);
  void declareFlag(const std::string& name, const std::string& description, bool value, char abbreviation);
  void declareFlag(const std::string& name, const std::string& description, bool value = false);
  void addAbbreviation(char abbreviation, const std::string& name = "");

  std::string readString(const std::string& name);
  std::int32_t readInt(const std::string& name);
  long double readFloat(const std::string& name);
  bool readFlag(const std::string& name);
  bool existsProperty(const std::string& name);
  TStringArray readNamelessString();
  TStringArray readNamelessFiles();
  TLongintArray readNamelessInt();
  TFloatArray readNamelessFloat();
  TBooleanArray readNamelessFlag();

  TProperty& propertyByName(const std::string& name);
  const std::vector<TProperty>& properties() const { return propertyArray; }
  bool wasParsed() const { return parsed; }

  void reset();
  virtual void parse();
  virtual void parse(std::string_view text, bool skipFirst);
  virtual void parse(const TStringArray& args);

  std::string AvailableOptions() const;

  TOptionReadEvent OnOptionRead;
  bool AllowOverrides = false;
  TCommandLineReaderLanguage language = clrlEnglish;
  TCommandLineReaderShowError onShowError;
  bool automaticalShowError = true;  // print parse errors and end the program
  bool allowDOSStyle = true;         // "/name" for declared names

private:
  TProperty& declare(const std::string& name, const std::string& description, TKindOfProperty kind);
  TProperty* findByName(std::string_view name);
  TProperty* findByAbbreviation(char c);
  bool IsDeclaredDosName(std::string_view text);
  void ParseLong(const TStringArray& args, size_t& i, std::string text);
  void ParseChain(const std::string& arg);
  // A duplicate is reported with the stored name and the argument as shown.
  void SetFlag(TProperty& p, bool value, const std::string& argument);
  void TakeValue(TProperty& p, const std::string& typedName, const TStringArray& args, size_t& i,
                 const std::string* inlineValue);
  [[noreturn]] void GrammarError(const std::string& message, const std::string& argument);
  [[noreturn]] void reportError(const std::string& message);
  void Notify(const std::string& name, const std::string& value);

  bool parsed = false;
  std::vector<TProperty> propertyArray;
  TStringArray nameless;
  std::string currentDeclarationCategory;
};
