/*
 * Drives one console run from the banner to the exit code. Execute installs the abort watch and
 * calls Run, which reads the options, checks the folders, gathers the input files, sets up the job
 * and passes control to LoadAndAssemble. Expected failures print a line and return an exit code;
 * other exceptions travel up to Execute, which first puts out what the job has logged. FLogStarted
 * says whether there is a log worth printing, and FLogDone keeps it from being printed twice.
 * CheckFolders must come before ApplyJobSettings, because it settles FOutput, from which the
 * project name is built.
 */
#include "console/console_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

#include "assembler/asm_job.h"
#include "assembler/command_line_reader.h"
#include "assembler/console_options.h"
#include "console/console_output.h"
#include "assembler/console_terminal.h"
#include "console/input_files.h"
#include "kestro/app_name.h"
#include "kestro/folder_utils.h"
#include "kestro/path_utils.h"
#include "kestro/text_files.h"
#include "kestro/version_info.h"
#include "sanger/vector_detector.h"

namespace {

constexpr const char* kAppName = "DNA TOLVO Sequence Assembler Console";

// Why the folder cannot be listed; empty when it can.
std::string FolderReadError(const std::string& folder) {
  // Opening the folder for reading asks the system itself, so a folder that exists but may not be
  // read is caught here together with the system's reason.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

void PrintBanner() {
  SetConsoleTextAttr(9);
  PrintLine();
  PrintLine("  " + AppName + " " + ExeVersionTag());
  PrintLine(std::string("  ") + kMakerLine);
  PrintLine(std::string("  ") + kWebLine);
  SetConsoleTextAttr(10);
  PrintLine();
}

}  // namespace

// Constructor and destructor are defined here because the unique_ptr members need the complete
// classes, which the header only declares.
TConsoleRun::TConsoleRun() = default;

TConsoleRun::~TConsoleRun() {
  FInputs.reset();
  // The job holds a plain pointer to the detector, so it is unhooked before the detector is
  // destroyed. The order is explicit because detector and job go here in the opposite order to the
  // one the member list would give.
  if (FJob) FJob->VectorDetector = nullptr;
  FDetector.reset();
  FJob.reset();
}

bool TConsoleRun::ReadOptions(TCommandLineReader& reader) {
  DeclareConsoleOptions(reader);
  // A parse error is printed with the list of options, and ends the run as a usage error.
  reader.automaticalShowError = false;
  reader.onShowError = [](const std::string& text) { PrintLine(text); };
  // The reads stop at the first parse exception, so O may be only partly filled when this returns
  // false; Run then leaves at once and does not use it.
  try {
    O.InputFolder = reader.readString("InputFolder");
    O.Reference = reader.readString("Reference");
    O.OutputFolder = reader.readString("OutputFolder");
    O.FileType = reader.readString("FileType");
    O.WriteLog = reader.readFlag("WriteLog");
    O.KeepVector = reader.readFlag("KeepVector");
    O.VectorDB = reader.readString("VectorDB");
    O.TrimEnds = reader.readFlag("TrimEnds");
    O.GoodBasesNo = reader.readInt("GoodBasesNo");
    O.WindLength = reader.readInt("WindLength");
    O.GoodQVTresh = reader.readInt("GoodQVTresh");
    O.WordSize = reader.readInt("WordSize");
    O.IdentProc = reader.readInt("IdentProc");
    O.MinOverlap = reader.readInt("MinOverlap");
  } catch (const ECommandLineParseException&) {
    return false;
  }
  return true;
}

// Returns ecContig, which is 0, to mean that all checks passed; Run goes on only with that value.
// On the way it also sets FOutput, which the job settings and the log file rely on.
int TConsoleRun::CheckFolders() {
  if (!FolderIsPresent(O.InputFolder)) {
    PrintLine("Error: Input folder does not exist: " + O.InputFolder);
    return ecUsage;
  }
  if (const std::string why = FolderReadError(O.InputFolder); !why.empty()) {
    PrintLine("Error: Cannot read input folder: " + O.InputFolder + " (" + why + ")");
    return ecUsage;
  }
  // Without an output folder the results go beside the input. The trailing delimiter lets file
  // names be appended directly: "/data/run" leads to "/data/run/Contig.TolvoProj".
  FOutput = WithTrailingDelimiter(O.OutputFolder.empty() ? O.InputFolder : O.OutputFolder);
  if (EnsureFolder(FOutput) < 0) {
    PrintLine("Error: Cannot create output folder! Please make sure you provided a full path. " + FOutput);
    return ecUsage;
  }
  // Found now rather than after the whole assembly.
  if (!CanWriteToPath(FOutput)) {
    PrintLine("Error: Cannot write to the output folder! " + FOutput);
    return ecUsage;
  }
  if (!O.Reference.empty() && !FileExists(O.Reference)) {
    PrintLine("Error: Invalid reference file! " + O.Reference);
    return ecUsage;
  }
  if (!O.Reference.empty() && !IsRegularFile(O.Reference)) {
    PrintLine("Error: Invalid reference file! Not a regular file: " + O.Reference);
    return ecUsage;
  }
  return ecContig;
}

void TConsoleRun::ApplyJobSettings() {
  TAsmJob& job = *FJob;
  job.ProjName = FOutput + "Contig.TolvoProj";
  job.ContigPrefix = "";
  job.ContigExt = ".FASTA";
  // The job is told to save the contig itself; AssembleWatched later asks ContigSaved whether that
  // happened.
  job.AutoSaveContig = true;
  job.AutoSaveProj = false;
  job.DirectionChrPos = 0;
  job.BatchType = baManual;
  job.InvalidFileOp = opNothing;
  if (O.TrimEnds) {
    job.EngTrim = REngTrim{O.GoodBasesNo, O.WindLength, O.GoodQVTresh};
  } else {
    job.EngTrim.GoodQVTresh = 1;  // the window keeps the job's defaults
  }
  // Filled by position, so the order must match the fields of REngAsm; the default options give
  // 18, 65 and 20.
  job.EngAsm = REngAsm{O.WordSize, O.IdentProc, O.MinOverlap};
  job.SetQVTreshold(25);
  job.RecomputeQVs = false;
  job.RecallNPeaks = false;
  job.FixHomopolymers = true;
  job.Log.SetVerbosity(lvVerbose);
}

int TConsoleRun::LoadAndAssemble() {
  TAsmJob& job = *FJob;
  job.ShowJobStartHeader();
  job.Log.AddMsg(" ");
  // From here on an exception makes Execute print the log. The database checks below clear the
  // flag again before they return, so that only their own line appears.
  FLogStarted = true;
  if (!O.VectorDB.empty()) {
    // A validation failure prints its one line and no log.
    if (!FileExists(O.VectorDB)) {
      PrintLine("Error: Primer database file not found! " + O.VectorDB);
      FLogStarted = false;
      return ecUsage;
    }
    if (!IsRegularFile(O.VectorDB)) {
      PrintLine("Error: Primer database file is not a regular file! " + O.VectorDB);
      FLogStarted = false;
      return ecUsage;
    }
    FDetector = std::make_unique<TVectorDetector>();
    FDetector->Keep = O.KeepVector;
    try {
      FDetector->LoadFromFile(O.VectorDB);
    } catch (const EVectorDB& e) {
      PrintLine(std::string("Error: ") + e.what());
      FLogStarted = false;
      return ecUsage;
    }
    // The job keeps this plain pointer beyond this method, which is why the detector is a member
    // and not a local.
    job.VectorDetector = FDetector.get();
  }
  // Escape at the terminal, SIGINT or SIGTERM stop the job; one thread watches for them.
  std::atomic<bool> aborted{false};
  job.AbortFlag = &aborted;
  // The thread looks every 20 ms and ends by itself once the flag is set. It is declared after the
  // flag, so when an exception leaves this method the jthread is destroyed first, which stops and
  // joins it while the flag still exists.
  std::jthread poller([&](std::stop_token stop) {
    while (!stop.stop_requested() && !aborted) {
      if (FWatch->Aborted()) aborted = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const int code = AssembleWatched(aborted);
  poller.request_stop();
  poller.join();
  job.AbortFlag = nullptr;
  return code;
}

int TConsoleRun::AssembleWatched(std::atomic<bool>& aborted) {
  TAsmJob& job = *FJob;
  if (!O.Reference.empty()) job.LoadReference(O.Reference);
  for (const RSkippedEntry& e : FSkipped) job.Log.AddWarn("    Input file skipped (" + e.Reason + "): " + e.Path);
  job.LoadSamples(FInputs->Lines());
  if (!job.SmplInvalid.Empty())
    job.Log.AddWarn("Warning: " + std::to_string(job.SmplInvalid.Count()) +
                    " invalid sample(s) detected. Please check the log for details.");
  // The earlier check counted files; this one counts what the job holds after loading, so a run
  // that started with enough files can still end here.
  if (job.Count() < 2) {
    job.Log.AddInfo("Current job has been abandoned. Not enough samples were left after quality check.");
    return ecNoContig;
  }
  // An interrupt that came while loading is not left to the watching thread's next turn.
  if (AbortRequested()) aborted = true;
  // Lets the tests stand in for an internal failure once the samples are in.
  if (std::getenv("TOLVO_TEST_FAIL_AFTER_LOADING"))
    throw std::logic_error("Internal error: TOLVO_TEST_FAIL_AFTER_LOADING is set.");
  // A finished assembly alone does not give exit code 0: the contig must have been saved too.
  if (job.StartAssembly(false)) return job.ContigSaved() ? ecContig : ecNoContig;
  // An abort or a failed placement has logged its own cause.
  if (job.LastFailure == TAsmFailure::Aborted) return ecAborted;
  // A failed placement shares exit code 3 with a user's abort.
  if (job.LastFailure == TAsmFailure::PlacementFailed) return ecAborted;
  job.Log.AddInfo(
      "No contig can be made with the current assembly parameters. You may want to relax the Assembler/Trimming "
      "settings and retry.");
  return ecNoContig;
}

bool TConsoleRun::WriteAndPrintLog() {
  if (FLogDone || !FJob) return true;
  // Set before any work is done, so if something below throws and Execute calls this again, the
  // second call returns at once.
  FLogDone = true;
  std::string failure;
  if (O.WriteLog) {
    try {
      SaveTextUtf8(FOutput + "AssemblyLog.txt", "  " + AppName + "\r\n\r\n\r\n" + FJob->Log.Text(), true, false);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  // Printed whatever became of the file: it may be the only copy the user gets.
  PrintLine(FJob->Log.Text());
  if (failure.empty()) return true;
  ReportException("Error: Cannot write the assembly log! " + failure);
  return false;
}

int TConsoleRun::Run() {
  AppName = kAppName;
  PrintBanner();
  {
    TCommandLineReader reader;
    if (!ReadOptions(reader)) return ecUsage;
    // A run without an input folder counts as a request for help, so it ends with exit code 0 and
    // before the ranges are checked.
    if (O.InputFolder.empty()) {
      PrintLine("HELP:");
      PrintLine(reader.AvailableOptions());
      return ecContig;
    }
    const std::string range = CheckConsoleOptionRanges(reader);
    if (!range.empty()) {
      PrintLine(range);
      return ecUsage;
    }
  }
  if (const int failed = CheckFolders(); failed != ecContig) return failed;
  PrintLine();
  FJob = std::make_unique<TAsmJob>();
  FInputs = std::make_unique<TTSL>();
  if (std::string why; !ListInputFiles(O.InputFolder, O.FileType, *FInputs, FSkipped, why)) {
    PrintLine("Error: Cannot read input folder: " + O.InputFolder + " (" + why + ")");
    return ecUsage;
  }
  RemoveInvalidInputFiles(*FInputs);
  // Counted only after the unusable files are gone, so that they cannot make up the number.
  if (!EnoughSamplesToAssemble(*FInputs)) {
    PrintLine("Warning: Cannot start assembly!\nYou need at least two samples to create a contig.");
    return ecNoContig;
  }
  ApplyJobSettings();
  const int code = LoadAndAssemble();
  // A log that cannot be written ends the run as one without its results.
  if (FLogStarted && !WriteAndPrintLog()) return code == ecContig ? ecNoContig : code;
  return code;
}

// Prints in colour attribute 12 and goes back to 10, the one PrintBanner leaves set for ordinary
// lines.
void TConsoleRun::ReportException(const std::string& message) {
  SetConsoleTextAttr(12);
  PrintLine(message);
  SetConsoleTextAttr(10);
}

int TConsoleRun::Execute() {
  try {
    // Installed first, so that an interrupt at any point reaches the job as an abort.
    FWatch = std::make_unique<TAbortWatch>();
    return Run();
  } catch (const std::exception& e) {
    // What the job logged before the failure is kept: written and printed first.
    try {
      // The result is ignored because the run ends as aborted either way. The inner catch keeps a
      // second failure from hiding the first one, which is reported below.
      if (FLogStarted) WriteAndPrintLog();
    } catch (const std::exception&) {
    }
    ReportException(e.what());
    return ecAborted;
  }
}
