// TolvoConsole where the machine or the folder works against it: outputs that cannot be
// written, a standard output that closes, files that are no files to read, and inputs
// that are outputs of an earlier run. Every failure keeps the log or ends with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

// The two overlapping reads of the golden test and the contig they make.
const std::string kReadA = "ACGTTGCAAGGCTTAACCGGTTAACGTAGCTAGCTAGGATCCGATCGATCGTACGATCGA";
const std::string kReadB = "GGATCCGATCGATCGTACGATCGATTGCAGGCATGCATGCAAGCTTGGCACTGGCCGTCG";
const std::string kContig =
    "ACGTTGCAAGGCTTAACCGGTTAACGTAGCTAGCTAGGATCCGATCGATCGTACGATCGATTGCAGGCATGCATGCAAGCTTGGCACTGGCCGTCG";

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

fs::path TwoReadsIn(const fs::path& root) {
  const fs::path dir = root / "in";
  fs::create_directories(dir);
  WriteFile(dir / "a.fasta", ">a\n" + kReadA + "\n");
  WriteFile(dir / "b.fasta", ">b\n" + kReadB + "\n");
  return dir;
}

fs::path TwoReads(const std::string& name) { return TwoReadsIn(testdata::ScratchDir(name)); }

std::string LastLine(const std::string& out) {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  const std::size_t nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string FastaBases(const fs::path& p) {
  const std::string text = testdata::ReadAll(p.string());
  std::string bases;
  for (char c : text.substr(std::min(text.size(), text.find('\n') + 1)))
    if (c != '\r' && c != '\n') bases += c;
  return bases;
}

// Permission bits do not stop root: a run that must meet them runs as "nobody" then. The
// checkout may lie where nobody cannot enter (root's home is private), so that run starts a
// copy of the program and works in folders of /tmp that every user may enter.
struct RUnprivileged {
  int User = -1;
  std::string Program = TOLVO_CONSOLE;
  fs::path Scratch;
};

RUnprivileged UnprivilegedRun(const std::string& name) {
  RUnprivileged u;
  if (::geteuid() != 0) {
    u.Scratch = testdata::ScratchDir(name);
    return u;
  }
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  const fs::path base = fs::path("/tmp") / ("sanger_tests_nobody_" + std::to_string(::getpid()));
  u.Scratch = base / name;
  fs::remove_all(u.Scratch);
  fs::create_directories(u.Scratch);
  fs::permissions(base, open);
  fs::permissions(u.Scratch, open);
  u.User = 65534;
  u.Program = (base / "TolvoConsole").string();
  fs::copy_file(TOLVO_CONSOLE, u.Program, fs::copy_options::overwrite_existing);
  fs::permissions(u.Program, open);
  return u;
}

RRunOptions Options() {
  RRunOptions o;
  o.KillAfterMs = 60000;
  return o;
}

}  // namespace

// An output folder that cannot be written, or an input folder that cannot be read, is found
// before anything is loaded: one line, exit code 2, nothing written.
TEST(ConsoleFailures, FoldersThatCannotBeUsedAreRefusedBeforeLoading) {
  const RUnprivileged user = UnprivilegedRun("fail_folders");
  const fs::path root = user.Scratch;
  const fs::path in = TwoReadsIn(root);
  const fs::path readOnly = root / "read_only";
  fs::create_directories(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const fs::path unreadable = root / "unreadable";
  fs::create_directories(unreadable);
  WriteFile(unreadable / "a.fasta", ">a\n" + kReadA + "\n");
  fs::permissions(unreadable, fs::perms::none);
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  std::vector<Case> cases = {
      {{"--InputFolder=" + in.string(), "--OutputFolder=" + readOnly.string()},
       "Error: Cannot write to the output folder! " + readOnly.string() + "/"},
      {{"--InputFolder=" + unreadable.string(), "--OutputFolder=" + (root / "out").string()},
       "Error: Cannot read input folder: " + unreadable.string() + " (Permission denied)"},
  };
  // A folder that not even root may write to.
  if (fs::is_directory("/proc/self"))
    cases.push_back({{"--InputFolder=" + in.string(), "--OutputFolder=/proc/self"},
                     "Error: Cannot write to the output folder! /proc/self/"});
  RRunOptions o = Options();
  o.RunAsUser = user.User;
  for (const Case& c : cases) {
    const RProgramRun r = RunProgramWith(user.Program, c.args, o);
    EXPECT_EQ(r.ExitCode, 2) << c.line << "\n" << r.Out << r.Err;
    EXPECT_EQ(LastLine(r.Out), c.line);
    EXPECT_FALSE(Has(r.Out, "Loading input samples")) << r.Out;
  }
  EXPECT_TRUE(fs::is_empty(readOnly));
  EXPECT_FALSE(fs::exists(root / "out" / "AssemblyLog.txt"));
  fs::permissions(unreadable, fs::perms::owner_all);
  if (user.User >= 0) fs::remove_all(root.parent_path());
}

// A write that fails after the assembly still prints the whole log, then the failure with
// the system's reason, and the run ends with exit code 1 (no result), never 3. A folder in
// the way fails for root too, and so does a limit on the size of files (as a full disk
// would fail the write).
TEST(ConsoleFailures, AWriteFailingLateKeepsTheLog) {
  struct Case {
    const char* inTheWay;  // nullptr: no file may grow beyond 0 bytes
    std::string failure, reason;
  };
  int k = 0;
  for (const Case& c : {Case{"AssemblyLog.txt", "Error: Cannot write the assembly log! ", std::strerror(EISDIR)},
                        Case{"Contig.FASTA", "    Cannot save the contig: ", std::strerror(EISDIR)},
                        Case{nullptr, "    Cannot save the contig: ", std::strerror(EFBIG)}}) {
    const fs::path in = TwoReads("fail_late_" + std::to_string(++k));
    const fs::path out = in.parent_path() / "out";
    const std::vector<std::string> args = {"--InputFolder=" + in.string(), "--OutputFolder=" + out.string()};
    RProgramRun r;
    if (c.inTheWay) {
      fs::create_directories(out / c.inTheWay);
      r = RunProgramWith(TOLVO_CONSOLE, args, Options());
    } else {
      std::vector<std::string> shell = {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", TOLVO_CONSOLE};
      shell.insert(shell.end(), args.begin(), args.end());
      r = RunProgramWith("/bin/sh", shell, Options());
    }
    const std::string what = c.inTheWay ? c.inTheWay : "a size limit";
    EXPECT_EQ(r.ExitCode, 1) << what << "\n" << r.Out << r.Err;
    const std::size_t done = r.Out.find("SEQUENCE ASSEMBLY DONE");
    EXPECT_NE(done, std::string::npos) << what << ": the log was not printed\n" << r.Out;
    const std::size_t failed = r.Out.find(c.failure);
    ASSERT_NE(failed, std::string::npos) << r.Out;
    const std::string file = (out / (c.inTheWay ? c.inTheWay : "Contig.FASTA")).string();
    EXPECT_NE(r.Out.find("\"" + file + "\": " + c.reason, failed), std::string::npos) << what << "\n" << r.Out;
    EXPECT_FALSE(Has(r.Out, "filesystem error")) << r.Out;
  }
}

// Standard output read by something like `head`, which goes away after the first bytes: the
// assembly still runs to its end and writes its files, and the terminal the program was
// started from gets its echo back.
TEST(ConsoleFailures, ClosedStandardOutputDoesNotStopTheRun) {
  const fs::path in = TwoReads("fail_sigpipe");
  const fs::path out = in.parent_path() / "out";
  RRunOptions o = Options();
  o.CloseOutputEarly = true;
  o.WithTerminal = PseudoTerminalsAvailable();
  const RProgramRun r = RunProgramWith(TOLVO_CONSOLE, {"--InputFolder=" + in.string(),
                                                       "--OutputFolder=" + out.string()}, o);
  EXPECT_EQ(r.Signal, 0) << "ended by signal " << r.Signal;
  EXPECT_EQ(r.ExitCode, 0) << r.Err;
  EXPECT_EQ(FastaBases(out / "Contig.FASTA"), kContig);
  EXPECT_TRUE(Has(testdata::ReadAll((out / "AssemblyLog.txt").string()), "SEQUENCE ASSEMBLY DONE"));
  if (o.WithTerminal) {
    EXPECT_TRUE(r.TerminalEchoes) << "the terminal was left without echo";
  }
}

// Named files that are no regular files (a FIFO would block the first open for ever) and a
// damaged vector database are the user's input errors: one line, exit code 2, at once.
// Should a run hang, SIGTERM must end it within a second.
TEST(ConsoleFailures, NamedFilesThatCannotBeReadEndWithOneLine) {
  const fs::path in = TwoReads("fail_named");
  const fs::path root = in.parent_path();
  const fs::path fifo = root / "ref.fasta";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path damaged = root / "vectors.pDB";
  WriteFile(damaged, std::string(513 + 100, 'A'));
  struct Case {
    std::string option;
    std::string line;
  };
  const std::string db = "Vector database \"" + damaged.string() + "\" is damaged";
  for (const Case& c : {Case{"--Reference=" + fifo.string(), "Error: Invalid reference file! Not a regular file: " +
                                                                 fifo.string()},
                        Case{"--VectorDB=" + fifo.string(),
                             "Error: Primer database file is not a regular file! " + fifo.string()},
                        Case{"--VectorDB=" + damaged.string(), "Error: " + db}}) {
    RRunOptions o = Options();
    o.TerminateAfterMs = 5000;  // far beyond the moment a refusal takes, even on a loaded machine
    o.KillAfterMs = 8000;
    const RProgramRun r = RunProgramWith(TOLVO_CONSOLE, {"--InputFolder=" + in.string(), c.option}, o);
    EXPECT_FALSE(r.Killed) << c.option << ": still running after SIGTERM";
    if (r.Terminated) {
      EXPECT_LT(r.SecondsAfterTerm, 1.0) << c.option;
    }
    EXPECT_EQ(r.ExitCode, 2) << c.option << "\n" << r.Out;
    EXPECT_EQ(LastLine(r.Out).substr(0, c.line.size()), c.line) << c.option;
    EXPECT_FALSE(Has(r.Out, "filesystem error")) << r.Out;
    EXPECT_FALSE(fs::exists(in / "AssemblyLog.txt")) << c.option;
  }
}

// The input folder holds what is no read: a FIFO, a broken link, a link loop, a folder named
// like a trace (and one that is not, passed over without a word), the contig of an
// earlier run that wrote elsewhere, the reference itself, and a broken trace. Each is named
// in the log, only the two reads make the contig, and the counts agree with the invalid
// file. The output folder holds more pieces of an earlier run than this run writes: they go,
// while files that only look alike stay.
TEST(ConsoleFailures, InputsThatAreNoReadsAreSkippedAndNamed) {
  const fs::path in = TwoReads("fail_inputs");
  const fs::path out = in.parent_path() / "out";
  ASSERT_EQ(::mkfifo((in / "pipe.fasta").c_str(), 0600), 0);
  fs::create_symlink(in / "gone.fasta", in / "broken.fasta");
  fs::create_symlink(in / "loop2.fasta", in / "loop1.fasta");
  fs::create_symlink(in / "loop1.fasta", in / "loop2.fasta");
  fs::create_directories(in / "more.ab1");
  fs::create_directories(in / "sub");
  WriteFile(in / "Contig.FASTA", ">Contig\nTTTTTTTTTTGGATCCGATCGATCGTACGATCGATTGCAGGCATGCATGCAAGCTTGGCACTGGCCGTCG\n");
  WriteFile(in / "ref.fasta", ">ref\n" + kContig + "\n");
  WriteFile(in / "broken.scf", std::string(".scf\0\0\0\x05 not a trace", 20));
  fs::create_directories(out);
  for (const char* name : {"Contig-2.FASTA", "Contig-3.FASTA", "Contig-02.FASTA", "Contig-2.FASTA.bak"})
    WriteFile(out / name, ">old\nACGT\n");

  const RProgramRun r = RunProgramWith(TOLVO_CONSOLE, {"--InputFolder=" + in.string(), "--OutputFolder=" +
                                                       out.string(), "--Reference=" + (in / "ref.fasta").string()},
                                       Options());
  ASSERT_EQ(r.ExitCode, 0) << r.Out << r.Err;
  const std::string log = testdata::ReadAll((out / "AssemblyLog.txt").string());
  for (const std::string& line : {"    Input file skipped (FIFO): " + (in / "pipe.fasta").string(),
                                  "    Input file skipped (folder): " + (in / "more.ab1").string(),
                                  "    Input file skipped (broken link): " + (in / "broken.fasta").string(),
                                  "    Input file skipped (link loop): " + (in / "loop1.fasta").string(),
                                  "    Input file skipped (link loop): " + (in / "loop2.fasta").string(),
                                  "    Output of an earlier run, not loaded: " + (in / "Contig.FASTA").string(),
                                  "    The reference file, not loaded as a read: " + (in / "ref.fasta").string(),
                                  std::string(" Only 2 of 3 samples assembled."),
                                  "    Removed a contig piece of an earlier run: " + (out / "Contig-2.FASTA").string(),
                                  "    Removed a contig piece of an earlier run: " + (out / "Contig-3.FASTA").string()})
    EXPECT_TRUE(Has(log, line + "\r\n")) << line << "\n" << log;
  EXPECT_FALSE(Has(log, "All samples assembled.")) << log;
  EXPECT_FALSE(Has(log, (in / "sub").string())) << log;
  EXPECT_TRUE(Has(log, "  1 invalid sample(s) detected.")) << log;
  EXPECT_EQ(FastaBases(out / "Contig.FASTA"), kContig);
  EXPECT_FALSE(fs::exists(out / "Contig-2.FASTA"));
  EXPECT_FALSE(fs::exists(out / "Contig-3.FASTA"));
  EXPECT_TRUE(fs::exists(out / "Contig-02.FASTA"));
  EXPECT_TRUE(fs::exists(out / "Contig-2.FASTA.bak"));
}
