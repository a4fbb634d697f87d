#include "sanger/vyre_import.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "kestro/assertion.h"
#include "sanger/abif_reader.h"
#include "sanger/cell_trace_ops.h"
#include "sanger/fasta_obj.h"
#include "sanger/file_types.h"
#include "sanger/genbank_obj.h"
#include "sanger/invariant.h"
#include "sanger/peak_placement.h"
#include "sanger/scf_reader.h"

TVyreImport::TVyreImport(TRamLog* aLog, const RImportProfile& profile)
    : TVyreAbstractSnp(aLog),
      FUseIntQvAlgo(profile.RecomputeQVs),
      FRecallNPeaks(profile.RecallNPeaks),
      FProfile(profile) {}

void TVyreImport::Clear() {
  TVyreAbstractSnp::Clear();
  FParentVer.clear();
  CommentOrig.clear();
  OrigLength = 0;
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + ext;
}

// ---- reading files

namespace {

// A reader's lines reach the sample's log: directly in the viewer, through a log of
// the reader's own appended with an indent in the console.
class TReaderLog {
public:
  TReaderLog(TRamLog& sampleLog, bool console) : FSample(sampleLog), FConsole(console) {
    FOwn.SetVerbosity(sampleLog.Verbosity());
    FOwn.Indent = 2;
  }
  ~TReaderLog() {
    if (FConsole) FSample.Append_(FOwn);
  }
  TReaderLog(const TReaderLog&) = delete;
  TReaderLog& operator=(const TReaderLog&) = delete;
  TRamLog& Log() { return FConsole ? FOwn : FSample; }

private:
  TRamLog& FSample;
  TRamLog FOwn;
  bool FConsole;
};

}  // namespace

bool TVyreImport::ImportChromatogram(const std::string& FileName) {
  if (FProfile.Console()) RamLog().Clear();
  if (!IsChromatogramFile(FileName)) {
    RamLog().AddError("Unsupported file!\r\n" + FileName);
    return false;
  }
  if (!IsScfFile(FileName)) return ImportAbiFile(FileName);
  if (const TPathKind kind = KindOfPath(FileName); kind != TPathKind::RegularFile) {
    LogNotAFile(FileName, kind);
    return false;
  }
  return ImportScfFile(FileName);
}

// The readers take a missing file for a caller error; here it is the user's.
void TVyreImport::LogNotAFile(const std::string& FileName, TPathKind kind) {
  if (kind == TPathKind::Missing)
    RamLog().AddError("File does not exist!\r\n" + FileName);
  else
    RamLog().AddError("Not a file to read (" + PathKindText(FileName, kind) + ")!\r\n" + FileName);
}

bool TVyreImport::ImportScfFile(const std::string& FileName) {
  TReaderLog log(RamLog(), FProfile.Console());
  TScfRead scf(&log.Log());
  scf.Profile = FProfile.Console() ? TScfProfile::Console : TScfProfile::Viewer;
  try {
    if (!scf.LoadFromFile(FileName)) return false;
  } catch (const std::logic_error& e) {  // the file went away since the check
    log.Log().AddError(e.what());
    return false;
  }
  return AssignScf(scf);
}

bool TVyreImport::ImportAbiFile(const std::string& FileName) {
  TReaderLog log(RamLog(), FProfile.Console());
  TAbiObj abi(log.Log());
  abi.LeavePointsInFile = true;  // AssignAbi decodes them straight into the trace
  bool missing = false;
  try {
    // A path that names no regular file is found only after the read failed, so a
    // read costs no check of its own.
    if (!abi.LoadFromFileIfPresent(FileName, missing)) {
      if (missing) LogNotAFile(FileName, KindOfPath(FileName));
      return false;
    }
  } catch (const std::logic_error& e) {
    log.Log().AddError(e.what());
    return false;
  }
  return AssignAbi(abi, true);
}

// ---- shared steps of the assigners

bool TVyreImport::RefuseEmpty(std::int64_t bases, std::int64_t samples) {
  if (!FProfile.Console() || (bases >= 2 && samples >= 2)) return false;
  RamLog().AddError("Invalid file: the sample is empty.");
  return true;
}

// pos holds each base's peak as a 1-based trace position; out-of-range and misordered
// ones are placed first, then both directions of every link are set and checked.
void TVyreImport::LinkFilePeaks(std::vector<std::int64_t>& pos) {
  const int moved = PlacePeaks(pos, FSamples);
  if (moved > 0)
    RamLog().AddVerb("  " + std::to_string(moved) + " peak position(s) outside the trace or out of order were placed between their neighbours.");
  // The assigners start from a cleared trace: with the peaks checked to rise inside it,
  // appending each base's link in turn sets both directions consistently.
  if (!Chroma.Links().empty()) throw std::runtime_error("Inconsistent peak links: the trace holds links already");
  Chroma.ReserveLinks(static_cast<size_t>(FNoOfBases));
  std::int64_t last = 0;
  for (int i = 1; i <= FNoOfBases; ++i) {
    const std::int64_t p = pos[static_cast<size_t>(i)];
    if (p <= last || p > FSamples)
      throw std::runtime_error("Inconsistent peak links: base " + std::to_string(i) + " peaks at " + std::to_string(p));
    CellsMX[static_cast<size_t>(i)].Ptr2Smpl = static_cast<int>(p);
    Chroma.SetBase(static_cast<int>(p), i);
    last = p;
  }
}

// ---- plain sequences

bool TVyreImport::AssignSecv(const TFastaObj& SECV) {
  return AssignPlain(SECV, SECV.Bases(), "Error while trying to read the sample.");
}

bool TVyreImport::AssignGBK(const TGbkObj& Gbk) {
  return AssignPlain(Gbk, Gbk.Bases(), "Invalid GBK file. Please report this error to us.");
}

bool TVyreImport::AssignPlain(const TBasicSample& src, const std::string& bases, const char* failure) {
  Clear();
  if (src.NoOfBases() <= 1) {
    RamLog().AddError("Invalid file: the sample is empty.");
    return false;
  }
  try {
    SetFileName(src.FileName());
    FComment = src.Comment();
    IsPart = src.IsPart;
    setNoBases(src.NoOfBases());
    ResetAllCells();
    SetNoOfSamples(0);
    FQVExist = false;
    SetBases(bases);
    return PostImport();
  } catch (const std::exception&) {
    RamLog().AddError(failure);
    return false;
  }
}

void TVyreImport::BuildFromScratch(const std::string& sBases, const std::string& sFullName,
                                   const std::string& sComments) {
  Require(FNoOfBases == 0);
  SetComment(sComments);
  SetFileName(sFullName);
  FQVExist = false;
  setNoBases(static_cast<int>(sBases.size()));
  ResetAllCells();
  SetNoOfSamples(0);
  SetBases(sBases);
  PostImport();
}

// ---- after import

bool TVyreImport::PostImport(const std::uint16_t* const* channels) {
  const bool shortSample = FNoOfBases < kMinSampleBases;
  if (shortSample) RamLog().AddWarn("This sample has less than 10 bases!");
  // The console keeps short samples, untouched.
  if (shortSample && !FProfile.Console()) return false;

  FQVExist = false;
  if (HasChroma())
    for (int i = 1; i <= FNoOfBases && !FQVExist; ++i) FQVExist = CellsMX[i].QV > 1;
  DirtyBases = true;
  OrigLength = FNoOfBases;
  if (shortSample) return true;

  if (HasChroma()) {
    for (int s : {1, FSamples}) Chroma[s].HeightA = Chroma[s].HeightC = Chroma[s].HeightG = Chroma[s].HeightT = 1;
    ReasignPeaks();
    const bool computeQvs = !FQVExist || FUseIntQvAlgo;
    // N recall and the QVs share one copy of the working channels.
    std::optional<TWorkTracesScope> traces;
    if (computeQvs) traces.emplace(*this, channels);
    if (FRecallNPeaks) RecallNBases();
    if (computeQvs) CalculateQVs();
  }
  TrimEnds();
  return true;
}
