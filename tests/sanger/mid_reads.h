// Reads with and without a MID at their clip point, and the MID database they are
// searched with; shared by the tests of both programs' MID search.
#pragma once
#include <string>
#include <vector>

#include "sanger/vector_detector.h"

namespace midreads {

inline const std::string kMid1 = "ACGAGTGCGT";
inline const std::string kMid2 = "ACGCTCGACA";
inline const std::string kMid3 = "AGACGCACTCAG";  // longer than the others
inline const std::string kMidOff = "CTGTTCATGC";   // inactive record
inline const std::string kAdaptor = "GCCTCCCTCGCG";
// Its 40 letters put the second MID1 of the "MID only further in" read at position 53, far behind
// the clip point at 13.
inline const std::string kInsert = "TTGGCCAAGCTATTAGGCCTAACGTGGATCCTTCAAGGCT";

struct RMidRead {
  const char* Name;
  std::string Read;
  int ClipLeft;
  // Stays 10 for the read that lacks one base of MID1, although only nine of the MID's letters are
  // there.
  int Expected;  // length of the MID found, 0 for none
};

// The inactive record is added too, so the read carrying it shows that the flag, not a missing
// entry, keeps it from being found.
inline TVectorDetector MidDetector(const RMidProfile& profile) {
  TVectorDetector d;
  d.MidProfile = profile;
  d.Add("MID1", kMid1, true);
  d.Add("MID2", kMid2, true);
  d.Add("MID3", kMid3, true);
  d.Add("MID-off", kMidOff, false);
  return d;
}

// Indexes are 0-based, unchecked and must be distinct: a C listed twice goes to T and back. The
// new letter always differs from the old, so MID1 with {4} becomes ACGATTGCGT, one mismatch.
inline std::string Mutated(std::string s, std::initializer_list<std::size_t> at) {
  for (std::size_t i : at) s[i] = s[i] == 'T' ? 'C' : 'T';
  return s;
}

inline std::vector<RMidRead> MidReads() {
  // 1-based: the adaptor fills 1 to 12, so 13 is the MID's first base.
  const int clip = static_cast<int>(kAdaptor.size()) + 1;
  const std::string m1 = kMid1;
  std::string lower = kAdaptor + kMid2 + kInsert;
  // This shift suits only capital letters, which all three joined parts consist of.
  for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
  return {
      {"MID1 at the clip point", kAdaptor + m1 + kInsert, clip, 10},
      {"MID2, the second record", kAdaptor + kMid2 + kInsert, clip, 10},
      {"MID3, twelve letters", kAdaptor + kMid3 + kInsert, clip, 12},
      {"one miscalled base (90 %)", kAdaptor + Mutated(m1, {4}) + kInsert, clip, 10},
      {"two miscalled bases (80 %)", kAdaptor + Mutated(m1, {1, 7}) + kInsert, clip, 10},
      {"three miscalled bases (70 %)", kAdaptor + Mutated(m1, {1, 4, 8}) + kInsert, clip, 0},
      {"one base of the MID missing", kAdaptor + m1.substr(0, 5) + m1.substr(6) + kInsert, clip, 10},
      {"clip point one base early", kAdaptor + m1 + kInsert, clip - 1, 10},
      {"no MID", kAdaptor + kInsert, clip, 0},
      {"MID only further in", kAdaptor + kInsert + m1 + kInsert, clip, 0},
      {"inactive record", kAdaptor + kMidOff + kInsert, clip, 0},
      {"lower-case read", lower, clip, 10},
      {"read ends inside the MID", kAdaptor + m1.substr(0, 7), clip, 0},
      {"clip point past the end", kAdaptor + m1, clip + 10, 0},
      {"clip point before the read", m1 + kInsert, 0, 0},
  };
}

}  // namespace midreads
