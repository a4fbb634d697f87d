// What TolvoConsole prints, byte for byte, and the exit code of each way out: the help,
// every validation failure, parse errors and the list of dropped input files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "log_stamps.h"
#include "run_program.h"
#include "test_data.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner = std::string("\n  DNA TOLVO Sequence Assembler Console  v") + PROJECT_VERSION_TEXT +
                            "\n  SangerSuite contributors\n"
                            "  Documentation: README.md beside the program's sources\n\n";

const std::string kHelp =
    "--inputfolder=<string>  \tAssemble samples in this folder.\n"
    "--outputfolder=<string> \tThe folder where the output file will be written. (Default=InputFolder)\n"
    "--reference=<file>      \tThe reference sample. Recommendation: it should be located in a folder different "
    "than the input folder.\n"
    "--filetype=<string>     \tAssemble only the specified types of samples. Example: '*.scf'. Supported types: "
    "SCF, ABI, FASTA, SEQ, TXT, GBK. (Default= '*.*')\n"
    "--writelog              \tAssembly log. The log will be written in the output folder. (Default= TRUE) "
    "(default: true)\n"
    "--vectordb=<file>       \tLocation of the primer/vector database (.pDB) file. This file can be generated with "
    "DNA Tolvo Assembler GUI.\n"
    "--keepvector            \tKeep/remove the vector from contig. (Default=FALSE)\n"
    "--trimends              \tAutomatically trim low quality ends (has effect only for SCF/ABI samples) (default: "
    "true)\n"
    "--goodbasesno=<int>     \t  Optional parameter for trimming low quality ends. (default: 60)\n"
    "--windlength=<int>      \t  Optional parameter for trimming low quality ends. (default: 16)\n"
    "--goodqvtresh=<int>     \t  Optional parameter for trimming low quality ends. (default: 20)\n"
    "--wordsize=<int>        \t  Optional parameter for contig assembler. (default: 18)\n"
    "--identproc=<int>       \t  Optional parameter for contig assembler. (default: 65)\n"
    "--minoverlap=<int>      \t  Optional parameter for contig assembler. More details on our web site. (default: "
    "20)\n";

RProgramRun Console(const std::vector<std::string>& args) { return RunProgram(TOLVO_CONSOLE, args); }

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A folder with two small overlapping reads as FASTA.
fs::path TwoReads(const std::string& name) {
  const fs::path dir = testdata::ScratchDir(name);
  WriteFile(dir / "a.fasta", ">a\nACGTTGCAAGGCTTAACCGGTTAACGTAGCTAGCTAGGATCCGATCGATCGTACGATCGA\n");
  WriteFile(dir / "b.fasta", ">b\nGGATCCGATCGATCGTACGATCGATTGCAGGCATGCATGCAAGCTTGGCACTGGCCGTCG\n");
  return dir;
}

}  // namespace

TEST(ConsoleGolden, NoArgumentsPrintsBannerAndHelp) {
  const RProgramRun r = Console({});
  EXPECT_EQ(r.Out, kBanner + "HELP:\n" + kHelp + "\n");
  EXPECT_EQ(r.ExitCode, 0);
}

TEST(ConsoleGolden, ParseErrorsPrintTheReasonAndTheOptions) {
  const std::string list = "\n\n\nThe following command line options are valid: \n\n" + kHelp + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string first;
  };
  for (const Case& c : {Case{{"--WordSize=abc"}, "Invalid value: abc for option wordsize"},
                        Case{{"--Colour=red"}, "Error Unknown option: Colour (when reading argument: Colour=red)"},
                        Case{{"--TrimEnds", "--TrimEnds"},
                             "Error Duplicated option: TrimEnds (when reading argument: TrimEnds)"},
                        Case{{"--InputFolder"}, "Error No value for option InputFolder given (when reading argument: "
                                                "InputFolder)"}}) {
    const RProgramRun r = Console(c.args);
    EXPECT_EQ(r.Out, kBanner + c.first + list) << c.args[0];
    EXPECT_EQ(r.ExitCode, 2) << c.args[0];
  }
}

TEST(ConsoleGolden, ValidationFailuresPrintOneLineAndWriteNothing) {
  const fs::path reads = TwoReads("console_validation");
  const fs::path blocker = testdata::ScratchDir("console_validation_blocker") / "not_a_folder";
  WriteFile(blocker, "x");
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const std::string in = "--InputFolder=" + reads.string();
  for (const Case& c : {
           Case{{"--InputFolder=/no/such/folder"}, "Error: Input folder does not exist: /no/such/folder\n"},
           Case{{in, "--WordSize=0"}, "Error: --wordsize must be at least 1! Given: 0\n"},
           Case{{in, "--OutputFolder=" + (blocker / "out").string()},
                "Error: Cannot create output folder! Please make sure you provided a full path. " +
                    (blocker / "out").string() + "/\n"},
           Case{{in, "--Reference=/no/such/ref.fasta"}, "Error: Invalid reference file! /no/such/ref.fasta\n"},
           Case{{in, "--VectorDB=/no/such/db.pDB"}, "\nError: Primer database file not found! /no/such/db.pDB\n"},
       }) {
    const RProgramRun r = Console(c.args);
    EXPECT_EQ(r.Out, kBanner + c.expected) << c.args.back();
    EXPECT_EQ(r.ExitCode, 2) << c.args.back();
  }
  EXPECT_FALSE(fs::exists(reads / "AssemblyLog.txt"));
  EXPECT_FALSE(fs::exists(reads / "Contig.FASTA"));
}

// Project files, unsupported types and an earlier run's log are dropped from the input;
// one single-record file is too few to assemble.
TEST(ConsoleGolden, DroppedInputsAndTooFewSamples) {
  const fs::path dir = testdata::ScratchDir("console_too_few");
  WriteFile(dir / "only.fasta", ">only\nACGTACGTACGTACGTACGTAAACCCGGGTTT\n");
  WriteFile(dir / "old.TolvoProj", "x");
  WriteFile(dir / "notes.xyz", "x");
  WriteFile(dir / "AssemblyLog.txt", "an earlier run");
  const RProgramRun r = Console({"--InputFolder=" + dir.string()});
  EXPECT_EQ(r.Out, kBanner + "\n" +
                       "\"old.TolvoProj\" is a project file. Ignored.\n"
                       "Unsuported file type. Automatically removed from current project - notes.xyz\n"
                       "Warning: Cannot start assembly!\nYou need at least two samples to create a contig.\n");
  EXPECT_EQ(r.ExitCode, 1);
}

// An interrupt during the run aborts the job: the log says so, no contig is written, and
// the exit code tells a script the run was stopped. The interrupt comes as soon as the
// banner is out; 200 simulated traces keep the job busy long after that.
TEST(ConsoleGolden, InterruptAbortsTheJobWithExitCode3) {
  const fs::path dir = testdata::ScratchDir("console_interrupt");
  const RProgramRun sim = RunProgram(READ_SIMULATOR, {"--reference", testdata::RealFile(testdata::kBioDoc +
                                                      "/GenBank/NC_005816.fna.gz"), "--out", dir.string(),
                                                      "--reads", "200", "--seed", "9"});
  ASSERT_EQ(sim.ExitCode, 0) << sim.Err;
  const fs::path out = dir / "out";
  const RProgramRun r = RunProgram(TOLVO_CONSOLE, {"--InputFolder=" + (dir / "scf").string(),
                                                   "--OutputFolder=" + out.string()}, {}, "Sequence Assembler Console");
  EXPECT_EQ(r.ExitCode, 3) << r.Err;
  EXPECT_NE(r.Out.find("Task aborted"), std::string::npos);
  EXPECT_FALSE(fs::exists(out / "Contig.FASTA"));
  EXPECT_TRUE(fs::exists(out / "AssemblyLog.txt"));
}

// An internal error once the reads are in: the log collected so far is written and printed
// before the error, and the exit code is 3.
TEST(ConsoleGolden, InternalErrorKeepsTheLogCollectedSoFar) {
  const fs::path dir = TwoReads("console_internal_error");
  const RProgramRun r =
      RunProgram(TOLVO_CONSOLE, {"--InputFolder=" + dir.string()}, {"TOLVO_TEST_FAIL_AFTER_LOADING=1"});
  EXPECT_EQ(r.ExitCode, 3);
  const std::string log = testdata::ReadAll((dir / "AssemblyLog.txt").string());
  EXPECT_NE(log.find((dir / "b.fasta").string()), std::string::npos) << log;
  const std::size_t loaded = r.Out.find((dir / "b.fasta").string());
  const std::size_t error = r.Out.find("Internal error: TOLVO_TEST_FAIL_AFTER_LOADING is set.");
  EXPECT_NE(loaded, std::string::npos) << r.Out;
  EXPECT_NE(error, std::string::npos) << r.Out;
  EXPECT_LT(loaded, error);
  EXPECT_FALSE(fs::exists(dir / "Contig.FASTA"));
}

// Two overlapping FASTA reads: the contig, and "AssemblyLog.txt" byte for byte (CR LF
// lines, the program's name and three line breaks first) with the folder and the run's
// times blanked; standard output ends with the same log, one line per line.
TEST(ConsoleGolden, AssemblyLogOfTwoReads) {
  const fs::path dir = TwoReads("console_two_reads");
  const RProgramRun r = Console({"--InputFolder=" + dir.string()});
  ASSERT_EQ(r.ExitCode, 0) << r.Out;
  EXPECT_EQ(testdata::ReadAll((dir / "Contig.FASTA").string()),
            "> Contig\r\nACGTTGCAAGGCTTAACCGGTTAACGTAGCTAGCTAGGATCCGATCGATCGTACGATCGATTGCAGGCAT\r\n"
            "GCATGCAAGCTTGGCACTGGCCGTCG");
  std::string log = testdata::ReadAll((dir / "AssemblyLog.txt").string());
  const std::string raw = log;
  for (std::size_t at; (at = log.find(dir.string() + "/")) != std::string::npos;)
    log.replace(at, dir.string().size() + 1, "<folder>/");
  log = testlog::WithoutTimes(log);
  EXPECT_EQ(log, testdata::ReadAll(std::string(TEST_SOURCE_DIR) + "/console/golden/two_reads_assembly_log.txt"));

  std::string printed = raw.substr(raw.find("\r\n\r\n\r\n") + 6);
  for (std::size_t at; (at = printed.find("\r\n")) != std::string::npos;) printed.replace(at, 2, "\n");
  printed += "\n";
  EXPECT_EQ(r.Out, kBanner + "\n" + printed);
}
