// The import and export level of the sample chain: fills a sample from a chromatogram
// reader, a plain sequence or a GenBank record, runs the post-import steps (peak
// reassignment, N recall, QVs, end trimming), writes a sample as SCF or FASTA, and gives
// text reports about it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kestro/file_kind.h"
#include "sanger/import_profile.h"
#include "sanger/vyre_abstract_snp.h"

class TScfObj;
class TAbiObj;
class TFastaObj;
class TGbkObj;
class TFileBatch;

// The fewest bases a sample may have; shorter ones are refused on import and never written.
inline constexpr int kMinSampleBases = 11;

class TVyreImport : public TVyreAbstractSnp {
public:
  explicit TVyreImport(TRamLog* aLog, const RImportProfile& profile = ProgramImportProfile);

  void Clear() override;

  const RImportProfile& Profile() const { return FProfile; }
  const std::string& Version() const { return FParentVer; }
  bool RecomputeQVs() const { return FUseIntQvAlgo; }
  void SetRecomputeQVs(bool v) { FUseIntQvAlgo = v; }
  bool RecallNPeaks() const { return FRecallNPeaks; }
  void SetRecallNPeaks(bool v) { FRecallNPeaks = v; }

  // Import. Every failure is logged as one error line and gives false; nothing propagates.
  bool ImportChromatogram(const std::string& FileName);
  bool AssignScf(const TScfObj& SCF);
  bool AssignAbi(const TAbiObj& ABI, bool EditedField);
  bool AssignSecv(const TFastaObj& SECV);
  bool AssignGBK(const TGbkObj& Gbk);
  void BuildFromScratch(const std::string& sBases, const std::string& sFullName, const std::string& sComments);
  // channels, when the assigner has them: the trace's channels A, C, G, T as separate
  // arrays of NoOfSamples heights (file sample k at trace position k + 1).
  bool PostImport(const std::uint16_t* const* channels = nullptr);

  // Export. Failures (checks, unwritable files) pass to the caller as exceptions; files
  // are written whole through a temporary file. A clean SCF export of a sample whose
  // clean range is shorter than kMinSampleBases writes nothing, logs a warning and gives
  // false (the name form gives an empty name).
  bool ExportToSCF(const std::string& aFileName, bool Clean);
  // The same into a batch (a folder's "Convert all"): the file is written beside
  // aFileName now and replaces it when the caller commits the batch.
  bool ExportToSCF(const std::string& aFileName, bool Clean, TFileBatch& batch);
  std::string ExportToSCF(bool Clean);
  void ExportAsFASTA(const std::string& FileName, bool Clean, int& BasesLeft);
  void ExportAsFASTA(bool Clean, int& BasesLeft);
  std::unique_ptr<TFastaObj> AsFasta(const std::string& aFileName, bool Clean);
  std::unique_ptr<TFastaObj> AsFasta(bool Clean);
  bool ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft);
  bool ExportAs(const std::string& aFileName, bool Clean, int& BasesLeft);
  bool ExportBack(bool Clean, int& BasesLeft);
  // The clean range (good quality, no vectors) as a sample of its own, reporting to this
  // sample's log. The viewer's needs QVs and keeps at least kMinSampleBases and a margin
  // of trace; the console's keeps exactly the clean range, from the peak of its first
  // base to the peak of its last, names the clone <name>_Trimmed.scf and trims it again.
  std::unique_ptr<TVyreImport> CloneAndTrim();
  // The console's plain-sequence copy: clean (GoodBasesNoVector) or all bases, gaps
  // removed, with the sample's comment, named fileName (or the sample's own name).
  std::unique_ptr<TFastaObj> MakeSecv(const std::string& fileName, bool Clean);
  std::unique_ptr<TFastaObj> MakeSecv(bool Clean);
  // Makes this sample a copy of the source: names, comment, log lines, QV flag, trimming
  // settings, cells and trace. Vector data, the SNP and QV computation state and the
  // import settings keep their cleared values.
  void Assign(const TVyreImport& Source);

  // Reports
  std::string PropertiesWithName();
  std::string Properties();
  std::string ShowEstimatedQuality() const;
  std::string ShowQVExist() const;
  std::string ShowBases() const;
  std::string ShowGoodBases() const;
  std::string ShowBasesAfterTrim() const;
  double TrustedBasesPercent() const;

  // Diagnostics
  void DebugToTxt(const std::string& Path);
  void FakeChroma(int PeakHeight, bool Randomiz);

  std::string CommentOrig;  // the source file's own comment block or tag text
  int OrigLength = 0;       // bases when imported
  void* ChromaDisplay = nullptr;

protected:
  std::string FParentVer;
  bool FUseIntQvAlgo = true;
  bool FRecallNPeaks = true;

private:
  bool ExportScf(const std::string& aFileName, bool Clean, TFileBatch* batch);
  bool ImportScfFile(const std::string& FileName);
  bool ImportAbiFile(const std::string& FileName);
  void LogNotAFile(const std::string& FileName, TPathKind kind);
  bool RefuseEmpty(std::int64_t bases, std::int64_t samples);
  // A sequence without trace (FASTA or GenBank record); failure is the message of a
  // record that cannot be taken over.
  bool AssignPlain(const TBasicSample& src, const std::string& bases, const char* failure);
  void LinkFilePeaks(std::vector<std::int64_t>& pos);
  // The trace's heights from the reader's channels, then the post-import steps.
  bool MergeAbiChannels(const TAbiObj& ABI);
  std::array<std::uint16_t*, 4> DecodeAbiFileChannels(const TAbiObj& ABI);
  void CleanRange(int& From, int& To) const;
  std::unique_ptr<TVyreImport> CloneAndTrimViewer();
  std::unique_ptr<TVyreImport> CloneAndTrimConsole();
  void FillTrimmedClone(TVyreImport& c, int From, int To, int S1, int Samples);

  RImportProfile FProfile;
};

// The file name with its extension (from the last "." of the name part) replaced by ext.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
