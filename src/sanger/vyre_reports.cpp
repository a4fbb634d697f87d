// Text reports about a sample: the properties the viewer shows and the single lines the
// console's loading writes. Numbers use "." as decimal point whatever the locale.
#include <cmath>

#include "kestro/number_text.h"
#include "kestro/numeric_helpers.h"
#include "sanger/dna_utils.h"
#include "sanger/vyre_import.h"

namespace {

// Every CR LF, lone CR and lone LF becomes CR LF.
std::string NormalizeCrLf(std::string_view text) {
  std::string out;
  // The extra sixteenth leaves room for added CR characters; a text with more line breaks just
  // makes the string grow.
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // Skips the LF of a CR LF pair, so "A\r\nB" keeps one break, while "A\n\rB" gets two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Nearest integer, halves to the even neighbour.
long long RoundEven(double x) { return std::llrint(std::nearbyint(x)); }

// The bands include both ends and adjoin: 14 is still very poor, 15 is poor.
const char* Grade(int qv) {
  if (qv >= 0 && qv <= 14) return " (very poor)";
  if (qv >= 15 && qv <= 24) return " (poor)";
  if (qv >= 25 && qv <= 39) return " (good)";
  if (qv >= 40 && qv <= 59) return " (very good)";
  if (qv >= 60 && qv <= 89) return " (excellent)";
  return " (incredibly good)";
}

}  // namespace

std::string TVyreImport::ShowBases() const { return "Number of bases: " + std::to_string(FNoOfBases); }

std::string TVyreImport::ShowGoodBases() const { return "Number of good bases: " + std::to_string(NoOfGoodBases()); }

std::string TVyreImport::ShowQVExist() const {
  return FQVExist ? "Quality value info: present" : "Quality value info: missing!";
}

// Without QVs the result is an empty string. The percentage is rounded with halves to even, so a
// share of 12.5 shows as 12 and 13.5 as 14.
std::string TVyreImport::ShowBasesAfterTrim() const {
  if (!FQVExist) return {};
  const int g = NoOfGoodBases();
  return "Bases left after trimming: " + std::to_string(g) + " (" +
         std::to_string(RoundEven(PercentInt64(g, FNoOfBases))) + "%)";
}

std::string TVyreImport::ShowEstimatedQuality() const {
  if (!FQVExist)
    return FProfile.Console() ? "Sample quality cannot be estimated. QV info is not included."
                              : "Sample quality cannot be estimated (base quality info is missing).";
  const int a = AverageQV();
  return "Average quality (after trimming): " + std::to_string(a) + Grade(a);
}

// The share is taken of the good bases, not of the whole sample: if 80 of 100 good bases reach
// EngTrim1.GoodQVTresh, the result is 80. Both ends of the range count.
double TVyreImport::TrustedBasesPercent() const {
  const int first = GoodQVStart(), last = LastGoodBase();
  std::int64_t trusted = 0;
  for (int i = first; i <= last; ++i) trusted += CellsMX[i].QV >= EngTrim1.GoodQVTresh;
  return PercentInt64(trusted, NoOfGoodBases());
}

// Lines are joined with a bare LF here; the final NormalizeCrLf turns these and the breaks inside
// the comments into CR LF in one pass.
std::string TVyreImport::Properties() {
  const double gc = GCPercent(Bases());
  std::string r;
  if (HasChroma()) {
    r += "QUALITY INFO:";
    r += "\n  " + ShowBases();
    r += "\n  " + ShowBasesAfterTrim();
    // AT is the remainder to 100 and is not counted on its own: a GC of 41.25 gives an AT of
    // 58.75.
    r += "\n  GC: " + FloatToDotStr(2, gc) + "%    AT: " + FloatToDotStr(2, 100 - gc) + "%";
    // Only a sample with QVs says it has them.
    if (FQVExist)
      r += FQvComputedInt ? "\n  QV info: present (computed with internal base caller)" : "\n  QV info: present.";
    else
      r += "\n  " + ShowQVExist();
    if (FQVExist) {
      r += "\n  Average quality (before trimming): " + std::to_string(AverageQVAll());
      r += "\n  " + ShowEstimatedQuality();
      r += "\n  Trusted bases (after trimming): " + FloatToDotStr(1, TrustedBasesPercent()) + "%";
    }
    r += "\n  Average peak height: " + std::to_string(AveragePeakHeight());
  } else {
    r += "  No of bases: " + std::to_string(FNoOfBases);
  }
  // A comment that is only an empty header, ">" or "> ", counts as no comment.
  const std::string C = FComment.empty() || FComment == ">" || FComment == "> " ? "" : "Comment:\n" + FComment;
  const std::string A = CommentOrig.empty() ? "" : "Abi Tags: " + CommentOrig;
  // The shorter block comes first, its heading counted in the length; at equal length the Abi tags
  // lead. A missing block has length 0 and so takes the first place.
  if (!A.empty() || !C.empty()) r += C.size() < A.size() ? "\n" + C + "\n\n" + A : "\n" + A + "\n\n" + C;
  return NormalizeCrLf(r);
}

std::string TVyreImport::PropertiesWithName() {
  // These breaks are written as CR LF by hand because they are added after Properties has
  // normalized its own text.
  return "FILE: \r\n  " + ShortName() + "\r\n\r\n  " + Properties();
}
