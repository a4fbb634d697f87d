/*
 * Measures how well two sequences overlap. OverlapSimilarity aligns them locally, Widen extends
 * the aligned part without gaps until one sequence runs out on each side, and the equal letters
 * are then counted. OverlapAccepted holds the result against the thresholds.
 */
#include "sanger/overlap_similarity.h"

#include <algorithm>
#include <string>

#include "kestro/assertion.h"
#include "sanger/dna_utils.h"
#include "sanger/local_align.h"

namespace {
struct TWidened {
  std::string A, B;
};

// The aligned texts with, on each side, as many letters of both inputs as both have there.
TWidened Widen(std::string_view s1, std::string_view s2, const std::string& a1, const std::string& a2,
               const RLocalAlignSpan& span) {
  TWidened w;
  if (span.Start1 > 1 && span.Start2 > 1) {
    // Starts are 1-based: with 5 and 3, k is 2, which takes letters 3..4 of s1 and 1..2 of s2.
    const std::size_t k = static_cast<std::size_t>(std::min(span.Start1, span.Start2) - 1);
    w.A = s1.substr(static_cast<std::size_t>(span.Start1 - 1) - k, k);
    w.B = s2.substr(static_cast<std::size_t>(span.Start2 - 1) - k, k);
  }
  w.A += a1;
  w.B += a2;
  // End1 is the 1-based last aligned letter, so it is also the 0-based offset of the tail.
  const std::size_t tail1 = s1.size() - static_cast<std::size_t>(span.End1);
  const std::size_t tail2 = s2.size() - static_cast<std::size_t>(span.End2);
  if (tail1 > 0 && tail2 > 0) {
    const std::size_t k = std::min(tail1, tail2);
    w.A += s1.substr(static_cast<std::size_t>(span.End1), k);
    w.B += s2.substr(static_cast<std::size_t>(span.End2), k);
  }
  return w;
}
}  // namespace

double OverlapSimilarity(std::string_view seq1, std::string_view seq2, const REngScor& scores, TRamLog* log,
                         int& overlapLength) {
  overlapLength = 0;
  const bool filled = !seq1.empty() && !seq2.empty();
  KAssert(filled);
  if (!filled) return -1;
  // Copies, because LocalAlign replaces them with the aligned texts while Widen still needs the
  // originals.
  std::string a1(seq1), a2(seq2);
  RLocalAlignSpan span;
  if (!LocalAlign(a1, a2, scores, span, log)) return -1;
  const TWidened w = Widen(seq1, seq2, a1, a2, span);
  if (w.A.size() != w.B.size() || w.A.empty()) {
    KAssert(false, "[Error] Overlap check error. " + std::to_string(w.A.size()) + "<>" + std::to_string(w.B.size()));
    return -1;
  }
  std::size_t marks = 0;
  for (std::size_t p = 0; p < w.A.size(); ++p)
    if (!SameBase(w.A[p], w.B[p])) ++marks;
  overlapLength = static_cast<int>(w.A.size());
  // Gap positions count in the length: 18 equal of 20 give 90.
  return static_cast<double>(w.A.size() - marks) * 100.0 / static_cast<double>(w.A.size());
}

bool OverlapAccepted(std::string_view seq1, std::string_view seq2, const REngScor& scores, TRamLog* log,
                     const REngAsm& thresholds) {
  int length = 0;
  const double similarity = OverlapSimilarity(seq1, seq2, scores, log, length);
  // The test against 0 refuses a failure even when IdentProc is negative.
  return similarity >= 0 && similarity >= thresholds.IdentProc && length >= thresholds.MinOverlap;
}
