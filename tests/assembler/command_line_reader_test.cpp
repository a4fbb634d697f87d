/*
 * Checks a command line parser from the raw arguments to the typed reads, along with the console
 * program's options built on it. Options are declared first, then arguments are parsed, then
 * values are read by name. Most tests run a table of argument lists, each with a new reader so
 * that nothing carries over, and compare a one-line dump or the exact error text. Parsing twice
 * with one reader is tested on its own. The last test needs a child process, because there a parse
 * error ends the program.
 */
#include "assembler/command_line_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "assembler/console_options.h"

namespace fs = std::filesystem;

namespace {

// A reader with one option of every kind, two flags with abbreviations and an integer
// with one.
struct Reader : TCommandLineReader {
  // Errors must reach the tests as exceptions; with automaticalShowError left on, a parse error
  // prints its text and ends the process, as the last test shows.
  Reader() {
    automaticalShowError = false;
    declareString("InputFolder", "in");
    declareFile("Reference", "ref");
    declareInt("WordSize", "ws", 18);
    // An abbreviation belongs to the option declared just before it, so this line must stay
    // directly after WordSize: "-n 7" then sets the word size to 7.
    addAbbreviation('n');
    declareFloat("Ratio", "r", 0.5L);
    // The default of true matters: a bare --TrimEnds gives the opposite of the default and so
    // switches trimming off, while a bare --verbose switches its flag on.
    declareFlag("TrimEnds", "trim", true);
    declareFlag("Verbose", "v", false, 'v');
    declareFlag("Quiet", "q", false, 'q');
  }
  // Reads with lower-case names what was declared in mixed case, so each dump also relies on names
  // ignoring case. Ratio is not part of the dump; tests that need it read it themselves.
  std::string Dump() {
    std::string s = "in=" + readString("inputfolder") + " ref=" + readString("reference") +
                    " ws=" + std::to_string(readInt("wordsize")) + " trim=" + std::to_string(readFlag("trimends")) +
                    " v=" + std::to_string(readFlag("verbose")) + " q=" + std::to_string(readFlag("quiet")) + " nl=";
    // The brackets keep "a b" apart from two arguments and would show an empty one as "[]". The
    // case with a single empty argument expects nothing here, so the parser drops it.
    for (const std::string& a : readNamelessString()) s += "[" + a + "]";
    return s;
  }
};

// Returns the short message carried by the exception, or a fixed text when parsing succeeds. The
// reader comes from the caller, so callbacks can be set on it beforehand. Exceptions of other
// types pass through and fail the test.
std::string ErrorOf(const TStringArray& args, TCommandLineReader& r) {
  try {
    r.parse(args);
  } catch (const ECommandLineParseException& e) {
    return e.what();
  }
  return "(no error)";
}

// Holds one existing file whose path has a space in it, for the cases that join arguments into a
// file name. The process id in the folder's name keeps test processes running at the same time
// apart, and the destructor removes the whole folder.
class TempDir {
public:
  TempDir() : path(fs::temp_directory_path() / ("clr_" + std::to_string(::getpid()))) {
    fs::create_directories(path / "My Data");
    std::ofstream(path / "My Data" / "ref.scf") << "x";
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

}  // namespace

TEST(CommandLineReader, Grammar) {
  // Must outlive the parsing, which looks for the file on disk. "<dir>/My" does not exist, but
  // joined by a space with "Data/ref.scf" it does, so joining stops there and "z" stays nameless.
  // With "Data/none.scf" no joined name exists, so the value falls back to "<dir>/My" and the rest
  // is nameless.
  TempDir tmp;
  const std::string dir = tmp.path.string();
  // The start of the dump while the first three options keep their defaults; cases that set one of
  // them spell the dump out in full.
  const std::string d = "in= ref= ws=18 ";
  const struct {
    TStringArray args;
    std::string values;
  } cases[] = {
      {{}, d + "trim=1 v=0 q=0 nl="},
      {{""}, d + "trim=1 v=0 q=0 nl="},
      // flags: a bare flag takes the opposite of its default; enable-/disable- in any case
      {{"--TrimEnds"}, d + "trim=0 v=0 q=0 nl="},
      {{"--TrimEnds=true"}, d + "trim=1 v=0 q=0 nl="},
      {{"--trimends=FALSE"}, d + "trim=0 v=0 q=0 nl="},
      {{"--enable-TrimEnds"}, d + "trim=1 v=0 q=0 nl="},
      {{"--DISABLE-trimends"}, d + "trim=0 v=0 q=0 nl="},
      {{"/disable-trimends", "/v"}, d + "trim=0 v=1 q=0 nl="},
      // a flag never takes the next argument
      {{"--verbose", "true"}, d + "trim=1 v=1 q=0 nl=[true]"},
      // values joined or separate; the next argument is taken whatever it looks like
      {{"--inputfolder", "x"}, "in=x ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"--InputFolder=x=y"}, "in=x=y ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"--inputfolder", "--verbose"}, "in=--verbose ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"/InputFolder=x"}, "in=x ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"-n", "7"}, "in= ref= ws=7 trim=1 v=0 q=0 nl="},
      {{"-n=+8"}, "in= ref= ws=8 trim=1 v=0 q=0 nl="},
      {{"--wordsize=-3"}, "in= ref= ws=-3 trim=1 v=0 q=0 nl="},
      // abbreviations alone and chained
      {{"-v"}, d + "trim=1 v=1 q=0 nl="},
      {{"-vq"}, d + "trim=1 v=1 q=1 nl="},
      // nameless arguments
      {{"-", "--", "a b"}, d + "trim=1 v=0 q=0 nl=[-][--][a b]"},
      // DOS style against absolute paths: only declared names are options
      {{"/home/me/reads"}, d + "trim=1 v=0 q=0 nl=[/home/me/reads]"},
      {{"/"}, d + "trim=1 v=0 q=0 nl=[/]"},
      {{"/v/x"}, d + "trim=1 v=0 q=0 nl=[/v/x]"},
      {{"/inputfolder", "/home/me/reads"}, "in=/home/me/reads ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"--inputfolder=/trimends"}, "in=/trimends ref= ws=18 trim=1 v=0 q=0 nl="},
      {{"/quiet", "/tmp/quiet"}, d + "trim=1 v=0 q=1 nl=[/tmp/quiet]"},
      // a file value joins the following arguments until they name an existing file
      {{"--Reference=" + dir + "/My", "Data/ref.scf", "z"},
       "in= ref=" + dir + "/My Data/ref.scf ws=18 trim=1 v=0 q=0 nl=[z]"},
      {{"--reference", dir + "/My", "Data/none.scf"}, "in= ref=" + dir + "/My ws=18 trim=1 v=0 q=0 nl=[Data/none.scf]"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "{" + a + "}";
    SCOPED_TRACE(shown);
    Reader r;
    r.parse(c.args);
    EXPECT_EQ(r.Dump(), c.values);
  }
}

TEST(CommandLineReader, WithoutDosStyleSlashIsNameless) {
  Reader r;
  // Without the slash style "/inputfolder" is no option, so it does not take "x" as its value
  // either, and both end up nameless in their order.
  r.allowDOSStyle = false;
  r.parse(TStringArray{"/inputfolder", "x"});
  EXPECT_EQ(r.Dump(), "in= ref= ws=18 trim=1 v=0 q=0 nl=[/inputfolder][x]");
}

TEST(CommandLineReader, Errors) {
  // In a chain each letter must be a flag: "-n" works alone, but "-vn" fails because n needs a
  // value. 2147483648 is one above the largest 32-bit signed integer. A value error shows the
  // option's name in lower case, even when it was typed as --WordSize.
  const struct {
    TStringArray args;
    std::string message;
  } cases[] = {
      {{"--TrimEnds", "--TrimEnds"}, "Error Duplicated option: TrimEnds (when reading argument: TrimEnds)"},
      {{"--trimends", "--disable-TRIMENDS"}, "Error Duplicated option: trimends (when reading argument: TRIMENDS)"},
      {{"-vv"}, "Error Duplicated option: verbose (when reading argument: -vv)"},
      {{"-InputFolder=x"},
       "Error Unknown abbreviation: I\n(use -- or / for arguments) (when reading argument: -InputFolder=x)"},
      {{"-vn"}, "Error Unknown abbreviation: n\n(use -- or / for arguments) (when reading argument: -vn)"},
      {{"--nosuch=1"}, "Error Unknown option: nosuch (when reading argument: nosuch=1)"},
      {{"-x"}, "Error Unknown option: x (when reading argument: x)"},
      {{"--enable-inputfolder"}, "Error Unknown option: inputfolder (when reading argument: inputfolder)"},
      {{"--InputFolder"}, "Error No value for option InputFolder given (when reading argument: InputFolder)"},
      // value errors are not wrapped
      {{"--WordSize", "abc"}, "Invalid value: abc for option wordsize"},
      {{"--wordsize=2147483648"}, "Invalid value: 2147483648 for option wordsize"},
      {{"--wordsize= 5"}, "Invalid value:  5 for option wordsize"},
      {{"--ratio=1,5"}, "Invalid value: 1,5 for option ratio"},
      {{"--trimends=yes"}, "Only \"true\" and \"false\" are valid flag values for option trimends"},
      // what came from outside is shown with its control characters escaped
      {{"--in\x1b[2Jput"}, "Error Unknown option: in\\x1B[2Jput (when reading argument: in\\x1B[2Jput)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    Reader r;
    EXPECT_EQ(ErrorOf(c.args, r), c.message);
  }
}

TEST(CommandLineReader, FullErrorTextEndsInTheHelp) {
  Reader r;
  std::string full;
  // The callback gets the message with the help attached, while the exception carries the message
  // alone. It is called even though automaticalShowError is off.
  r.onShowError = [&](const std::string& text) { full = text; };
  EXPECT_EQ(ErrorOf({"--nosuch"}, r), "Error Unknown option: nosuch (when reading argument: nosuch)");
  EXPECT_EQ(full, "Error Unknown option: nosuch (when reading argument: nosuch)\n\n\n"
                  "The following command line options are valid: \n\n" + r.AvailableOptions());

  // With no option declared there is nothing to list, so a different closing sentence takes the
  // place of the help.
  TCommandLineReader bare;
  bare.automaticalShowError = false;
  bare.onShowError = [&](const std::string& text) { full = text; };
  EXPECT_EQ(ErrorOf({"-a"}, bare), "Error Unknown option: a (when reading argument: a)");
  EXPECT_EQ(full, "Error Unknown option: a (when reading argument: a)\n\n\n"
                  "You are not allowed to use command line options starting with -");
}

TEST(CommandLineReader, CallerErrors) {
  Reader r;
  // The first read on a reader that has not parsed yet would parse the process's own arguments, so
  // an empty list is parsed beforehand.
  r.parse(TStringArray{});
  const auto message = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const ECommandLineParseException& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  // Reading with the wrong type is an error, not a conversion. These messages repeat the name as
  // the caller wrote it, whereas the one for an unknown name shows it in lower case.
  EXPECT_EQ(message([&] { r.readInt("TrimEnds"); }), "No integer property: TrimEnds");
  EXPECT_EQ(message([&] { r.readFloat("wordsize"); }), "No extended property: wordsize");
  EXPECT_EQ(message([&] { r.readFlag("inputfolder"); }), "No flag property: inputfolder");
  EXPECT_EQ(message([&] { r.readString("Missing"); }), "Property not found: missing");
  TCommandLineReader empty;
  EXPECT_EQ(message([&] { empty.addAbbreviation('x'); }), "No properties defined");
}

TEST(CommandLineReader, ReparseResetsAndReportsEachOption) {
  Reader r;
  std::vector<std::string> seen;
  // Called in argument order. "-v" is reported under its full name with the value "true", and a
  // nameless argument has an empty name, hence "=a".
  r.OnOptionRead = [&](TCommandLineReader&, const std::string& n, const std::string& v) { seen.push_back(n + "=" + v); };
  r.parse(TStringArray{"--wordsize=5", "-v", "a", "--ratio=2.25", "--disable-trimends"});
  EXPECT_EQ(seen, (std::vector<std::string>{"wordsize=5", "verbose=true", "=a", "ratio=2.25", "trimends=false"}));
  EXPECT_DOUBLE_EQ(static_cast<double>(r.readFloat("ratio")), 2.25);
  EXPECT_TRUE(r.existsProperty("WordSize"));
  r.parse(TStringArray{"b"});
  EXPECT_EQ(r.Dump(), "in= ref= ws=18 trim=1 v=0 q=0 nl=[b]");
  // WordSize is still declared and reads as 18, but existsProperty asks whether the last parsed
  // command line gave the option.
  EXPECT_FALSE(r.existsProperty("WordSize"));
  EXPECT_DOUBLE_EQ(static_cast<double>(r.readFloat("ratio")), 0.5);
}

TEST(CommandLineReader, NamelessReaders) {
  Reader r;
  // Each reader picks the arguments that fit its type and passes over the rest without an error.
  // "TRUE" counts as a flag in any letter case, and whole numbers count as floats too.
  r.parse(TStringArray{"12", "x", "+4", "TRUE", "1.5", "false"});
  EXPECT_EQ(r.readNamelessInt(), (TLongintArray{12, 4}));
  EXPECT_EQ(r.readNamelessFlag(), (TBooleanArray{true, false}));
  EXPECT_EQ(r.readNamelessFloat().size(), 3u);  // 12, +4, 1.5
}

// A backslash is special only in front of a double quote. Three of them before a quote give one
// backslash and a plain quote character, while two before a letter both stay. Runs of blanks and
// tabs make no empty arguments, but a quoted empty string makes one, and an unclosed quote runs to
// the end of the text.
TEST(CommandLineReader, SplitArguments) {
  const struct {
    std::string text;
    bool skipFirst;
    TStringArray args;
  } cases[] = {
      {"prog  a\tb  ", true, {"a", "b"}},
      {"  a", false, {"a"}},
      {R"(ab"c d"e)", false, {"abc de"}},
      {R"('x y' "p 'q'")", false, {"x y", "p 'q'"}},
      {R"("C:\dir\")", false, {R"(C:\dir")"}},  // the backslash escapes the closing quote
      {R"(a\"b)", false, {R"(a"b)"}},
      {R"(a\\b c\ d)", false, {R"(a\\b)", R"(c\)", "d"}},
      {R"("a\\\"b")", false, {R"(a\"b)"}},
      {R"("" x)", false, {"", "x"}},
      {R"("open)", false, {"open"}},
      {"", true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitArguments(c.text, c.skipFirst), c.args) << c.text;

  Reader r;
  r.parse(R"(prog --inputfolder "/data/my reads" -v)", true);
  EXPECT_EQ(r.Dump(), "in=/data/my reads ref= ws=18 trim=1 v=1 q=0 nl=");
}

// The longest head, "--outputfolder=<string> ", has 24 characters, and all others are filled up to
// that before the tab. The reader adds "(default: ...)" for the integers and for flags that are
// true; "(Default=...)" is part of the descriptions, so writelog shows both.
TEST(ConsoleOptions, HelpLayout) {
  TCommandLineReader r;
  DeclareConsoleOptions(r);
  EXPECT_EQ(r.AvailableOptions(),
      "--inputfolder=<string>  \tAssemble samples in this folder.\n"
      "--outputfolder=<string> \tThe folder where the output file will be written. (Default=InputFolder)\n"
      "--reference=<file>      \tThe reference sample. Recommendation: it should be located in a folder different than the input folder.\n"
      "--filetype=<string>     \tAssemble only the specified types of samples. Example: '*.scf'. Supported types: SCF, ABI, FASTA, SEQ, TXT, GBK. (Default= '*.*')\n"
      "--writelog              \tAssembly log. The log will be written in the output folder. (Default= TRUE) (default: true)\n"
      "--vectordb=<file>       \tLocation of the primer/vector database (.pDB) file. This file can be generated with DNA Tolvo Assembler GUI.\n"
      "--keepvector            \tKeep/remove the vector from contig. (Default=FALSE)\n"
      "--trimends              \tAutomatically trim low quality ends (has effect only for SCF/ABI samples) (default: true)\n"
      "--goodbasesno=<int>     \t  Optional parameter for trimming low quality ends. (default: 60)\n"
      "--windlength=<int>      \t  Optional parameter for trimming low quality ends. (default: 16)\n"
      "--goodqvtresh=<int>     \t  Optional parameter for trimming low quality ends. (default: 20)\n"
      "--wordsize=<int>        \t  Optional parameter for contig assembler. (default: 18)\n"
      "--identproc=<int>       \t  Optional parameter for contig assembler. (default: 65)\n"
      "--minoverlap=<int>      \t  Optional parameter for contig assembler. More details on our web site. (default: 20)\n");
}

TEST(CommandLineReader, HelpWithCategoriesAbbreviationsAndLineBreaks) {
  TCommandLineReader r;
  r.declareFlag("all", "every one", false, 'a');
  r.beginDeclarationCategory("Output");
  // A line break in the description, whether \r\n or \n, starts a new line filled with 18 blanks:
  // the width of 16 plus the category's indent of 2.
  r.declareFloat("scale", "first\r\nsecond\nthird");
  r.declareInt("n", "count");
  // heads: "--all or -a" (11), "--scale=<float> " (16), "--n=<int> " (10): W = 16
  EXPECT_EQ(r.AvailableOptions(),
            "--all or -a     \tevery one\n"
            "\n\nOutput\n\n"
            "  --scale=<float> \tfirst\n                  \tsecond\n                  \tthird\n"
            "  --n=<int>     \tcount\n");
}

TEST(ConsoleOptions, DefaultsAndRanges) {
  // Both ends of a range are allowed: 0 and 100 pass, -1 and 101 are refused. An empty error text
  // means that all values are in range.
  const struct {
    TStringArray args;
    std::string error;
  } cases[] = {
      {{}, ""},
      {{"--goodbasesno=100", "--goodqvtresh=0", "--identproc=0", "--minoverlap=0", "--wordsize=1", "--windlength=1"}, ""},
      {{"--wordsize=0"}, "Error: --wordsize must be at least 1! Given: 0"},
      {{"/WindLength=-5"}, "Error: --windlength must be at least 1! Given: -5"},
      {{"--goodbasesno=101"}, "Error: --goodbasesno must be between 0 and 100! Given: 101"},
      {{"--goodqvtresh=-1"}, "Error: --goodqvtresh must be between 0 and 100! Given: -1"},
      {{"--identproc=150"}, "Error: --identproc must be between 0 and 100! Given: 150"},
      {{"--minoverlap=-1"}, "Error: --minoverlap must be at least 0! Given: -1"},
  };
  for (const auto& c : cases) {
    TCommandLineReader r;
    r.automaticalShowError = false;
    DeclareConsoleOptions(r);
    r.parse(c.args);
    // The message is returned, not thrown, since the parser itself accepts any integer. front() on
    // an empty list is undefined, hence the check for the case without arguments.
    EXPECT_EQ(CheckConsoleOptionRanges(r), c.error) << (c.args.empty() ? "" : c.args.front());
  }
  TCommandLineReader r;
  DeclareConsoleOptions(r);
  r.parse(TStringArray{"--inputfolder=x"});
  EXPECT_EQ(r.readString("FileType"), "*.*");
  EXPECT_TRUE(r.readFlag("WriteLog"));
  EXPECT_FALSE(r.readFlag("KeepVector"));
  EXPECT_EQ(r.readInt("MinOverlap"), 20);
}

// A console program prints the full error text on standard output and ends with code 0.
TEST(CommandLineReader, ParseErrorEndsTheProgramWithCodeZero) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::cout.flush();  // the child must not inherit unwritten output of this process
  // stdio has a buffer of its own beside that of std::cout, so it is flushed as well before the
  // fork.
  std::fflush(stdout);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    // automaticalShowError keeps its default here, which is the behaviour under test. Should the
    // read return after all, the child ends with code 3 and the check for 0 fails.
    TCommandLineReader r;
    r.declareFlag("x", "d");
    // Set after the fork, so only the child's copy changes and later tests in the parent keep
    // their process arguments.
    TCommandLineReader::SetProcessArguments({"--y"});
    r.readFlag("x");  // the first read parses the process's arguments
    ::_exit(3);       // not reached
  }
  ::close(out[1]);
  std::string text;
  char buf[512];
  // Reads until the child's end of the pipe is closed; this works only because the parent has
  // closed its own write end. Reading comes before waitpid, as a child filling the pipe would
  // otherwise block while the parent waits for it.
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit code has a meaning only after a normal exit, so a child ended by a signal stops the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(text, "Error Unknown option: y (when reading argument: y)\n\n\n"
                  "The following command line options are valid: \n\n--x\td\n\n");
}
