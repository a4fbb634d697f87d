// The contig written as FASTA pieces with a report per piece, and the banners that open
// and close a job in the log.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <vector>

#include "assembler/asm_job_abst.h"
#include "assembler/console_files.h"
#include "assembler/console_sounds.h"
#include "kestro/app_name.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/number_text.h"
#include "kestro/path_utils.h"
#include "sanger/dna_utils.h"
#include "sanger/fasta_obj.h"
#include "sanger/vector_detector.h"

namespace {

std::uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The current date and time in the user's locale.
std::string LocalDateTime() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[128];
  return std::strftime(buf, sizeof buf, "%x %X", &tm) ? buf : "";
}

// Unsolved mismatches per hundred covered columns: a column no read covers (".") is no
// column of the contig and does not thin the figure out.
double CoveredMismatchPercent(const TVyreObjEx& contig) {
  int covered = 0;
  for (int i = 1; i <= contig.NoOfBases(); ++i) covered += contig.getBase(i) != '.';
  return covered == 0 ? 0.0 : contig.Mismatches() * 100.0 / covered;
}

// The usual explanation of a failed write with the system's reason (which names the
// file and the error, e.g. "No space left on device") under its first line.
std::string ExplanationWithReason(const std::string& file, const std::string& reason) {
  std::string text = CannotWriteExplanation(file);
  if (reason.empty()) return text;
  const std::size_t end = text.find("\r\n");
  return text.insert(end == std::string::npos ? text.size() : end, "\r\n" + reason);
}

}  // namespace

std::string TAsmJobAbst::ContigName() const { return ContigPrefix + NameWithoutExt(ProjName) + ContigExt; }

std::string TAsmJobAbst::ContigFullName() const {
  if (ProjName.empty()) throw std::invalid_argument("The path cannot be empty!");
  return WithTrailingDelimiter(FolderOfPath(ProjName, false)) + ContigName();
}

bool TAsmJobAbst::SaveContig(bool SaveAsReverse) {
  if (!ContigExists()) return false;
  const std::string bases = Contig()->Bases();
  bool any = false, all = true;
  std::string piece;
  int k = 0;
  for (size_t i = 0; i <= bases.size(); ++i) {
    if (i < bases.size() && bases[i] != '.') {
      piece += bases[i];
      continue;
    }
    if (piece.empty()) continue;
    any = true;
    all = SavePiece(piece, ++k, SaveAsReverse) && all;
    piece.clear();
  }
  // After a failed write the earlier pieces may be all the user still has of a contig.
  if (any && all) RemoveEarlierPieces(k);
  return any && all;
}

// An earlier run that made more pieces left files beside ours that would pass for part of
// this contig. Only names of this contig's piece form numbered beyond this run's last
// piece are removed; a folder of such a name is left alone.
void TAsmJobAbst::RemoveEarlierPieces(int pieces) {
  namespace fs = std::filesystem;
  const fs::path first(Contig()->FileName());
  const std::string firstName = first.filename().string();
  std::error_code ec;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(first.parent_path().empty() ? "." : first.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (ContigPieceNumber(it->path().filename().string(), firstName) <= pieces) continue;
    std::error_code sec;
    if (!fs::is_directory(it->symlink_status(sec)) && !sec) stale.push_back(it->path());
  }
  std::sort(stale.begin(), stale.end());
  for (const fs::path& p : stale) {
    std::error_code rec;
    if (fs::remove(p, rec))
      Log.AddInfo("    Removed a contig piece of an earlier run: " + p.string());
    else
      Log.AddWarn("    Cannot remove a contig piece of an earlier run: " + p.string());
  }
}

// One piece: gaps out, vectors cut, reversed when asked, written and reported under its
// own file name.
bool TAsmJobAbst::SavePiece(const std::string& raw, int k, bool SaveAsReverse) {
  TVyreObjEx& contig = *Contig();
  TFastaObj fasta(&Log);
  fasta.SetComment(contig.Comment());
  std::string piece = RemoveGapChars(raw);
  const size_t lengthBefore = piece.size();
  std::string removed;
  if (VectorDetector) piece = VectorDetector->CleanVectors(piece, removed);
  if (SaveAsReverse) piece = ReverseComplement(piece);
  fasta.SetBases(piece);
  const std::string file = k == 1 ? contig.FileName() : AppendNameSuffix(contig.FileName(), "-" + std::to_string(k));
  fasta.SetFileName(file);
  bool ok = false;
  std::string reason;
  try {
    ok = fasta.Save_AutoDetect(&reason);
  } catch (const std::exception& e) {
    ok = false;
    reason = e.what();
  }
  Log.AddInfo(" ");
  Log.AddInfo(" ");
  Log.AddInfo("  CONTIG " + std::to_string(k));
  if (ok) {
    Log.AddInfo("    Name: " + fasta.ScreenName());
    Log.AddInfo("    Length (before vector removal): " + std::to_string(lengthBefore) + " bases");
    if (!removed.empty()) Log.AddInfo("    Length  (after vector removal): " + std::to_string(fasta.NoOfBases()) + " bases");
    Log.AddInfo(removed.empty() ? std::string("    Vectors removed: none.")
                                : "    Vectors removed using the following recognition sequence: " + removed);
    Log.AddInfo("    Quality ");
    Log.AddInfo("       No. of ambiguities (before automatic error correction): " + std::to_string(TotalMismatches));
    const double ratio = CoveredMismatchPercent(contig);
    Log.AddInfo("       Mismatch ratio: " + FloatToDotStr(1, ratio) + "%");
    if (ratio > 1) Log.AddWarn("       Mismatch ratio is higher than 1% !");
    Log.AddPath("    Contig saved as: " + file);
  } else {
    const std::string msg = "    Cannot save the contig: " + ExplanationWithReason(file, reason);
    Log.AddError(msg);
    if (BatchType == baManual) ShowError(msg);
    BeepError();
  }
  return ok;
}

bool TAsmJobAbst::SaveContigAs(const std::string& newName) {
  if (!ContigExists()) return false;
  Contig()->SetFileName(newName);
  return SaveContig(false);
}

void TAsmJobAbst::ShowJobStartHeader() {
  const std::string rule = "    " + std::string(33, '=');
  Log.AddMsg(" ");
  Log.AddMsg(" ");
  Log.AddMsg(rule);
  Log.AddMsg("       SEQUENCE ASSEMBLY STARTED");
  if (BatchType != baManual) Log.AddMsg("         [Set " + std::to_string(CurrentSet) + "]");
  Log.AddInfo("         " + LocalDateTime());
  Log.AddMsg(rule);
  Log.AddInfo("    (Press and hold Escape to abort the job)");
  Performance = TickCount();
}

void TAsmJobAbst::ShowJobEndHeader() {
  const std::string rule = "    " + std::string(31, '=');
  Log.AddMsg(" ");
  Log.AddMsg(rule);
  Log.AddMsg("         SEQUENCE ASSEMBLY DONE    ");
  const double seconds = static_cast<std::uint32_t>(TickCount() - Performance) / 1000.0;
  Log.AddInfo("            Time: " + FloatToDotStr(3, seconds) + " sec.");
  Log.AddMsg(rule);
}
