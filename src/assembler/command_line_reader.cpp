/*
 * Keeps a list of declared options and fills in their values from an argument list. The read
 * functions run parse() first when nothing has been parsed yet, so options have to be declared
 * before the first read to be recognised. Parsing resets earlier results, then sorts each argument
 * into nameless text, a long option (ParseLong, then TakeValue) or a chain of one-letter flags
 * (ParseChain). Options and nameless texts that were taken are announced through Notify, while
 * errors end in reportError, which does not return. The process's argument list is shared by all
 * readers.
 */
#include "assembler/command_line_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "kestro/ascii_case.h"
#include "kestro/printable_text.h"

namespace {

constexpr const char* kLineBreak = "\n";

// An empty optional means that no list was set or fetched yet; an empty list means that there are
// no arguments.
std::optional<TStringArray>& ProcessArgs() {
  static std::optional<TStringArray> args;
  return args;
}

// The arguments the kernel handed to this process, without its own path.
TStringArray ArgumentsOfThisProcess() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  TStringArray args;
  size_t start = 0;
  // A zero byte ends each argument, so blanks inside one survive and two zero bytes in a row give
  // an empty argument.
  while (start < all.size()) {
    const size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

// The whole text must be a number in range: "+5" gives 5, while "", "++5", "5x" and "2147483648"
// fail and leave out as it was. The plus is skipped here because from_chars does not accept one.
bool ToInt(const std::string& text, std::int32_t& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  if (b == e || *b == '+') return false;
  std::int32_t v = 0;
  const auto r = std::from_chars(b, e, v, 10);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = v;
  return true;
}

bool ToFloat(const std::string& text, long double& out) {
  // strtold would skip leading blanks by itself, so they are refused beforehand.
  if (text.empty() || text.front() == ' ' || text.front() == '\t') return false;
  errno = 0;
  char* end = nullptr;
  const long double v = std::strtold(text.c_str(), &end);
  // Text left over after the number, as in "1.5x", fails, and so does a value out of range; out
  // then keeps its value.
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

std::string FloatText(long double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15Lg", v);
  return buf;
}

bool NamesExistingFile(const std::string& path) {
  // With an error code, a path that can't be examined gives false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// The first pass drops a backslash that stands right before the quote, the second turns each pair
// of backslashes into one. Three backslashes and a quote thus become one backslash and a quote.
void RewriteEscapedQuotes(std::string& arg, char quote) {
  std::string out;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (arg[i] == '\\' && i + 1 < arg.size() && arg[i + 1] == quote) continue;
    out += arg[i];
  }
  std::string single;
  for (size_t i = 0; i < out.size(); ++i) {
    single += out[i];
    if (out[i] == '\\' && i + 1 < out.size() && out[i + 1] == '\\') ++i;
  }
  arg = std::move(single);
}

}  // namespace

TStringArray splitArguments(std::string_view text, bool skipFirst) {
  TStringArray result;
  std::string cur;
  // Tells an empty argument from none: a quoted empty text sets it, so the argument is pushed
  // although cur is empty.
  bool inArg = false;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (inArg) result.push_back(std::move(cur));
      // After the move the string's content is unspecified, so it must be cleared before the next
      // argument.
      cur.clear();
      inArg = false;
      ++i;
      continue;
    }
    inArg = true;
    if (c == '"' || c == '\'') {
      // Literal up to the next quote of the same kind that an odd run of backslashes
      // does not escape.
      std::string piece;
      bool escaped = false;
      for (++i; i < n; ++i) {
        if (text[i] == c) {
          // An even run of backslashes consists of pairs and leaves the quote free to close; an
          // odd run has one left over that escapes it. In "a\"b" the middle quote follows one
          // backslash, so the piece goes on and ends up as a"b.
          size_t slashes = 0;
          while (slashes < piece.size() && piece[piece.size() - 1 - slashes] == '\\') ++slashes;
          if (slashes % 2 == 0) break;
          escaped = true;
        }
        piece += text[i];
      }
      // Steps over the closing quote; without one, the piece has taken the rest of the text. The
      // argument itself stays open, so "b c"d is the single argument b cd.
      if (i < n) ++i;
      cur += piece;
      if (escaped) RewriteEscapedQuotes(cur, c);
      continue;
    }
    if (c == '\\' && i + 1 < n && (text[i + 1] == '"' || text[i + 1] == '\'')) {
      cur += text.substr(i, 2);
      RewriteEscapedQuotes(cur, text[i + 1]);
      i += 2;
      continue;
    }
    // Both characters are taken together, so the second of two backslashes can't escape a quote
    // that follows them. A backslash before a blank is copied alone below, and the blank then ends
    // the argument.
    if (c == '\\' && i + 1 < n && text[i + 1] != ' ' && text[i + 1] != '\t') {
      cur += text.substr(i, 2);
      i += 2;
      continue;
    }
    cur += c;
    ++i;
  }
  if (inArg) result.push_back(std::move(cur));
  if (skipFirst && !result.empty()) result.erase(result.begin());
  return result;
}

TCommandLineReader::TCommandLineReader() = default;

void TCommandLineReader::SetProcessArguments(TStringArray args) { ProcessArgs() = std::move(args); }

void TCommandLineReader::SetProcessArguments(int argc, const char* const* argv) {
  TStringArray args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  SetProcessArguments(std::move(args));
}

// ---- declaration

TProperty& TCommandLineReader::declare(const std::string& name, const std::string& description,
                                       TKindOfProperty kind) {
  // The reference points into the vector and holds only until the next declaration, which may move
  // the elements.
  TProperty& p = propertyArray.emplace_back();
  p.category = currentDeclarationCategory;
  p.name = LowerCaseAscii(name);
  p.desc = description;
  p.kind = kind;
  return p;
}

void TCommandLineReader::declareString(const std::string& name, const std::string& description,
                                       const std::string& value) {
  TProperty& p = declare(name, description, kpStr);
  p.strvalue = p.strvalueDefault = value;
}

void TCommandLineReader::declareFile(const std::string& name, const std::string& description,
                                     const std::string& value) {
  declare(name, description, kpFile).strvalueDefault = value;
}

void TCommandLineReader::declareInt(const std::string& name, const std::string& description, std::int32_t value) {
  TProperty& p = declare(name, description, kpInt);
  p.intvalue = p.intvalueDefault = value;
  p.strvalue = std::to_string(value);
  // The default becomes part of the description, which is how the help text shows it; a default of
  // 0 is not mentioned.
  if (value != 0) p.desc += " (default: " + std::to_string(value) + ")";
}

void TCommandLineReader::declareFloat(const std::string& name, const std::string& description, long double value) {
  TProperty& p = declare(name, description, kpFloat);
  p.floatvalue = p.floatvalueDefault = value;
  p.strvalue = FloatText(value);
}

void TCommandLineReader::declareFlag(const std::string& name, const std::string& description, bool value,
                                     char abbreviation) {
  TProperty& p = declare(name, description, kpFlag);
  p.flagvalue = p.flagdefault = value;
  p.abbreviation = abbreviation;
}

void TCommandLineReader::declareFlag(const std::string& name, const std::string& description, bool value) {
  declareFlag(name, value ? description + " (default: true)" : description, value, 0);
}

void TCommandLineReader::addAbbreviation(char abbreviation, const std::string& name) {
  // An empty name means the option declared last, so the list must not be empty; a name that is
  // not declared throws in propertyByName.
  if (propertyArray.empty()) throw ECommandLineParseException("No properties defined");
  (name.empty() ? propertyArray.back() : propertyByName(name)).abbreviation = abbreviation;
}

// ---- reading

TProperty& TCommandLineReader::propertyByName(const std::string& name) {
  // Throws for an unknown name, whereas findByName returns null so that the parser can report the
  // error itself.
  const std::string lower = LowerCaseAscii(name);
  for (TProperty& p : propertyArray)
    if (p.name == lower) return p;
  throw ECommandLineParseException("Property not found: " + lower);
}

std::string TCommandLineReader::readString(const std::string& name) {
  if (!parsed) parse();
  return propertyByName(name).strvalue;
}

std::int32_t TCommandLineReader::readInt(const std::string& name) {
  if (!parsed) parse();
  const TProperty& p = propertyByName(name);
  if (p.kind != kpInt) throw ECommandLineParseException("No integer property: " + name);
  return p.intvalue;
}

long double TCommandLineReader::readFloat(const std::string& name) {
  if (!parsed) parse();
  const TProperty& p = propertyByName(name);
  if (p.kind != kpFloat) throw ECommandLineParseException("No extended property: " + name);
  return p.floatvalue;
}

bool TCommandLineReader::readFlag(const std::string& name) {
  if (!parsed) parse();
  const TProperty& p = propertyByName(name);
  if (p.kind != kpFlag) throw ECommandLineParseException("No flag property: " + name);
  return p.flagvalue;
}

// Tells whether the arguments gave the option, not whether it was declared: an undeclared name
// throws.
bool TCommandLineReader::existsProperty(const std::string& name) {
  if (!parsed) parse();
  return propertyByName(name).found;
}

TStringArray TCommandLineReader::readNamelessString() {
  if (!parsed) parse();
  return nameless;
}

TStringArray TCommandLineReader::readNamelessFiles() { return readNamelessString(); }

TLongintArray TCommandLineReader::readNamelessInt() {
  if (!parsed) parse();
  TLongintArray out;
  std::int32_t v = 0;
  // Texts that are not whole integers are left out, so "3 a 4.5 7" gives 3 and 7, and positions
  // here need not match those in nameless.
  for (const std::string& s : nameless)
    if (ToInt(s, v)) out.push_back(v);
  return out;
}

TFloatArray TCommandLineReader::readNamelessFloat() {
  if (!parsed) parse();
  TFloatArray out;
  long double v = 0;
  for (const std::string& s : nameless)
    if (ToFloat(s, v)) out.push_back(v);
  return out;
}

TBooleanArray TCommandLineReader::readNamelessFlag() {
  if (!parsed) parse();
  TBooleanArray out;
  for (const std::string& s : nameless) {
    if (SameTextAscii(s, "true")) out.push_back(true);
    else if (SameTextAscii(s, "false")) out.push_back(false);
  }
  return out;
}

void TCommandLineReader::reset() {
  nameless.clear();
  for (TProperty& p : propertyArray) {
    // Options that no argument touched are passed over. The parsed mark stays set, so a read after
    // a reset does not parse again by itself.
    if (!p.found) continue;
    p.found = false;
    switch (p.kind) {
      case kpStr:
      case kpFile: p.strvalue = p.strvalueDefault; break;
      case kpInt: p.intvalue = p.intvalueDefault; break;
      case kpFloat: p.floatvalue = p.floatvalueDefault; break;
      case kpFlag: p.flagvalue = p.flagdefault; break;
    }
  }
}

// ---- parsing

void TCommandLineReader::parse() {
  // Fetched once and then kept for later readers as well.
  if (!ProcessArgs()) ProcessArgs() = ArgumentsOfThisProcess();
  // With an empty list parsed stays false, so the next read looks again and can pick up arguments
  // set in the meantime.
  if (!ProcessArgs()->empty()) parse(*ProcessArgs());
}

void TCommandLineReader::parse(std::string_view text, bool skipFirst) { parse(splitArguments(text, skipFirst)); }

TProperty* TCommandLineReader::findByName(std::string_view name) {
  for (TProperty& p : propertyArray)
    if (SameTextAscii(p.name, name)) return &p;
  return nullptr;
}

TProperty* TCommandLineReader::findByAbbreviation(char c) {
  // Compares exactly, so -v and -V can be different options, while findByName ignores case.
  for (TProperty& p : propertyArray)
    if (p.abbreviation != 0 && p.abbreviation == c) return &p;
  return nullptr;
}

// "/name" is an option only for a declared name; any other text after "/" is a path.
bool TCommandLineReader::IsDeclaredDosName(std::string_view text) {
  // Allows "/-name"; parse cuts the same two characters off before it calls ParseLong.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  // Without "=", find gives npos and the name is the whole text.
  const std::string_view name = text.substr(0, text.find('='));
  if (name.size() == 1) return findByAbbreviation(name.front()) != nullptr;
  for (std::string_view prefix : {std::string_view("enable-"), std::string_view("disable-")}) {
    if (StartsWithNoCase(text, prefix)) {
      const TProperty* p = findByName(text.substr(prefix.size()));
      if (p && p->kind == kpFlag) return true;
    }
  }
  return !name.empty() && findByName(name) != nullptr;
}

void TCommandLineReader::parse(const TStringArray& args) {
  reset();
  // Set before the loop, so that a read from inside OnOptionRead does not start a second parse.
  parsed = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.empty()) continue;
    const bool dos = allowDOSStyle && a[0] == '/' && IsDeclaredDosName(std::string_view(a).substr(1));
    // A lone "-" or "--" counts as nameless text.
    if (a == "-" || a == "--" || (a[0] != '-' && !dos)) {
      nameless.push_back(a);
      Notify("", a);
      continue;
    }
    // "--size", "-s" and "-s=3" are long forms, as is a declared "/size"; "-abc" is a chain. Since
    // "-s" alone goes to ParseLong, a one-letter option can take its value from the next argument,
    // which a chain can't.
    const bool longForm = a.size() >= 2 && (dos || a[1] == '-' || a.size() == 2 || (a.size() >= 4 && a[2] == '='));
    if (!longForm) {
      ParseChain(a);
      continue;
    }
    // The index goes by reference because an option may use up the arguments after it.
    ParseLong(args, i, a.substr(a[1] == '-' ? 2 : 1));
  }
}

void TCommandLineReader::ParseLong(const TStringArray& args, size_t& i, std::string text) {
  if (text.empty()) return;
  // Checked before the ordinary lookup and only for flags. These forms set the value outright,
  // whatever the default is, while a bare "--name" gives the opposite of the default.
  for (const auto& [prefix, value] : {std::pair<std::string_view, bool>{"enable-", true}, {"disable-", false}}) {
    if (!StartsWithNoCase(text, prefix)) continue;
    const std::string rest = text.substr(prefix.size());
    TProperty* p = findByName(rest);
    if (!p || p->kind != kpFlag) GrammarError("Unknown option: " + PrintableText(rest), rest);
    SetFlag(*p, value, rest);
    return;
  }
  const size_t eq = text.find('=');
  const std::string name = text.substr(0, eq);
  // A single letter is looked up only among the abbreviations, even after "--".
  TProperty* p = name.size() == 1 ? findByAbbreviation(name[0]) : findByName(name);
  if (!p) GrammarError("Unknown option: " + PrintableText(name), text);
  if (p->found && !AllowOverrides) GrammarError("Duplicated option: " + PrintableText(name), text);
  // Marked before the value is read, so that reset also restores an option whose value turned out
  // to be invalid.
  p->found = true;
  // A bare flag never takes the next argument as its value; only "--name=true" or "--name=false"
  // states one.
  if (p->kind == kpFlag && eq == std::string::npos) {
    p->flagvalue = !p->flagdefault;
    Notify(p->name, p->flagvalue ? "true" : "false");
    return;
  }
  if (eq != std::string::npos) {
    // Splits at the first "=" only: "--text=a=b" gives "a=b", and "--text=" gives an empty value.
    const std::string value = text.substr(eq + 1);
    TakeValue(*p, name, args, i, &value);
  } else {
    // Makes sure that TakeValue can step to the next argument. That argument is taken even when it
    // starts with a dash, so "--offset -5" reads -5.
    if (i + 1 >= args.size()) GrammarError("No value for option " + PrintableText(name) + " given", text);
    TakeValue(*p, name, args, i, nullptr);
  }
}

void TCommandLineReader::TakeValue(TProperty& p, const std::string&, const TStringArray& args, size_t& i,
                                   const std::string* inlineValue) {
  const std::string value = inlineValue ? *inlineValue : args[++i];
  p.strvalue = value;
  switch (p.kind) {
    case kpFile:
      // An unquoted name with blanks arrives in pieces: join the next arguments until
      // the joined text names an existing file.
      if (!NamesExistingFile(value)) {
        // For "--in my reads.txt" this tries "my reads.txt", with one blank at each joint. On a
        // match i moves to the last piece used, so parse does not read the pieces again; without a
        // match the first piece stays the value and the others are parsed as arguments of their
        // own.
        std::string joined = value;
        for (size_t k = i + 1; k < args.size(); ++k) {
          joined += " " + args[k];
          if (NamesExistingFile(joined)) {
            p.strvalue = joined;
            i = k;
            break;
          }
        }
      }
      break;
    case kpInt:
      // On failure intvalue keeps its earlier number, while strvalue already holds the text as
      // given.
      if (!ToInt(value, p.intvalue))
        reportError("Invalid value: " + PrintableText(value) + " for option " + p.name);
      break;
    case kpFloat:
      if (!ToFloat(value, p.floatvalue))
        reportError("Invalid value: " + PrintableText(value) + " for option " + p.name);
      break;
    case kpFlag:
      if (SameTextAscii(value, "true")) p.flagvalue = true;
      else if (SameTextAscii(value, "false")) p.flagvalue = false;
      else reportError("Only \"true\" and \"false\" are valid flag values for option " + p.name);
      break;
    case kpStr: break;
  }
  Notify(p.name, p.strvalue);
}

void TCommandLineReader::ParseChain(const std::string& arg) {
  for (size_t k = 1; k < arg.size(); ++k) {
    const char c = arg[k];
    bool any = false;
    // No early exit: every flag that shares the letter is set. Options of other kinds are passed
    // over, so their letters count as unknown within a chain.
    for (TProperty& p : propertyArray) {
      if (p.kind != kpFlag || p.abbreviation == 0 || p.abbreviation != c) continue;
      any = true;
      SetFlag(p, !p.flagdefault, arg);
    }
    if (!any)
      GrammarError("Unknown abbreviation: " + PrintableText(std::string(1, c)) + kLineBreak +
                       "(use -- or / for arguments)",
                   arg);
  }
}

void TCommandLineReader::SetFlag(TProperty& p, bool value, const std::string& argument) {
  // Checked before anything changes, so a refused duplicate leaves the first value in place.
  if (p.found && !AllowOverrides) GrammarError("Duplicated option: " + p.name, argument);
  p.flagvalue = value;
  p.found = true;
  // Comes after the assignments, so the handler already reads the new value.
  Notify(p.name, value ? "true" : "false");
}

void TCommandLineReader::Notify(const std::string& name, const std::string& value) {
  if (OnOptionRead) OnOptionRead(*this, name, value);
}

// Does not return, which is why callers use the looked-up option afterwards without another test.
void TCommandLineReader::GrammarError(const std::string& message, const std::string& argument) {
  reportError("Error " + message + " (when reading argument: " + PrintableText(argument) + ")");
}

void TCommandLineReader::reportError(const std::string& message) {
  // The handler runs first, since printing ends the process. With automaticalShowError off, the
  // exception follows even after a handler has run, and it carries the short message without the
  // option list.
  if (onShowError || automaticalShowError) {
    std::string full = message + kLineBreak;
    if (!propertyArray.empty())
      full += std::string(kLineBreak) + kLineBreak + "The following command line options are valid: " + kLineBreak +
              kLineBreak + AvailableOptions();
    else
      full += std::string(kLineBreak) + kLineBreak + "You are not allowed to use command line options starting with -";
    if (onShowError) onShowError(full);
    if (automaticalShowError) {
      std::cout << full << kLineBreak;
      std::cout.flush();
      std::exit(0);
    }
  }
  throw ECommandLineParseException(message);
}

// ---- help

std::string TCommandLineReader::AvailableOptions() const {
  std::vector<std::string> heads;
  // The widest head must be known before the first line can be padded, hence a separate pass over
  // the options.
  size_t width = 0;
  bool multiLine = false;
  for (const TProperty& p : propertyArray) {
    std::string head = "--" + p.name;
    switch (p.kind) {
      case kpStr: head += "=<string> "; break;
      case kpFile: head += "=<file> "; break;
      case kpInt: head += "=<int> "; break;
      case kpFloat: head += "=<float> "; break;
      case kpFlag: break;
    }
    if (p.abbreviation) head += std::string(" or -") + p.abbreviation;
    width = std::max(width, head.size());
    multiLine = multiLine || p.desc.find_first_of("\r\n") != std::string::npos;
    heads.push_back(std::move(head));
  }
  std::string out, category;
  for (size_t k = 0; k < propertyArray.size(); ++k) {
    const TProperty& p = propertyArray[k];
    // A heading appears whenever the category differs from the previous option's, so a category
    // declared in two separate runs is printed twice.
    if (p.category != category) {
      category = p.category;
      out += std::string(kLineBreak) + kLineBreak + category + kLineBreak + kLineBreak;
    }
    std::string line = (category.empty() ? "" : "  ") + heads[k];
    if (line.size() < width) line.append(width - line.size(), ' ');
    out += line;
    if (multiLine && p.desc.find_first_of("\r\n") != std::string::npos) {
      std::vector<std::string> lines;
      size_t start = 0;
      // Runs one step past the last character so that the final piece is stored too; lines
      // therefore has at least one entry. "\r\n" counts as a single break.
      for (size_t i = 0; i <= p.desc.size(); ++i) {
        if (i == p.desc.size() || p.desc[i] == '\r' || p.desc[i] == '\n') {
          lines.push_back(p.desc.substr(start, i - start));
          if (i + 1 < p.desc.size() && p.desc[i] == '\r' && p.desc[i + 1] == '\n') ++i;
          start = i + 1;
        }
      }
      // Each line but the last is followed by blanks that bring the next one under the description
      // column.
      for (size_t l = 0; l + 1 < lines.size(); ++l)
        out += "\t" + lines[l] + kLineBreak + std::string(width + 2, ' ');
      out += "\t" + lines.back() + kLineBreak;
    } else {
      out += "\t" + p.desc + kLineBreak;
    }
  }
  return out;
}
