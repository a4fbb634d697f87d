// Helpers of the import tests: samples of either program, Biopython's view of an ABIF
// file and io_lib's view of an SCF file.
#pragma once
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kestro/ram_log.h"
#include "sanger/vyre_import.h"
#include "test_data.h"

namespace importtest {

struct Imported {
  std::unique_ptr<TRamLog> log = std::make_unique<TRamLog>();
  std::unique_ptr<TVyreImport> sample;
  bool ok = false;
};

inline Imported Import(const std::string& path, const RImportProfile& profile) {
  Imported r;
  r.log->SetVerbosity(lvVerbose);
  r.sample = std::make_unique<TVyreImport>(r.log.get(), profile);
  r.ok = r.sample->ImportChromatogram(path);
  return r;
}

struct NamedProfile {
  const char* name;
  RImportProfile profile;
};
inline const NamedProfile kProfiles[] = {{"viewer", ViewerImportProfile()}, {"console", ConsoleImportProfile()}};

inline std::vector<int> Numbers(const std::string& text) {
  std::vector<int> v;
  std::istringstream in(text);
  int x;
  while (in >> x) v.push_back(x);
  return v;
}

// Tag name -> the rest of its line, as tests/scripts/abif_biopython.py prints them.
inline std::map<std::string, std::string> Biopython(const std::string& path) {
  const std::string out = testdata::RunCommand(testdata::kPython + " '" + TEST_SOURCE_DIR +
                                               "/scripts/abif_biopython.py' '" + path + "'");
  std::map<std::string, std::string> tags;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t sp = line.find(' ');
    tags[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
  }
  return tags;
}

struct ScfBase {
  char letter;
  int peak;  // 0-based sample index as stored
};

// The bases of an SCF file as io_lib's scf_dump prints them.
inline std::vector<ScfBase> ScfDumpBases(const std::string& path) {
  std::istringstream in(testdata::RunCommand("scf_dump '" + path + "'"));
  std::vector<ScfBase> bases;
  std::string line;
  bool inBases = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inBases = line == "[Bases]";
      continue;
    }
    if (!inBases || line.empty()) continue;
    std::istringstream f(line);
    ScfBase b{};
    f >> b.letter >> b.peak;
    bases.push_back(b);
  }
  return bases;
}

// The bases io_lib's extract_seq reads, line breaks removed.
inline std::string ExtractSeq(const std::string& path) {
  std::string out = testdata::RunCommand("extract_seq '" + path + "'"), seq;
  for (char c : out)
    if (c != '\n' && c != '\r') seq += c;
  return seq;
}

}  // namespace importtest
