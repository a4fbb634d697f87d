/*
 * Keeps the database records and derives from the active ones a flat search list, on which both
 * detection and cutting run. Adding records leaves that list alone, so RebuildSearchLists must
 * follow before they take effect; loading a file does this itself. Detection notes positions in a
 * sample, while cleaning returns a shortened copy of a text. Both try an entry forward before its
 * reverse complement.
 */
#include "sanger/vector_detector.h"

#include <filesystem>
#include <system_error>

#include "kestro/ascii_case.h"
#include "kestro/whole_file.h"
#include "sanger/basic_sample.h"
#include "sanger/dna_utils.h"
#include "sanger/invariant.h"
#include "sanger/letters.h"
#include "sanger/vector_iupac.h"
#include "sanger/vyre_abstract.h"

namespace {
// Records every occurrence of seq in the sample as its Left or Right hit (the last in
// each half wins); true when there was one.
bool SearchOne(TBasicSample& sample, const std::string& seq, const std::string& name) {
  if (seq.empty()) return false;
  const int half = sample.NoOfBases() / 2;
  const int len = static_cast<int>(seq.size());
  bool found = false;
  // Positions count from 1, and a result of 0 or less ends the loop. The search resumes one base
  // after the last hit, so overlapping copies count: "AA" in "AAA" is found at 1 and 2.
  for (int a = sample.Search(seq, 1); a > 0; a = sample.Search(seq, a + 1)) {
    // The start of the hit picks the side. With 10 bases half is 5: a hit starting at 4 is Left,
    // one starting at 5 is Right.
    RDetectedVector& hit = a < half ? sample.Vectors.Left : sample.Vectors.Right;
    // Ends is inclusive: 4 bases starting at 3 end at 6.
    hit = RDetectedVector{a, a + len - 1, name, seq};
    found = true;
  }
  return found;
}
}  // namespace

// The search list goes with the records; otherwise removed entries would still be found.
void TVectorDetector::Clear() {
  FVectors.clear();
  VectorSequences.clear();
  VectorNames.clear();
}

void TVectorDetector::Add(std::string_view name, std::string_view value, bool active) {
  FVectors.push_back(TVector::Make(name, value, active));
}

void TVectorDetector::Add(const TVector& vector) { FVectors.push_back(vector); }

const TVector& TVectorDetector::Item(int position) const {
  if (position < 0 || position >= Count()) FailInvariant(std::to_string(position));
  return FVectors[static_cast<std::size_t>(position)];
}

std::string TVectorDetector::GetName(int position) const { return Item(position).Name(); }
std::string TVectorDetector::GetValue(int position) const { return Item(position).Value(); }
bool TVectorDetector::ItemIsActive(int position) const { return Item(position).Active(); }

void TVectorDetector::SaveToFile(const std::string& fileName) const {
  std::string data;
  data.reserve(FVectors.size() * TVector::kSize);
  // Records go out as raw bytes, including those past the text lengths, which keeps a reloaded and
  // saved database identical.
  for (const TVector& v : FVectors) data.append(reinterpret_cast<const char*>(v.Bytes.data()), v.Bytes.size());
  std::string err;
  if (!WriteFileAtomic(fileName, data, &err)) throw EVectorDB("Cannot write the vector database: " + err);
}

void TVectorDetector::LoadFromFile(const std::string& fileName) {
  std::error_code ec;
  // The error_code overload does not throw a filesystem exception, so a failed check ends in
  // EVectorDB like the other failures.
  if (!std::filesystem::is_regular_file(fileName, ec))
    throw EVectorDB("Vector database not found: \"" + fileName + "\"");
  std::string data, err;
  if (!ReadWholeFile(fileName, data, &err)) throw EVectorDB("Cannot read the vector database: " + err);
  // Checked before the first record is added, so a damaged file leaves the database unchanged. An
  // empty file passes and adds nothing.
  if (data.size() % TVector::kSize != 0)
    throw EVectorDB("Vector database \"" + fileName + "\" is damaged: its size (" + std::to_string(data.size()) +
                    " bytes) is not a whole number of " + std::to_string(TVector::kSize) + "-byte records.");
  FVectors.reserve(FVectors.size() + data.size() / TVector::kSize);
  for (std::size_t at = 0; at < data.size(); at += TVector::kSize) {
    TVector v;
    for (std::size_t k = 0; k < TVector::kSize; ++k) v.Bytes[k] = static_cast<unsigned char>(data[at + k]);
    FVectors.push_back(v);
  }
  // Covers the records held before the load as well, since loading appends.
  RebuildSearchLists();
}

void TVectorDetector::RebuildSearchLists() {
  VectorSequences.clear();
  VectorNames.clear();
  for (const TVector& v : FVectors) {
    if (!v.Active()) continue;
    // Sequence and name are pushed as a pair; both lists must keep the same length and order, as
    // they are read by one index.
    VectorSequences.push_back(v.Value());
    VectorNames.push_back(v.Name());
  }
  if (AutoExtrapolate) {
    // Expansion can drop or multiply entries, so it edits both lists. It also upper-cases the
    // sequences, which is why the loop below is skipped.
    ExpandIupacEntries(VectorSequences, VectorNames, Log);
    return;
  }
  for (std::string& s : VectorSequences)
    for (char& c : s) c = UpCaseAscii(c);
}

void TVectorDetector::DetectVectors(TBasicSample& sample) {
  // A sample with cells keeps its base text as a cache; searching must see the cells.
  if (auto* cells = dynamic_cast<TVyreAbstract*>(&sample); cells && cells->NoOfBases() > 0) cells->Bases();
  sample.VectorsClearColor();
  int hits = 0;
  for (std::size_t i = 0; i < VectorSequences.size(); ++i) {
    // The counter moves only when the search succeeded, and once per sequence however often it
    // occurs. The second sequence found ends the whole search.
    if (SearchOne(sample, VectorSequences[i], VectorNames[i]) && ++hits == 2) return;
    if (SearchOne(sample, ReverseComplement(VectorSequences[i]), VectorNames[i]) && ++hits == 2) return;
  }
}

std::string TVectorDetector::CleanVectors(std::string_view bases, bool keep, std::string& cleanedVectors) const {
  std::string result(bases);
  cleanedVectors.clear();
  for (std::size_t i = 0; i < VectorSequences.size(); ++i) {
    const std::string& s = VectorSequences[i];
    if (s.empty()) continue;
    // Each entry is searched in what earlier entries left over, so the order of the list can
    // change the result.
    std::size_t at = FindNoCase(result, s);
    if (at != std::string::npos) {
      // Entry GGC in TTGGCAA is found at 2: the result is AA, or GGCAA with keep.
      result.erase(0, keep ? at : at + s.size());
    } else {
      // The reverse complement is tried only when the forward search fails, so one entry cuts at
      // most once.
      const std::string r = ReverseComplement(s);
      at = FindNoCase(result, r);
      if (at == std::string::npos) continue;
      // Entry GGC is searched here as GCC. In TTGCCAA it is found at 2: the result is TT, or TTGCC
      // with keep.
      result.erase(keep ? at + r.size() : at);
    }
    if (!cleanedVectors.empty()) cleanedVectors += ", ";
    cleanedVectors += VectorNames[i];
  }
  return result;
}
