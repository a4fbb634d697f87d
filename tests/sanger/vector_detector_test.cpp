#include "sanger/vector_detector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "kestro/ram_log.h"
#include "kestro/whole_file.h"
#include "sanger/basic_sample.h"
#include "sanger/dna_utils.h"
#include "sanger/invariant.h"
#include "sanger/vector_iupac.h"
#include "sanger/vyre_abstract.h"
#include "test_data.h"

namespace {
// A plain sample over a given base text.
class TextSample : public TBasicSample {
public:
  TextSample(TRamLog* log, std::string bases) : TBasicSample(log) { FBases = std::move(bases); }
};

// One raw record with the given lengths and texts; the rest of each field is filled with
// a marker byte, which a faithful writer must keep.
std::string RawRecord(unsigned char active, std::string_view name, std::string_view value, char filler) {
  std::string r(TVector::kSize, filler);
  r[0] = static_cast<char>(active);
  r[1] = static_cast<char>(name.size());
  r.replace(2, name.size(), name);
  r[257] = static_cast<char>(value.size());
  r.replace(258, value.size(), value);
  return r;
}

TVectorDetector DetectorWith(std::initializer_list<std::pair<const char*, const char*>> vectors) {
  TVectorDetector d;
  for (const auto& [name, value] : vectors) d.Add(name, value, true);
  d.RebuildSearchLists();
  return d;
}

std::string Filler(size_t n) {  // bases that hold no vector of these tests
  std::string s;
  while (s.size() < n) s += "ACAC";
  return s.substr(0, n);
}
}  // namespace

TEST(VectorDatabase, WrittenAndReadBackByteIdentical) {
  const auto dir = testdata::ScratchDir("vector_db_roundtrip");
  // Windows-1252 bytes in a name (e-acute, euro sign), an active flag other than 1, an
  // inactive record, a 255-character value and non-zero bytes past the lengths.
  const std::string raw = RawRecord(1, "pUC19 \xE9\x80", "GTAAAACGACGGCCAGT", 'Z') +
                          RawRecord(7, "M13rev", "caggaaacagctatgac", '\0') +
                          RawRecord(0, "off", "ACGT", '\xFF') +
                          RawRecord(1, std::string(255, 'n'), std::string(255, 'A'), 'q');
  const std::string in = (dir / "in.pDB").string(), out = (dir / "out.pDB").string();
  ASSERT_TRUE(WriteFileAtomic(in, raw));

  TVectorDetector d;
  d.LoadFromFile(in);
  ASSERT_EQ(d.Count(), 4);
  EXPECT_EQ(d.GetName(0), "pUC19 \u00E9\u20AC");
  EXPECT_EQ(d.GetValue(1), "caggaaacagctatgac");
  EXPECT_TRUE(d.ItemIsActive(1));
  EXPECT_FALSE(d.ItemIsActive(2));
  EXPECT_EQ(d.GetValue(3).size(), 255u);
  d.SaveToFile(out);
  EXPECT_EQ(testdata::ReadAll(out), raw);

  // Records made from UTF-8 text come back as the same text, cut to 255 characters.
  TVectorDetector made;
  made.Add("Prim\u00E9r \u20AC \u4E2D", "acgu", true);
  made.Add(std::string(300, 'x'), "", false);
  made.SaveToFile(out);
  EXPECT_EQ(std::filesystem::file_size(out), 2 * TVector::kSize);
  TVectorDetector back;
  back.LoadFromFile(out);
  EXPECT_EQ(back.GetName(0), "Prim\u00E9r \u20AC ?");
  EXPECT_EQ(back.GetValue(0), "acgu");
  EXPECT_EQ(back.GetName(1), std::string(255, 'x'));
  EXPECT_FALSE(back.ItemIsActive(1));
  EXPECT_EQ(back.VectorSequences, std::vector<std::string>{"ACGT"});
}

TEST(VectorDatabase, LoadingAppendsAndRefusesPartialRecords) {
  const auto dir = testdata::ScratchDir("vector_db_bad");
  const std::string good = (dir / "good.pDB").string();
  ASSERT_TRUE(WriteFileAtomic(good, RawRecord(1, "V1", "GGAAC", '\0')));
  TVectorDetector d;
  d.LoadFromFile(good);
  d.LoadFromFile(good);
  EXPECT_EQ(d.Count(), 2) << "loading appends";

  const std::string empty = (dir / "empty.pDB").string();
  ASSERT_TRUE(WriteFileAtomic(empty, ""));
  d.LoadFromFile(empty);
  EXPECT_EQ(d.Count(), 2);

  for (const size_t size : {size_t{1}, TVector::kSize - 1, TVector::kSize * 2 + 1}) {
    const std::string bad = (dir / ("bad" + std::to_string(size))).string();
    ASSERT_TRUE(WriteFileAtomic(bad, std::string(size, '\x01')));
    EXPECT_THROW(d.LoadFromFile(bad), EVectorDB) << size;
    EXPECT_EQ(d.Count(), 2) << "a damaged file adds nothing";
  }
  EXPECT_THROW(d.LoadFromFile((dir / "missing.pDB").string()), EVectorDB);
  EXPECT_THROW(d.LoadFromFile(dir.string()), EVectorDB);
  EXPECT_THROW(d.GetName(2), EInvariant);
  EXPECT_THROW(d.ItemIsActive(-1), EInvariant);
  d.Clear();
  EXPECT_EQ(d.Count(), 0);
  EXPECT_TRUE(d.VectorSequences.empty());
}

TEST(VectorIupac, ExpandsInTableOrderAndUpperCases) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> records;  // name, value
    std::vector<std::string> seqs, names;
  };
  const Case cases[] = {
      {{{"P1", "ACGTNA"}}, {"ACGTGA", "ACGTAA", "ACGTTA", "ACGTCA"}, {"P1", "P1", "P1", "P1"}},
      {{{"P", "HR"}}, {"AA", "AG", "CA", "CG", "TA", "TG"}, {"P", "P", "P", "P", "P", "P"}},
      // Copies go after the entries already listed.
      {{{"P1", "AR"}, {"P2", "cc"}}, {"CC", "AA", "AG"}, {"P2", "P1", "P1"}},
      // Lower-case codes are not expanded; U is T; empty values go.
      {{{"L", "acgun"}, {"E", ""}, {"U", "UUu"}}, {"ACGTN", "TTT"}, {"L", "U"}},
  };
  for (const Case& c : cases) {
    TVectorDetector d;
    for (const auto& [n, v] : c.records) d.Add(n, v, true);
    d.Add("inactive", "GGGG", false);
    d.RebuildSearchLists();
    EXPECT_EQ(d.VectorSequences, c.seqs);
    EXPECT_EQ(d.VectorNames, c.names);
  }
}

TEST(VectorIupac, AnEntryWithTooManyVariantsIsLeftOutWithAWarning) {
  TRamLog log;
  TVectorDetector d;
  d.Log = &log;
  d.Add("wide", "ANNNNNNNA", true);   // 4^7 variants
  d.Add("edge", "NNNNNN", true);      // 4^6 = the cap
  d.Add("plain", "GGAAC", true);
  d.RebuildSearchLists();
  EXPECT_EQ(d.VectorSequences.size(), kMaxIupacVariants + 1);
  EXPECT_EQ(d.VectorSequences.front(), "GGAAC");
  EXPECT_EQ(std::count(d.VectorNames.begin(), d.VectorNames.end(), "wide"), 0);
  const std::string lines = log.Text();
  EXPECT_NE(lines.find("Vector wide"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Vector edge"), std::string::npos) << lines;
}

TEST(VectorDetection, HitsOnBothStrandsAreStoredOnTheSample) {
  TRamLog log;
  // 100 bases: V1 forward at 5 and again at 20, V2 reverse complemented at 60, V3
  // forward at 30 (after two vectors were found it is not searched).
  std::string bases = Filler(100);
  bases.replace(4, 6, "GGATCA");
  bases.replace(19, 6, "GGATCA");
  bases.replace(59, 7, ReverseComplement("TTGACCA"));
  bases.replace(29, 5, "CGTTT");
  TextSample s(&log, bases);
  TVectorDetector d = DetectorWith({{"V1", "ggatca"}, {"V2", "TTGACCA"}, {"V3", "CGTTT"}});
  s.Vectors.Detector = &d;
  s.Vectors.Right = {90, 95, "stale", "X"};
  s.DetectVectors();
  EXPECT_EQ(s.Vectors.Left.Starts, 20);
  EXPECT_EQ(s.Vectors.Left.Ends, 25);
  EXPECT_EQ(s.Vectors.Left.Name, "V1");
  EXPECT_EQ(s.Vectors.Left.Value, "GGATCA");
  EXPECT_EQ(s.Vectors.Right.Starts, 60);
  EXPECT_EQ(s.Vectors.Right.Ends, 66);
  EXPECT_EQ(s.Vectors.Right.Name, "V2");
  EXPECT_EQ(s.Vectors.Right.Value, ReverseComplement("TTGACCA"));
  EXPECT_EQ(s.DetectedVectors(), "V1, V2");

  // A hit at exactly half the length belongs to the right end; no hit clears both.
  std::string half = Filler(100);
  half.replace(49, 5, "CGTTT");
  TextSample h(&log, half);
  d.DetectVectors(h);
  EXPECT_FALSE(h.Vectors.Left.Exists());
  EXPECT_EQ(h.Vectors.Right.Starts, 50);
  TextSample none(&log, Filler(100));
  none.Vectors.Left = {1, 3, "old", "AAA"};
  d.DetectVectors(none);
  EXPECT_FALSE(none.Vectors.Left.Exists());
  EXPECT_FALSE(none.Vectors.Right.Exists());
}

TEST(VectorDetection, CuttingOnBothStrandsWithAndWithoutKeep) {
  struct Case {
    const char* bases;
    bool keep;
    const char* expected;
    const char* names;
  };
  const Case cases[] = {
      {"TTGGAACTTT", false, "TTT", "V1"},
      {"TTGGAACTTT", true, "GGAACTTT", "V1"},
      {"AAGTTCCAA", false, "AA", "V1"},        // reverse complement: cut after it
      {"AAGTTCCAA", true, "AAGTTCC", "V1"},
      {"ttggaacttt", false, "ttt", "V1"},      // letter case of the bases ignored
      {"CCGGAACAGATTACTGAAGG", false, "AGATTA", "V1, V2"},  // both ends of one read
      {"CCGGAACAGATTACTGAAGG", true, "GGAACAGATTACTGAA", "V1, V2"},
      {"ACGTACGT", false, "ACGTACGT", ""},
      {"AAAACCCCTTTT", false, "AAAACCCCTTTT", ""},  // the inactive record is not cut
  };
  TVectorDetector d;
  d.Add("V1", "GGAAC", true);
  d.Add("V2", "TTCAG", true);
  d.Add("Off", "CCCC", false);
  d.RebuildSearchLists();
  for (const Case& c : cases) {
    std::string names = "junk";
    EXPECT_EQ(d.CleanVectors(c.bases, c.keep, names), c.expected) << c.bases << " keep=" << c.keep;
    EXPECT_EQ(names, c.names) << c.bases;
  }
  d.Keep = true;
  EXPECT_EQ(d.CleanVectors("TTGGAACTTT"), "GGAACTTT");
  TVectorDetector empty;
  EXPECT_EQ(empty.CleanVectors("TTGGAACTTT"), "TTGGAACTTT");
}

TEST(VectorDetection, ASampleWithCellsIsSearchedAndCutOnBothStrands) {
  // Left end: vector forward; right end: a primer on the reverse strand. The database
  // holds both in lower case and with an ambiguity code, as users type them.
  const std::string insert = "TTTTGGGGCCCCAAAATTTTGGGGCCCCAAAA";
  const std::string bases = "AC" + std::string("GTAAAACGACGGCCAGT") + insert +
                            ReverseComplement("CAGGAAACAGCTATGAC") + "CA";
  TRamLog log;
  TVyreAbstract s(&log);
  s.setNoBases(static_cast<int>(bases.size()));
  s.SetBases(bases);
  TVectorDetector d;
  d.Add("M13fwd", "gtaaaacgacggccagt", true);
  d.Add("M13rev", "CAGGAAACAGCTATGAM", true);  // M: A or C
  d.RebuildSearchLists();
  s.Vectors.Detector = &d;
  s.DetectVectors();
  EXPECT_EQ(s.Vectors.Left.Starts, 3);
  EXPECT_EQ(s.Vectors.Left.Ends, 19);
  EXPECT_EQ(s.Vectors.Right.Starts, 3 + 17 + static_cast<int>(insert.size()));
  EXPECT_EQ(s.Vectors.Right.Ends, static_cast<int>(bases.size()) - 2);
  EXPECT_EQ(s.Vectors.Right.Value, ReverseComplement("CAGGAAACAGCTATGAC"));
  EXPECT_EQ(s.DetectedVectors(), "M13fwd, M13rev");

  EXPECT_EQ(d.CleanVectors(s.Bases(), false, s.CleanedVectors), insert);
  EXPECT_EQ(s.CleanedVectors, "M13fwd, M13rev");
  EXPECT_EQ(d.CleanVectors(s.Bases(), true, s.CleanedVectors), bases.substr(2, bases.size() - 4));

  // A change of the cells is seen by the next detection.
  s.SetBases(Filler(bases.size()));
  s.DetectVectors();
  EXPECT_EQ(s.DetectedVectors(), "");
}
