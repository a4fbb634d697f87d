// The project file's bytes: what is written reads back, the fixed offsets hold, version 3
// files read, and damaged files are refused or reported, never trusted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assembler/project_file_format.h"
#include "kestro/mem_stream.h"

namespace {

// A project with mostly distinct, non-default values, so that a field written or read in another's
// place shows up. The offset and damage tests rely on these numbers and on the sample lengths 3, 0
// and 100.
RProjectFile Sample() {
  RProjectFile p;
  p.InitialFiles = 5;
  p.TotalMismatches = 7;
  p.QVTreshold = 25;
  p.LowQualityInput = true;
  p.InvalidFileOp = 2;
  p.AutoSaveContig = true;
  p.ShowVectors = true;
  // Each colour slot gets its own multiple, so a shifted or repeated slot changes the result.
  for (std::size_t c = 0; c < kProjectColors; ++c) p.Colors[c] = static_cast<std::int32_t>(0x010203 * (c + 1));
  p.RulerOffset = -4;
  p.EditCounter = 2;
  // Entry 0 is a blank placeholder and the edits proper start at 1, so the list holds one entry
  // more than EditCounter.
  p.Edits = {{0, 0, 0}, {'A', 'C', 1}, {'-', 'G', 2}};
  p.EngTrim = {61, 17, 21};
  p.EngScor = {10, -9, -20};
  p.EngAsm = {18, 65, 20};
  p.EngSNP = {51, 52, 53};
  p.BatchType = 2;
  p.AlignmentMode = 3;
  p.FixHomopolymers = false;
  p.MaximImport = 300;
  p.TrusFastaFiles = true;
  p.RecomputeQVs = true;
  p.SmplUnAssem = {"/data/a.ab1", "/data/b.scf"};
  p.SmplInvalid = {"/data/c.ab1"};
  p.ContigPrefix = "Pré";
  p.ContigExt = ".FASTA";
  p.ReferenceName = "/ref/ref.gbk";
  p.LogText = "#3#line one\r\n#5#warned";
  // Sample data is raw bytes: the first holds a zero byte, which would cut a C string short, and
  // the second is empty.
  p.Samples = {std::string("\0\1\2", 3), "", std::string(100, 'x')};
  return p;
}

std::int32_t At32(const std::string& b, std::size_t at) {
  std::int32_t v;
  // Copied rather than cast because many offsets, such as 1078 and 1138, are not multiples of
  // four. The caller must keep all four bytes inside the string.
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// The file name passed here is only a label for the bytes in memory; it comes back at the head of
// the error messages checked below.
RProjectRead Read(const std::string& bytes, RProjectFile& out) { return ReadProjectFile(bytes, "p.TolvoProj", out); }

}  // namespace

TEST(ProjectFileFormat, WrittenFileReadsBackAndRewritesIdentically) {
  const RProjectFile p = Sample();
  const std::string bytes = WriteProjectFile(p);
  RProjectFile q;
  ASSERT_TRUE(Read(bytes, q).Ok);
  EXPECT_EQ(q.Version, 4);
  // The fixture never sets this count; it comes from the number of samples written.
  EXPECT_EQ(q.SavedSamples, 3);
  EXPECT_EQ(q.Samples, p.Samples);
  EXPECT_EQ(q.SmplUnAssem, p.SmplUnAssem);
  EXPECT_EQ(q.ContigPrefix, "Pré");
  EXPECT_EQ(q.LogText, p.LogText);
  EXPECT_EQ(q.Edits.size(), 3u);
  EXPECT_EQ(q.Edits[2].OrigBase, 'G');
  EXPECT_EQ(q.EngSNP.OverlapArea, 53);
  EXPECT_EQ(q.RulerOffset, -4);
  // Comparing the rewritten bytes also covers the fields not checked one by one: a stored value
  // lost in reading would come out different here.
  EXPECT_EQ(WriteProjectFile(q), bytes);
}

TEST(ProjectFileFormat, FixedOffsetsAndSectionMarkers) {
  RProjectFile p = Sample();
  const std::string b = WriteProjectFile(p);
  EXPECT_EQ(b.substr(0, 32), std::string("TolvoProjectFile") + "4.00.01         ");
  // Two 16-byte texts fill the first 32 bytes, and a zeroed block of 1024 follows, so the settings
  // begin at 1056.
  EXPECT_EQ(b.substr(32, 1024), std::string(1024, '\0'));
  EXPECT_EQ(At32(b, 1056), 3);
  EXPECT_EQ(At32(b, 1060), 5);
  EXPECT_EQ(b[1073], 2);
  EXPECT_EQ(At32(b, 1078), 0x010203);
  EXPECT_EQ(At32(b, 1134), -4);
  EXPECT_EQ(At32(b, 1138), 2);
  EXPECT_EQ(At32(b, 1166), 18);
  EXPECT_EQ(b[1190], 2);
  EXPECT_EQ(b[1191], 3);
  EXPECT_EQ(At32(b, 1194), 300);
  EXPECT_EQ(b.substr(1200, 1024), std::string(1024, '\0'));
  // A marker is stored as a 4-byte length and then its text. The second zeroed block ends at 1200
  // + 1024 = 2224, so the text starts at 2228 and ends at 2237.
  EXPECT_EQ(At32(b, 2224), 9);
  EXPECT_EQ(b.substr(2228, 9), "\r\n#EditMX");
  // Edits take three bytes each. The blank entry 0 fills 2237 to 2239, so edit 1 starts at 2240.
  EXPECT_EQ(b.substr(2240, 3), std::string("AC\1", 3));

  // No edits: the edit marker is followed directly by the next marker.
  p.EditCounter = 0;
  // The list still has its three entries, so this also shows that the counter decides what is
  // written: at zero even the blank entry is left out.
  const std::string e = WriteProjectFile(p);
  EXPECT_EQ(At32(e, 2237), 10);
  EXPECT_EQ(e.substr(2241, 10), "\r\n#Invalid");
}

TEST(ProjectFileFormat, NonPositiveMaximImportReadsAs200) {
  RProjectFile p = Sample(), q;
  p.MaximImport = 0;
  // A zero limit does not refuse the file; the value is replaced on the way in.
  ASSERT_TRUE(Read(WriteProjectFile(p), q).Ok);
  EXPECT_EQ(q.MaximImport, 200);
}

TEST(ProjectFileFormat, RefusedFilesSayWhy) {
  RProjectFile q;
  const std::string head = std::string("TolvoProjectFile") + "4.00.01         ";
  // A known version with only 1032 bytes in all is shorter than the fixed part, so the size is
  // what gets reported. These refusals come back in Error and do not throw.
  EXPECT_EQ(Read(head + std::string(1000, '\0'), q).Error, "  p.TolvoProj is not a valid project file! Size doesn't match");
  EXPECT_EQ(Read(std::string("TolvoProjectFile") + "4.00.02         " + std::string(2000, '\0'), q).Error,
            "  p.TolvoProj is not a valid project file!");
  std::string b = WriteProjectFile(Sample());
  const std::size_t check = b.find("<*>Checkpoint<*>");
  // Changes one letter inside the marker and keeps its length, so everything after it stays in
  // place and only the marker's content can give the damage away.
  b[check + 3] = 'X';
  EXPECT_EQ(Read(b, q).Error, "  p.TolvoProj is corrupted!");
}

// Every prefix of a valid file, and counts that claim more than the file holds, are
// refused or throw; none is read as a project and none allocates what it claims.
TEST(ProjectFileFormat, DamagedCountsAndTruncationsNeverPass) {
  const std::string good = WriteProjectFile(Sample());
  RProjectFile q;
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Starts false so that a read that throws counts as a refusal, just like one that returns
    // without Ok.
    bool ok = false;
    try {
      ok = Read(good.substr(0, n), q).Ok;
    } catch (const std::exception&) {
    }
    ASSERT_FALSE(ok) << "prefix of " << n << " bytes";
  }
  struct Patch {
    std::size_t at;
    std::int32_t value;
    const char* what;
  };
  // The samples end the file, each as a 4-byte length followed by its data. Stepping back over 103
  // data bytes and three lengths lands on the length of the first sample.
  const std::size_t firstSample = good.size() - (3 + 0 + 100) - 3 * 4;
  // 0x7FFFFFFE is the largest counter whose entries, one more than the counter, can still be
  // numbered in 32 bits. The negative values cover counts that would turn huge if taken as
  // unsigned.
  for (const Patch& c : {Patch{1138, 0x7FFFFFFE, "edit counter"}, Patch{1138, -5, "negative edit counter"},
                         Patch{1056, 0x7FFFFFFF, "sample count"}, Patch{1056, -1, "negative sample count"},
                         Patch{firstSample, 0x7FFFFFF0, "sample length"}, Patch{firstSample, -2, "negative length"}}) {
    std::string b = good;
    std::memcpy(b.data() + c.at, &c.value, 4);
    EXPECT_THROW(Read(b, q), std::exception) << c.what;
  }
  // These bytes hold InvalidFileOp, BatchType and AlignmentMode. A value outside the enum must
  // raise the project's own exception, a stricter demand than in the loop above.
  for (std::size_t at : {std::size_t{1073}, std::size_t{1190}, std::size_t{1191}}) {
    std::string b = good;
    b[at] = 9;
    EXPECT_THROW(Read(b, q), EProjectDamaged) << "enum at " << at;
  }
}

// A version 3 file laid out byte by byte: settings record, edits, the sections in their
// older order, and the values version 3 never stored.
TEST(ProjectFileFormat, Version3ReadsWithItsDefaults) {
  // The prefix byte is the length, 16, so the text passed in must be exactly 16 characters long.
  auto short16 = [](const std::string& t) { return std::string(1, '\x10') + t; };
  std::string header = short16("TolvoProjectFile") + short16("3.00.21         ");
  const std::int32_t edits = 2;
  header.append(reinterpret_cast<const char*>(&edits), 4);
  // Two 17-byte strings and the 4-byte edit count make 38 bytes; zeros fill the next 1024.
  header.resize(1062, '\0');
  std::string rec(1179, '\0');
  // Offsets count from the start of the settings record, not of the file, and need not be aligned,
  // as 123 shows.
  auto put = [&rec](std::size_t at, std::int32_t v) { std::memcpy(rec.data() + at, &v, 4); };
  put(0, 1);
  put(4, 4);
  put(12, 30);
  rec[17] = 1;  // batch pattern
  rec[18] = 1;  // copy invalid files
  put(44, 22);
  put(56, 1);
  rec[61] = 1;
  put(64, 0x112233);
  put(123, 9);
  TKestroMemStream s;
  s.WriteInteger(0);
  s.WriteCharacters(header);
  s.WriteCharacters(rec);
  // Two three-byte entries, matching the count in the header. The first is entry 0, so the
  // record's edit counter is 1.
  s.WriteCharacters(std::string("\0AC\0GT", 6));
  s.WriteStringList({"u1"});
  s.WriteStringList({"i1", "i2"});
  // The order is what matters: the third to fifth strings are prefix, extension and reference, and
  // the seventh is the log. The others are fillers that keep the positions.
  for (const char* t : {"x", "y", "pre", ".fas", "/r.gbk", "z", "#3#old log", "w"}) s.WriteStringA(t);
  s.WriteCheckPoint();
  s.WriteInteger(2);
  s.WriteCharacters("ab");

  RProjectFile q;
  ASSERT_TRUE(Read(s.Bytes(), q).Ok);
  EXPECT_EQ(q.Version, 3);
  EXPECT_EQ(q.SavedSamples, 1);
  EXPECT_EQ(q.InitialFiles, 4);
  EXPECT_EQ(q.QVTreshold, 30);
  // The batch byte was stored as 1 but reads as 2, so version 3 values are translated and not
  // copied.
  EXPECT_EQ(q.BatchType, 2);
  EXPECT_EQ(q.InvalidFileOp, 1);
  EXPECT_EQ(q.EngAsm.WordSize, 22);
  EXPECT_EQ(q.EditCounter, 1);
  ASSERT_EQ(q.Edits.size(), 2u);
  EXPECT_EQ(q.Edits[1].OrigBase, 'G');
  EXPECT_TRUE(q.ShowVectors);
  EXPECT_EQ(q.Colors[0], 0x112233);
  EXPECT_EQ(q.RulerOffset, 9);
  EXPECT_EQ(q.SmplInvalid, (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(q.ContigPrefix, "pre");
  EXPECT_EQ(q.ContigExt, ".fas");
  EXPECT_EQ(q.ReferenceName, "/r.gbk");
  EXPECT_EQ(q.LogText, "#3#old log");
  EXPECT_EQ(q.Samples, std::vector<std::string>{"ab"});
  EXPECT_EQ(q.MaximImport, 200);
  EXPECT_TRUE(q.FixHomopolymers);
  EXPECT_EQ(q.EngSNP.ScanDistance, 50);

  // An edit counter beyond the stored edits would size the history from nothing.
  std::string damaged = s.Bytes();
  const std::int32_t huge = 0x7FFFFFF0;
  // Skips the leading integer and the header to reach the edit counter at offset 56 of the
  // settings record, byte 1122 of the file.
  std::memcpy(damaged.data() + 4 + 1062 + 56, &huge, 4);
  EXPECT_THROW(Read(damaged, q), EProjectDamaged);
}
