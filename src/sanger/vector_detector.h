// The vector and primer database and the detector that finds its sequences in a sample's
// bases and cuts them out of a base text.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sanger/mid_search.h"
#include "sanger/vector_data.h"
#include "sanger/vector_record.h"

class TRamLog;

// A database file that cannot be read or written, or does not hold whole records.
class EVectorDB : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TVectorDetector : public TVectorDetectorBase {
public:
  // Expand IUPAC codes of the active sequences after loading.
  bool AutoExtrapolate = true;
  // The search list: sequences of the active records (after expansion, upper case) and
  // their names, entry i naming sequence i.
  std::vector<std::string> VectorSequences;
  std::vector<std::string> VectorNames;
  // Where warnings of the expansion go; lent, may be null.
  TRamLog* Log = nullptr;
  // How SequenceDetectMID compares; the program's choice when the detector is made.
  RMidProfile MidProfile = ProgramMidProfile;

  void Clear();
  // Neither Add rebuilds the search list; RebuildSearchLists does.
  void Add(std::string_view name, std::string_view value, bool active);
  void Add(const TVector& vector);
  int Count() const { return static_cast<int>(FVectors.size()); }
  // Positions count from 0; a position out of range is an invariant failure.
  std::string GetName(int position) const;
  std::string GetValue(int position) const;
  bool ItemIsActive(int position) const;
  const TVector& Item(int position) const;

  // Writes every record, atomically; throws EVectorDB on failure.
  void SaveToFile(const std::string& fileName) const;
  // Appends the file's records and rebuilds the search list. Throws EVectorDB, adding
  // nothing, for a missing or unreadable file or one that does not hold whole records.
  void LoadFromFile(const std::string& fileName);
  // The search list from the active records, expanded when AutoExtrapolate is on.
  void RebuildSearchLists();

  // Fills the sample's Left and Right hits: each entry forward, then reverse
  // complemented, until two sequences were found.
  void DetectVectors(TBasicSample& sample) override;

  // Cuts each search entry found in bases (letter case ignored): forward, the entry and
  // what lies before it go; reverse complemented, the entry and what lies after it go.
  // With keep the entry itself stays. cleanedVectors names the entries cut, ", " between.
  std::string CleanVectors(std::string_view bases, bool keep, std::string& cleanedVectors) const;
  std::string CleanVectors(std::string_view bases, std::string& cleanedVectors) const {
    return CleanVectors(bases, Keep, cleanedVectors);
  }
  std::string CleanVectors(std::string_view bases) const {
    std::string names;
    return CleanVectors(bases, Keep, names);
  }

  // Length of the first active record (in order, unexpanded) found as a MID at position
  // clipLeft of sequence; 0 when none is.
  int SequenceDetectMID(std::string_view sequence, int clipLeft) const;

private:
  std::vector<TVector> FVectors;
};
