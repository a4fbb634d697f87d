// One run of the console assembler: options, checks, the job, the contig and the log.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "assembler/console_files.h"
#include "console/exit_codes.h"
#include "kestro/string_list.h"

class TAbortWatch;
class TAsmJob;
class TVectorDetector;
class TCommandLineReader;

struct RConsoleOptions {
  std::string InputFolder, Reference, OutputFolder, FileType, VectorDB;
  bool WriteLog = true, KeepVector = false, TrimEnds = true;
  int GoodBasesNo = 60, WindLength = 16, GoodQVTresh = 20, WordSize = 18, IdentProc = 65, MinOverlap = 20;
};

class TConsoleRun {
public:
  TConsoleRun();
  ~TConsoleRun();

  // The whole run; every way out, an exception included, ends here with its exit code.
  int Execute();

private:
  int Run();
  bool ReadOptions(TCommandLineReader& reader);
  int CheckFolders();
  void ApplyJobSettings();
  int LoadAndAssemble();
  int AssembleWatched(std::atomic<bool>& aborted);
  // Writes "AssemblyLog.txt" when asked and prints the log; false when the file could not
  // be written (the log is printed all the same, then the reason).
  bool WriteAndPrintLog();
  void ReportException(const std::string& message);

  RConsoleOptions O;
  std::string FOutput;  // the output folder with its trailing delimiter
  std::unique_ptr<TAbortWatch> FWatch;
  std::unique_ptr<TTSL> FInputs;
  std::vector<RSkippedEntry> FSkipped;  // entries of the input folder that are no files to read
  std::unique_ptr<TVectorDetector> FDetector;
  std::unique_ptr<TAsmJob> FJob;
  bool FLogStarted = false;  // the job's log holds the run's lines: print it whatever happens
  bool FLogDone = false;
};

// The banner's lines after the first: who makes the program and where to read more.
inline constexpr const char* kMakerLine = "SangerSuite contributors";
inline constexpr const char* kWebLine = "Documentation: README.md beside the program's sources";
