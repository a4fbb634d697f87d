// The importer's contents as FASTA text, as a multi-FASTA object and as a report, and
// vector removal over everything it holds.
#include <algorithm>

#include "kestro/folder_utils.h"
#include "kestro/number_text.h"
#include "kestro/text_lines.h"
#include "sanger/multi_fasta.h"
#include "sanger/universal_importer.h"
#include "sanger/vector_detector.h"

void TUniversalImporter::RemoveVectors() {
  if (!Vectors.Detector) {
    RamLog().AddError("Vector processor is NIL!");
    return;
  }
  // Only this detector class can cut plain text, so with another kind the records stay as they are
  // while the samples below are still searched.
  if (const auto* detector = dynamic_cast<const TVectorDetector*>(Vectors.Detector)) {
    for (TFastaRec& rec : FRecords) {
      rec.DetectedVectors.clear();
      // The record loses the cut bases for good; the detector's Keep flag decides whether the
      // vector itself stays. DetectedVectors receives the names of the entries found.
      rec.Bases = detector->CleanVectors(rec.Bases, rec.DetectedVectors);
    }
  }
  for (const auto& sample : FVyres) {
    // A freed or taken sample leaves a null slot behind.
    if (!sample) continue;
    // The sample gets its own copy of the settings with the importer's Left and Right in place of
    // its old hits. The detector pointer is copied too, so the detector must outlive the search.
    sample->Vectors = Vectors;
    sample->DetectVectors();
  }
}

namespace {

// With both flags on and no wrapping, comment "c" and bases "ACGT" give "c", "ACGT" and an empty
// line, each ended by CR LF. The comment goes out as given, without an added ">".
std::string Entry(const std::string& comment, const std::string& bases, bool addComment, bool extraSep,
                  int wrap) {
  std::string out;
  if (addComment) out += comment + "\r\n";
  out += BreakIntoLines(bases, wrap) + "\r\n";
  if (extraSep) out += "\r\n";
  return out;
}

}  // namespace

std::string TUniversalImporter::GetAsMultiFasta() const {
  std::string out;
  // A line break inside a record's comment would make its remainder read as bases, hence the
  // substitution.
  for (const TFastaRec& rec : FRecords)
    out += Entry(SubstituteLineBreaks(rec.Comment), rec.Bases, AddComments, ExtraSeparator, WrapAfter);
  for (const auto& sample : FVyres)
    if (sample) out += Entry(sample->Comment(), sample->Bases(), AddComments, ExtraSeparator, WrapAfter);
  return out;
}

std::unique_ptr<TMultiFasta> TUniversalImporter::GetAsMultiFastaObj() const {
  auto multi = std::make_unique<TMultiFasta>(&RamLog());
  multi->Variant = Profile().Console() ? TSeqFileVariant::Console : TSeqFileVariant::Viewer;
  for (const TFastaRec& rec : FRecords) multi->Add(rec.ParentName, rec.Bases, rec.Comment);
  for (const auto& sample : FVyres)
    if (sample) multi->Add(sample->FileName(), sample->Bases(), sample->Comment());
  return multi;
}

std::string TUniversalImporter::Properties() const {
  std::string out;
  if (IsMulti()) out += "File contains " + std::to_string(Count()) + " samples";
  out += "\r\nFile size: " + FileSizeText(FFileName) + "\r\n";
  // One item may be a record or a sample; with nothing imported there is nothing to show.
  if (Count() == 1) {
    // Stays empty when the only item is a sample slot that holds nullptr; the report then shows 0
    // bases.
    TFastaRec rec;
    if (Records() == 1) {
      rec = GetRecord(0);
    } else if (FVyres[0]) {
      rec.Comment = FVyres[0]->Comment();
      rec.Bases = FVyres[0]->Bases();
    }
    const double gc = GCPercent(rec.Bases);
    out += "Number of bases: " + std::to_string(rec.Bases.size()) + "\r\n";
    out += "GC: " + FloatToDotStr(1, gc) + "%.    AT: " + FloatToDotStr(2, 100.0 - gc) + "%\r\n\r\n";
    out += rec.Comment + "\r\n" + rec.Bases;
  }
  return out;
}
