/*
 * Checks whether one of the detector's active vectors stands in a sequence exactly at the clip
 * position. MIDMatches cuts out a piece as long as the vector's value and leaves the verdict to
 * the profile's comparison, which is OverlapAccepted for the viewer and a supplied function for
 * the console.
 */
#include "sanger/mid_search.h"

#include <stdexcept>

#include "sanger/overlap_similarity.h"
#include "sanger/vector_detector.h"

RMidProfile ViewerMidProfile() {
  REngScor scores;
  InitEngScor(scores);
  return {scores, [](const std::string& mid, const std::string& part, const REngScor& scores,
                            const REngAsm& thresholds) {
            return OverlapAccepted(mid, part, scores, nullptr, thresholds);
          }};
}

RMidProfile ConsoleMidProfile(const REngScor& scores, TMidComparison overlapTest) {
  if (!overlapTest) throw std::invalid_argument("ConsoleMidProfile needs the console's overlap test");
  return {scores, std::move(overlapTest)};
}

RMidProfile ProgramMidProfile = ViewerMidProfile();

bool MIDMatches(std::string_view sequence, std::string_view mid, int from, const RMidProfile& profile) {
  if (mid.empty() || from < 1) return false;
  const std::size_t start = static_cast<std::size_t>(from) - 1;
  // The start is tested first so that the subtraction cannot wrap. From position 5 of 10 letters,
  // a mid of up to 6 fits.
  if (start >= sequence.size() || sequence.size() - start < mid.size()) return false;
  return profile.Compare(std::string(mid), std::string(sequence.substr(start, mid.size())), profile.Scores,
                         kMidThresholds);
}

int TVectorDetector::SequenceDetectMID(std::string_view sequence, int clipLeft) const {
  for (const TVector& v : FVectors) {
    if (!v.Active()) continue;
    const std::string mid = v.Value();
    // The first match in list order wins, even if a later vector is longer.
    if (MIDMatches(sequence, mid, clipLeft, MidProfile)) return static_cast<int>(mid.size());
  }
  return 0;
}
