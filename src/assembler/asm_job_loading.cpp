// Loading samples and the reference through the universal importer, cleaning their
// letters and screening their quality.
#include <exception>
#include <filesystem>

#include "assembler/asm_dna.h"
#include "assembler/asm_job_abst.h"
#include "assembler/console_files.h"
#include "kestro/app_name.h"
#include "kestro/file_kind.h"
#include "kestro/folder_utils.h"
#include "kestro/number_text.h"
#include "kestro/path_utils.h"
#include "sanger/file_types.h"
#include "sanger/letters.h"
#include "sanger/universal_importer.h"

namespace {

bool IsTextKind(TBioFileType t) { return t == bfTXT || t == bfSEQ || t == bfFAS || t == bfGBK; }

bool IsCleanLetter(char c) {
  switch (c) {
    case 'A': case 'C': case 'G': case 'T':
    case 'R': case 'Y': case 'S': case 'W': case 'K': case 'M':
    case 'B': case 'D': case 'H': case 'V': case 'N': return true;
    default: return false;
  }
}

// U becomes T; then every letter outside A, C, G, T and the IUPAC codes becomes N. A
// "-" is kept in sequence files (a gap) but is an unknown base in a chromatogram's calls.
void CleanLetters(TVyreObjEx& s) {
  const bool text = IsTextKind(s.ParentType());
  // This has to come before the loop: U is not among the clean letters and would end up as N
  // instead of T.
  s.Ulimination();
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    const char c = UpCaseAscii(s.getBase(i));
    if (IsCleanLetter(c) || (text && c == '-')) {
      s.setBase(i, c);
    } else {
      s.setBase(i, 'N');
    }
  }
}

// Gives 0 both for an empty sample and when the percentage cannot be computed, so that
// ScreenAndLog warns of poor quality and the load goes on.
double GoodPercentOf(const TVyreObjEx& s) {
  if (s.NoOfBases() < 1) return 0;
  try {
    return s.GoodBasesPercent();
  } catch (const std::exception&) {
    return 0;  // no good base left
  }
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpCaseAscii(a[i]) != UpCaseAscii(b[i])) return false;
  return true;
}

}  // namespace

// Keeps a second run over the same folder from assembling its own log and contig pieces as reads.
// While the project is unnamed ("?" after a reset, or empty) the output names are not known, and
// no file is taken for output.
bool TAsmJobAbst::IsOwnOutputFile(const std::string& file) const {
  if (ProjName == "?" || ProjName.empty()) return false;
  const std::string name = std::filesystem::path(file).filename().string();
  if (SameTextNoCase(name, "AssemblyLog.txt")) return true;
  return ContigPieceNumber(name, ContigName()) > 0;
}

bool TAsmJobAbst::IsReferenceFile(const std::string& file) const {
  if (FReferenceGiven.empty()) return false;
  std::error_code ec;
  // Equal text settles the plain case; equivalent() also catches another spelling of the path or a
  // link to the same file. With the error code passed in, a file that cannot be looked up counts
  // as different and does not throw.
  return file == FReferenceGiven || std::filesystem::equivalent(file, FReferenceGiven, ec);
}

// Turns every exception into -1, so one bad file does not end the loop in LoadSamples. The result
// 1 means loaded; -1 puts the file on the invalid list there, while any other value drops it
// without listing it.
std::int8_t TAsmJobAbst::LoadSample(const std::string& file, bool IsRef) {
  try {
    return LoadSampleSteps(file, IsRef);
  } catch (const std::exception& e) {
    Log.AddError("    Sample cannot be loaded: " + std::string(e.what()));
  } catch (...) {
    Log.AddError("    Sample cannot be loaded.");
  }
  Log.AddWarn(" ");
  return -1;
}

std::int8_t TAsmJobAbst::LoadSampleSteps(const std::string& file, bool IsRef) {
  // Noted before any check, so files that are refused or fail later count as read too.
  FReadFiles.insert(file);
  if (IsRef)
    Log.AddInfo("\r\n Reference: " + file);
  else
    Log.AddInfo("    " + file);
  if (const TPathKind kind = KindOfPath(file); kind != TPathKind::RegularFile) {
    Log.AddWarn(kind == TPathKind::Missing ? std::string("    File does not exist!")
                                           : "    Not a file to read (" + PathKindText(file, kind) + ").");
    return -1;
  }
  if (IsProjectFile(file)) {
    Log.AddInfo("    This is a project file. You cannot assemble it.");
    Log.AddHint("    Hint: Double click a project file to load it.");
    return -1;
  }
  if (IsRef && (IsMultiFasta(file) || IsMultiGenBank(file))) {
    Log.AddError(" You cannot use multiFasta/multiGbk files as reference!");
    Log.AddWarn(" Reference file dropped.");
    Log.AddWarn(" ");
    return 0;
  }

  TUniversalImporter imp(nullptr, ConsoleSampleImporterProfile());
  imp.TrimEng = EngTrim;
  imp.RecallNPeaks = RecallNPeaks;
  imp.BuildVyres = btAll;
  imp.UseNameAsComment = false;
  imp.MaximImport = MaximImport;
  imp.RecomputeQVs = RecomputeQVs;
  // The alternate setting overrides the job's own RecomputeQVs and flips with each file that gets
  // this far. Starting from false, three files are imported with false, true, false; a file turned
  // away by the checks above does not use up a turn.
  if (UseAlternBsClr) {
    imp.RecomputeQVs = IntBsCalFlip;
    IntBsCalFlip = !IntBsCalFlip;
  }
  const std::int8_t result = imp.AppendSamples(file, true);
  Log.Append(imp.RamLog(), 0);
  if (result != 1) {
    Log.AddWarn("    Sample cannot be loaded. Removed from current job.");
    Log.AddWarn(" ");
    return result;
  }
  // The reference takes a single line, so an importer that yields two or more sequences is refused
  // before any of them is taken over.
  if (IsRef && imp.Vyres() >= 2) {
    Log.AddError("    The reference file contains more than one sequence! Probably it is a multiFasta file.");
    return -1;
  }

  // Every sample of the file is made ready before any goes into the job, so a failure
  // part way leaves the job as it was.
  std::vector<std::unique_ptr<TVyreObjEx>> ready;
  for (auto& owned : imp.TakeAllVyrs()) {
    auto* ex = dynamic_cast<TVyreObjEx*>(owned.get());
    if (!ex) continue;  // the console's importer makes nothing else
    // Ownership moves from the base pointer to one of the derived type. Releasing first keeps the
    // two from both deleting the sample.
    owned.release();
    std::unique_ptr<TVyreObjEx> s(ex);
    s->IsReference = IsRef;
    s->EngSNP = EngSNP;
    s->ShowMutations = InMutationMode();
    CleanLetters(*s);
    ApplyJobColors(*s);
    ready.push_back(std::move(s));
  }
  // Each sample is logged before it is moved into the list, because s is empty afterwards. Reads
  // are inserted one after another in front of the contig or at the end, so they keep the order
  // they have in the file.
  for (auto& s : ready) {
    ScreenAndLog(*s, IsRef);
    InsertLoaded(std::move(s));
  }
  return 1;
}

void TAsmJobAbst::ScreenAndLog(TVyreObjEx& s, bool /*IsRef*/) {
  const double good = GoodPercentOf(s);
  // The limit is exclusive: 24.9% is flagged, 25% is not.
  LowQualityInput = good < 25;
  if (LowQualityInput)
    Log.AddWarn("    The quality of this sample is extremely poor. Only " + FloatToDotStr(1, good) +
                "% of the bases were left after end trimming.");
  if (InMutationMode() && ViewerType == viSingleChroma && s.HasChroma()) s.DetectDoublePeaks();
  Log.AddInfo("     " + s.ShowBases());
  if (s.QVExist()) Log.AddInfo("     " + s.ShowBasesAfterTrim());
  Log.AddVerb("     " + s.ShowQVExist());
  Log.AddInfo("     " + s.ShowEstimatedQuality());
  Log.AddInfo(" ");
}

// The reference goes to line 0; a sample goes before the contig when there is one
// (at the end of the inputs), else at the end.
void TAsmJobAbst::InsertLoaded(std::unique_ptr<TVyreObjEx> s) {
  if (s->IsReference) {
    InsertLine(0, std::move(s));
  } else if (ContigExists()) {
    InsertLine(ContigLine(), std::move(s));
  } else {
    AddLine(std::move(s));
  }
}

void TAsmJobAbst::LoadSamples(const std::vector<std::string>& files) {
  Log.AddInfo(" ");
  Log.AddInfo("   Loading input samples: ");
  SmplInvalid.Clear();
  // Remembered so that InitialFiles covers this call alone and not the reads loaded earlier.
  const int before = InputLinesNoRef();
  const int n = static_cast<int>(files.size());
  for (int i = 1; i <= n; ++i) {
    const std::string& file = files[static_cast<size_t>(i - 1)];
    Log.AddInfo(" ");
    if (OnAsmblProgress)
      OnAsmblProgress("Current task: Importing sample " + FileNameOfStoredPath(file) + "   [" + std::to_string(i) +
                      "/" + std::to_string(n) + "]");
    // Files of no known type are passed over in silence and do not reach the invalid list.
    if (DetectFileType(file) == bfNone) continue;
    if (IsOwnOutputFile(file)) {
      Log.AddHint("    Output of an earlier run, not loaded: " + file);
      continue;
    }
    if (IsReferenceFile(file)) {
      Log.AddHint("    The reference file, not loaded as a read: " + file);
      continue;
    }
    if (LoadSample(file, false) == -1) SmplInvalid.Add(file);
  }
  // A file that failed counts too, so "All samples assembled." never follows an invalid one.
  InitialFiles = InputLinesNoRef() - before + SmplInvalid.Count();
  Log.AddInfo(" ");
  if (!AllLinesHaveQV())
    Log.AddHint(" Not all samples have quality values (QV) attached! Better results can be generated if all "
                "assembled samples contain QV information.");
  ReportInvalidSamples();
}

void TAsmJobAbst::LoadSamplesFromFolder(const std::string& folder, const std::string& masks) {
  const auto list = ListFilesOf(folder, masks, true, false);
  // Without a list the job stays untouched. An empty list still goes through LoadSamples, which
  // clears the invalid list and sets InitialFiles to 0.
  if (!list) return;
  std::vector<std::string> files;
  for (int i = 0; i < list->Count(); ++i) files.push_back((*list)[i]);
  LoadSamples(files);
}

// Replaces the reference, and an empty name just removes it. FReferenceGiven is set before the
// load and stays when that fails, so IsReferenceFile still keeps the file from being read as a
// sample; FReferenceName is set only once the reference is in the job.
void TAsmJobAbst::LoadReference(const std::string& file) {
  // RemoveLine also clears FReferenceName when the line is the reference.
  if (RefExists()) RemoveLine(0);
  FReferenceGiven = file;
  if (file.empty()) return;
  if (FileExists(file) && DetectFileType(file) != bfNone && LoadSample(file, true) == 1) {
    FReferenceName = file;
  } else {
    FReferenceName.clear();
    Log.AddWarn("Cannot load reference file: " + file);
  }
}
