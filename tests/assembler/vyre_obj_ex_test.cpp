// The console's sample class: its own fields, and the 4.00.01 stream that project files
// embed, read back by the library's own-format reader and by an independent script.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

#include "assembler/vyre_obj_ex.h"
#include "sanger/universal_importer.h"
#include "sanger/scf_fixture.h"
#include "test_data.h"

namespace {

// Imports one real trace and passes on sample 0 under its derived type. The result is null if the
// sample is of another class, and the checks here don't stop the test, so a caller must assert the
// pointer before using it.
std::unique_ptr<TVyreObjEx> ImportReal(const std::string& gz) {
  TUniversalImporter imp(nullptr, ConsoleSampleImporterProfile());
  imp.RecomputeQVs = false;
  EXPECT_EQ(imp.ImportSamples(testdata::RealFile(gz), true), 1) << imp.RamLog().RawText();
  auto owned = imp.TakeVyr(0);
  auto* ex = dynamic_cast<TVyreObjEx*>(owned.get());
  EXPECT_NE(ex, nullptr);
  // Ownership is given up before the same pointer is wrapped again below; with two owners the
  // sample would be deleted twice.
  owned.release();
  return std::unique_ptr<TVyreObjEx>(ex);
}

// Runs the script on the file and splits each output line at its first tab, so "record", a tab and
// "978" become m["record"] = "978". Lines without a tab are skipped, and a repeated key keeps its
// last value.
std::map<std::string, std::string> ScriptFields(const std::string& file) {
  const std::string out =
      testdata::RunCommand(testdata::kPython + " " + TEST_SOURCE_DIR "/scripts/vyre41_header.py '" + file + "'");
  std::map<std::string, std::string> m;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) m[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return m;
}

TEST(VyreObjEx, NewAndClearedSampleFields) {
  TVyreObjEx s;
  const double now = NowAsDayCount();
  // The stamps count days, so the tolerance is five seconds: 5 / 86400, about 0.00006 of a day.
  EXPECT_NEAR(s.DateAdd, now, 1.0 / 86400 * 5);
  EXPECT_EQ(s.DateAdd, s.DateModify);
  EXPECT_EQ(s.QVGraph.Width(), 1);
  EXPECT_EQ(s.QVGraph.Height(), 1);
  s.CommentEx = "x";
  s.Checked = s.Disabled = true;
  // A size other than 1 x 1 is needed here, or the check after Clear would pass without any reset.
  s.QVGraph.SetSize(40, 20);
  s.Clear();
  EXPECT_EQ(s.CommentEx, "");
  EXPECT_FALSE(s.Checked || s.Disabled);
  EXPECT_EQ(s.QVGraph.Width(), 1);
  EXPECT_EQ(s.ContigClass, '?');
}

// A real trace written as 4.00.01 comes back through the library's reader with its
// bases, QVs, good range and trace, and the script reads the same header fields.
TEST(VyreObjEx, StreamReadsBackAndAgreesWithScript) {
  const auto dir = testdata::ScratchDir("vyre41_real");
  auto s = ImportReal(testdata::kBioDoc + "/Abi/310.ab1.gz");
  // Stops the test on a null sample, before anything below dereferences it.
  ASSERT_TRUE(s && s->NoOfBases() > 10);
  s->Checked = true;
  s->ContigClass = 'A';
  s->AsmOffset = 7;
  // The two bytes C3 A9 are one accented letter in UTF-8 and the single byte E9 in CP-1252.
  s->RamLog().AddInfo("caf\xC3\xA9 line");
  const std::string file = (dir / "310.vyr").string();
  s->SaveToFile(file);

  TRamLog log;
  TVyreStream back(&log);
  ASSERT_TRUE(back.LoadFromFile(file)) << log.RawText();
  EXPECT_EQ(back.Bases(), s->Bases());
  EXPECT_EQ(back.GoodBases(), s->GoodBases());
  EXPECT_EQ(back.NoOfSamples(), s->NoOfSamples());
  EXPECT_EQ(back.AsmOffset, 7);
  EXPECT_EQ(back.ContigClass, 'A');
  EXPECT_EQ(back.StoredFileName, s->FileName());
  // Bases and samples are numbered from 1, so the loops include the count itself.
  for (int i = 1; i <= s->NoOfBases(); ++i) {
    ASSERT_EQ(back.getQV(i), s->getQV(i)) << i;
    ASSERT_EQ(back.getPtr2Smpl(i), s->getPtr2Smpl(i)) << i;
  }
  for (int i = 1; i <= s->NoOfSamples(); i += 97) ASSERT_EQ(back.getSample(i).HeightG, s->getSample(i).HeightG);
  EXPECT_NE(log.RawText().find("caf\xC3\xA9 line"), std::string::npos) << log.RawText();

  // Looking up a key the script did not print yields an empty string, so a missing field shows up
  // as a failed comparison.
  auto f = ScriptFields(file);
  EXPECT_EQ(f["magic"], "DNA Tolvo VyrEx ");
  EXPECT_EQ(f["version"], "4.00.01         ");
  EXPECT_EQ(f["record"], "978");
  // One record more than there are samples: 1000 samples would give 12 * 1001 = 12012 bytes.
  EXPECT_EQ(f["trace_bytes"], std::to_string(12 * (s->NoOfSamples() + 1)));
  EXPECT_EQ(f["cell_bytes"], std::to_string(36 * (s->NoOfBases() + 1)));
  EXPECT_EQ(f["parent"], std::to_string(bfABI));
  EXPECT_EQ(f["bases"], std::to_string(s->NoOfBases()));
  EXPECT_EQ(f["samples"], std::to_string(s->NoOfSamples()));
  EXPECT_EQ(f["good_start"], std::to_string(s->GoodQVStart()));
  EXPECT_EQ(f["good_end"], std::to_string(s->LastGoodBase()));
  EXPECT_EQ(f["contig_class"], "A");
  EXPECT_EQ(f["checked"], "1");
  EXPECT_EQ(f["disabled"], "0");
  EXPECT_EQ(f["string0"], s->FileName());
  EXPECT_EQ(f["string1"], s->Comment());
  EXPECT_EQ(f["string2"], ">");
  EXPECT_EQ(f["string6"], "Tag");
  EXPECT_EQ(f["string7"], "Tag");
  EXPECT_NE(f["string5"].find("caf\xC3\xA9 line"), std::string::npos);  // through CP-1252 and back
  EXPECT_EQ(f["letters"], s->Bases());
  EXPECT_EQ(f["rest"], std::to_string(12 * (s->NoOfSamples() + 1)));
}

TEST(VyreObjEx, EmptyCommentsWrittenAsMarkAndKept) {
  TVyreObjEx s;
  s.AppendBaseAtEnd2('A', 20);
  s.AppendBaseAtEnd2('C', 30);
  ASSERT_TRUE(s.Comment().empty());
  TKestroMemStream m;
  s.WriteToStream(&m);
  // Writing changes the sample itself: its empty comments become the mark, not just their copies
  // in the stream.
  EXPECT_EQ(s.Comment(), ">");
  EXPECT_EQ(s.CommentEx, ">");
  TVyreObjEx back;
  // Writing leaves the position behind the data, so the stream is rewound before reading.
  m.SetPosition(0);
  ASSERT_TRUE(back.ReadFromStream(&m));
  EXPECT_EQ(back.Bases(), "AC");
  EXPECT_EQ(back.Comment(), ">");
  EXPECT_FALSE(back.HasChroma());
}

TEST(VyreObjEx, BrokenFileGivesMinusOne) {
  const auto dir = testdata::ScratchDir("vyre41_broken");
  const std::string file = (dir / "bad.vyr").string();
  {
    std::ofstream out(file, std::ios::binary);
    // The first 16 characters equal the magic of a good file; only 10 follow, fewer than the 16 of
    // the version text, so the load has to fail after the magic.
    out << "DNA Tolvo VyrEx not really";
  }
  TVyreObjEx s;
  EXPECT_EQ(s.LoadFromFile(file), -1);
  EXPECT_NE(s.RamLog().RawText().find("#6#"), std::string::npos) << s.RamLog().RawText();
  EXPECT_EQ(s.LoadFromFile((dir / "none.vyr").string()), -1);
}

}  // namespace
