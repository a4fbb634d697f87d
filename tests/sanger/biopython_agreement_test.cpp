// The FASTA and GenBank readers against Biopython reading the same packaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "sanger/multi_fasta.h"
#include "sanger/multi_genbank.h"
#include "test_data.h"

namespace {
using Rec = std::map<std::string, std::string>;
const std::string kScript = std::string(TEST_SOURCE_DIR) + "/scripts/bio_records.py";

// Records by file, from one run of the script over all the files.
std::map<std::string, std::vector<Rec>> Biopython(const std::string& mode,
                                                  const std::vector<std::string>& paths) {
  // The mode stays unquoted so that "fasta 10" reaches the script as two arguments. Each path is
  // put in single quotes, which keeps blanks intact but means that a path must not contain a
  // single quote.
  std::string cmd = testdata::kPython + " " + kScript + " " + mode;
  for (const auto& p : paths) cmd += " '" + p + "'";
  std::istringstream in(testdata::RunCommand(cmd));
  std::map<std::string, std::vector<Rec>> out;
  // Points into the map entry of the current file. Entries of a std::map do not move when others
  // are added, so the pointer stays good until the next FILE line replaces it.
  std::vector<Rec>* recs = nullptr;
  for (std::string line; std::getline(in, line);) {
    // "FILE" and the tab are five characters, so the rest is the path. The entry is created here
    // even if no REC follows, which lets a file without records be found as an empty list. Field
    // lines before the first REC are dropped, and a value keeps any further tabs.
    if (line.starts_with("FILE\t")) recs = &out[line.substr(5)];
    else if (line == "REC" && recs) recs->emplace_back();
    else if (const size_t tab = line.find('\t'); tab != std::string::npos && recs && !recs->empty())
      recs->back()[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return out;
}

// Gives an empty string for blank input, so a missing field shows up as a mismatch and not as a
// crash.
std::string FirstWord(const std::string& s) {
  std::istringstream in(s);
  std::string w;
  in >> w;
  return w;
}

// Runs of blanks and line breaks become one blank, so the way a field was wrapped does not affect
// the comparison.
std::string Words(const std::string& s) {
  std::istringstream in(s);
  std::string w, out;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Changes ASCII letters only; 'a' (97) becomes 'A' (65).
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Index v selects from both arrays, and the tests also take v == 0 to mean the viewer, so the
// order must stay the same in all these places.
const char* const kVariantNames[] = {"viewer", "console"};
const TSeqFileVariant kVariants[] = {TSeqFileVariant::Viewer, TSeqFileVariant::Console};
}  // namespace

// Protein files (*.pro, f001, f003, fa01, protein_lib.fa, *.faa) are left out: the plain-
// sequence cleaning turns every amino-acid letter outside the DNA alphabet into N.
TEST(BiopythonAgreement, FastaFilesGiveTheSameRecords) {
  const std::string fa = testdata::kBioDoc + "/Fasta/", gb = testdata::kBioDoc + "/GenBank/";
  const std::string files[] = {
      fa + "centaurea.nu", fa + "elderberry.nu", fa + "lavender.nu", fa + "lupine.nu",
      fa + "phlox.nu",     fa + "sweetpea.nu",   fa + "wisteria.nu", fa + "f002",
      fa + "dups.fasta",   fa + "nucleotide_lib.fa.gz", gb + "NC_005816.fna.gz",
      gb + "NC_005816.ffn.gz"};
  const auto dir = testdata::ScratchDir("bio_fasta");
  std::vector<std::string> paths;
  for (const std::string& file : files) {
    const std::string src = testdata::RealFile(file);
    // Every copy ends in .fasta whatever its source was called, so a source named f002 becomes
    // f002.fasta. The full path is also the key under which the script's records are found.
    paths.push_back((dir / (std::filesystem::path(src).filename().string() + ".fasta")).string());
    std::filesystem::copy_file(src, paths.back(), std::filesystem::copy_options::overwrite_existing);
  }
  // The script runs once per variant, with a different argument for each, so each reader is held
  // against its own expected records.
  const auto bioViewer = Biopython("fasta 10", paths), bioConsole = Biopython("fasta 4", paths);
  for (const std::string& path : paths) {
    for (int v = 0; v < 2; ++v) {
      SCOPED_TRACE(path + " " + kVariantNames[v]);
      const auto& bio = (v == 0 ? bioViewer : bioConsole).at(path);
      TRamLog log;
      TMultiFasta multi(&log);
      multi.Variant = kVariants[v];
      EXPECT_EQ(multi.LoadFromFile(path, false), !bio.empty());
      // Fatal on a mismatch, since the loop below indexes bio by the reader's count.
      ASSERT_EQ(multi.Count(), static_cast<int>(bio.size()));
      for (int i = 0; i < multi.Count(); ++i) {
        const TFastaObj& rec = multi.getFasta(i);
        EXPECT_EQ(rec.Comment(), ">" + bio[i].at("NAME")) << i;
        EXPECT_EQ(rec.Bases(), bio[i].at("BASES")) << i;
      }
    }
  }
}

TEST(BiopythonAgreement, GenBankFilesGiveTheSameFields) {
  const std::string gb = testdata::kBioDoc + "/GenBank/";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(gb)) {
    const std::string name = e.path().filename().string();
    // Biopython itself refuses these three.
    if (name.starts_with("no_origin_no_end") || name.starts_with("invalid_product") ||
        name.starts_with("invalid_structured_comment") || name.find(".bgz") != std::string::npos)
      continue;
    // The endings exclude each other (a .gbk name does not end in .gb), so a file is added once at
    // most, packed or not.
    for (const char* ext : {".gb", ".gbk", ".gbwithparts"})
      if (name.ends_with(ext) || name.ends_with(std::string(ext) + ".gz")) files.push_back(e.path());
  }
  // Guards against a folder that is missing most of its files, where the loops below would pass
  // with little compared.
  ASSERT_GE(files.size(), 40u);
  std::vector<std::string> paths;
  for (const std::string& file : files) paths.push_back(testdata::RealFile(file));
  const auto bioAll = Biopython("genbank", paths);
  for (const std::string& path : paths) {
    const auto& bio = bioAll.at(path);
    for (int v = 0; v < 2; ++v) {
      SCOPED_TRACE(path + " " + kVariantNames[v]);
      // A file whose records all have fewer than 5 bases leaves this empty for the console, and
      // the load is then expected to return false.
      std::vector<Rec> want;
      for (const Rec& r : bio)  // the console drops records of fewer than 5 bases
        if (v == 0 || r.at("BASES").size() >= 5) want.push_back(r);
      TRamLog log;
      TMultiGbk multi(&log);
      multi.Variant = kVariants[v];
      EXPECT_EQ(multi.LoadFromFile(path), !want.empty());
      ASSERT_EQ(multi.Count(), static_cast<int>(want.size()));
      for (int i = 0; i < multi.Count(); ++i) {
        const TBank& b = multi.getBank(i).Records;
        std::string def = b.DEFINITION;
        // Removes a single closing full stop, since the script's definition is compared without
        // one; "x.." would still keep one.
        if (def.ends_with('.')) def.pop_back();
        // LOCUS holds more than the name, so only its first word is compared.
        EXPECT_EQ(FirstWord(b.LOCUS), want[i].at("NAME"));
        EXPECT_EQ(def, want[i].at("DEFINITION"));
        EXPECT_EQ(Words(b.ACCESSION), want[i].at("ACCESSION"));
        EXPECT_EQ(FirstWord(b.VERSION), want[i].at("VERSION"));
        EXPECT_EQ(Upper(b.ORIGIN), want[i].at("BASES"));
      }
    }
  }
}
