// The one entry point that turns any supported sequence or trace file (ABIF, SCF, the
// FASTA family with SEQ and TXT, GenBank) into plain records or sample objects. One
// importer can collect the contents of several files.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestro/ram_log.h"
#include "sanger/dna_utils.h"
#include "sanger/eng_settings.h"
#include "sanger/importer_profile.h"
#include "sanger/vector_data.h"
#include "sanger/vyre_obj.h"

class TMultiFasta;

// Which imported items become sample objects.
enum TBuildType : std::uint8_t {
  btNone,        // everything becomes a record
  btOnlyChroma,  // chromatograms become samples, sequence files records
  btAll,         // everything becomes a sample
};

class TUniversalImporter {
public:
  // The viewer lends its log (which must outlive the importer). The console's importer
  // owns its log: pass nullptr.
  explicit TUniversalImporter(TRamLog* aLog, const RImporterProfile& profile = ProgramImporterProfile);
  ~TUniversalImporter();
  TUniversalImporter(const TUniversalImporter&) = delete;
  TUniversalImporter& operator=(const TUniversalImporter&) = delete;

  // Empties the file name and the records and frees every sample still listed (and, in
  // the console, the log).
  void Clear();
  // Result of an import: 1 loaded, 0 dropped by the record limit, -1 failed. Every
  // failure of the file is one line in the log; the records and samples of a failed
  // file are taken back. MaximImport below 1 is a caller error (viewer).
  std::int8_t ImportSamples(const std::string& sFileName, bool CleanSeq);
  std::int8_t AppendSamples(const std::string& FullFileName, bool CleanSeq);

  int Vyres() const { return static_cast<int>(FVyres.size()); }
  int Records() const { return static_cast<int>(FRecords.size()); }
  int Count() const { return Vyres() + Records(); }
  bool IsMulti() const { return Count() > 1; }
  // The next record slot to fill.
  int LastItem() const { return Records(); }

  // Samples, counted from 0. An entry stays in the list when its sample was freed or
  // taken; it then holds nullptr. With btNone any access is a caller error.
  TVyreObj* getVyr(int Index) const;
  // Hands the sample over to the caller, who then owns it beyond the importer's life.
  std::unique_ptr<TVyreObj> TakeVyr(int Index);
  // Every sample still listed, in import order; the list is left empty.
  std::vector<std::unique_ptr<TVyreObj>> TakeAllVyrs();
  void FreeVyr(int Index);
  void FreeAllVyrs();

  // Records, counted from 0 (with btAll a caller error).
  TFastaRec GetRecord(int Index) const;
  // A new sample of the profile's class built from the record; the caller owns it.
  std::unique_ptr<TVyreObj> GetRecordAsVyre(int Index) const;
  // The last record takes the place of the removed one: the order is not kept.
  void RemoveRecord(int Index);

  void RemoveVectors();
  std::string GetAsMultiFasta() const;
  // One record per record, then per sample; it logs to the importer's log, so use it
  // while the importer lives.
  std::unique_ptr<TMultiFasta> GetAsMultiFastaObj() const;
  std::string Properties() const;

  TRamLog& RamLog() const { return *FRamLog; }
  const std::string& FileName() const { return FFileName; }
  const RImporterProfile& Profile() const { return FProfile; }

  bool AddComments = true;     // comment lines in the FASTA text
  bool ExtraSeparator = true;  // an empty line after each entry of the FASTA text
  RVectorData Vectors;         // the detector is lent
  TBuildType BuildVyres = btAll;
  int WrapAfter = 2147483647;  // line length of the FASTA text; no wrap
  bool UseNameAsComment = false;
  int MaximImport = 400;  // most records taken from one sequence file
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  REngTrim TrimEng;

private:
  bool Console() const { return FProfile.Console(); }
  std::int8_t ImportFile(const std::string& path, bool CleanSeq);
  std::int8_t ImportPlain(const std::string& path, bool CleanSeq);
  std::int8_t ImportChroma(const std::string& path);
  std::int8_t ImportGenBank(const std::string& path);
  bool OverLimit(int records);
  std::unique_ptr<TVyreObj> NewSample() const;
  void KeepSampleLog(const TVyreObj& sample);
  void AddVyr(std::unique_ptr<TVyreObj> sample);
  void BeginRecords(int n);
  void AddRecord(const std::string& bases, const std::string& comment);
  void Rollback(size_t records, size_t vyres);
  void ReportFailure(const std::string& message, bool box);

  RImporterProfile FProfile;
  std::unique_ptr<TRamLog> FOwnLog;
  TRamLog* FRamLog;
  std::string FFileName;
  std::vector<TFastaRec> FRecords;
  std::vector<std::unique_ptr<TVyreObj>> FVyres;
};
