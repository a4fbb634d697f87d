// The assembly job with its project file: settings, edit history, side lists, log and
// every line as a whole sample. Two name checks and two column helpers of the driver.
#pragma once
#include <string>

#include "assembler/asm_job_abst.h"

struct RProjectFile;

class TAsmJobPersist : public TAsmJobAbst {
public:
  TAsmJobPersist();
  void Reset() override;

  int FSavedVyrs = 0;           // samples stored in the project file last read
  bool AutoSaveProj = false;    // StartAssembly saves the project
  bool AutoSaveContig = false;  // StartAssembly saves the contig

  // Written through a temporary file, so a failed write leaves an older project whole.
  // False when the file cannot be written (the reason is shown); a write error of the
  // system raises EFileError.
  bool SaveToFile(const std::string& FileName);
  bool Save() { return SaveToFile(ProjName); }
  // Reads a project into the reset job. A file that is not a project, or that is damaged
  // anywhere (a count or length beyond its bytes, a sample that does not read), is
  // refused with an error line in the log and leaves the job empty.
  bool LoadFromFile(const std::string& FileName);
  // The same from the file's bytes already read; name is the file name for the messages.
  bool LoadFromData(const std::string& name, const std::string& bytes);

  bool CheckDuplicateSample(const std::string& SampleName) const;
  bool CheckSampleIsContig(const std::string& SampleName) const;
  // Shifts lines 0 .. ContigLine - 1 so that the smallest offset among them becomes 0.
  void NormalizeOffsets();
  // Removes the contig's bases in the empty columns at the end; true when any went.
  bool RemoveEmptyContigTail();

private:
  RProjectFile ToProjectFile();
  void TakeSettings(const RProjectFile& p);
  bool TakeSamples(const RProjectFile& p, const std::string& name);
};
