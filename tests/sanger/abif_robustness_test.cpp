// Damaged copies of the real ABIF files: cut short or with bytes changed, they are refused
// or read consistently, with arrays no larger than a small multiple of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "kestro/ram_log.h"
#include "sanger/abif_reader.h"
#include "test_data.h"

namespace {
// The directory's offset as the header of a whole ABIF file gives it (big-endian, bytes 26-29).
std::uint32_t DirectoryOffset(const std::string& whole) {
  return (std::uint32_t{std::uint8_t(whole[26])} << 24) | (std::uint32_t{std::uint8_t(whole[27])} << 16) |
         (std::uint32_t{std::uint8_t(whole[28])} << 8) | std::uint8_t(whole[29]);
}

std::vector<std::string> RealAbifFiles() {
  std::vector<std::string> files;
  for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "empty.ab1",
                           "no_smpl1.ab1", "nonascii_encoding.ab1", "test.fsa"})
    files.push_back(testdata::RealFile(testdata::kBioDoc + "/Abi/" + name + ".gz"));
  files.push_back(testdata::RealFile(testdata::kEmbossAbi));
  return files;
}

bool Load(TAbiObj& abi, const std::string& bytes) {
  return abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                           "damaged.ab1");
}

std::uint64_t HeldBytes(const TAbiObj& abi) {
  std::uint64_t n = abi.Directories.size() * sizeof(RDirEntry);
  for (int i = 1; i <= 4; ++i) n += 2 * abi.Trace(i).Points.size();
  for (const TSide* s : {&abi.Side1, &abi.Side2})
    n += 2 * s->Ptr2Smpl.size() + s->BaseArray.size() + 2 * s->QvMX.size();
  return n;
}

// What the import step relies on after a successful load.
void ExpectConsistent(const TAbiObj& abi) {
  for (int i = 1; i <= 4; ++i) ASSERT_EQ(abi.Trace(i).Points.size(), abi.NoOfSamples);
  const TSide& s = abi.Side1;
  ASSERT_GE(s.NrOfBases, TAbiObj::kMinBases);
  ASSERT_EQ(s.BaseArray.size(), s.NrOfBases);
  ASSERT_EQ(s.QvMX.size(), s.NrOfBases);
  ASSERT_EQ(s.Ptr2Smpl.size(), s.NrOfBases + 1u);
  for (size_t i = 1; i < s.Ptr2Smpl.size(); ++i) {
    ASSERT_GE(s.Ptr2Smpl[i], 1);
    ASSERT_LE(s.Ptr2Smpl[i], abi.NoOfSamples);
  }
}

}  // namespace

// File end needed by side 1 and the channels: the directory and the tags read.
struct TNeeded {
  std::uint64_t all = 0;   // without side 1's positions
  std::uint64_t ploc = 0;  // end of side 1's positions, which may be cut short
};

TNeeded NeededEnd(const TAbiObj& abi) {
  TNeeded need;
  const RDirEntry& root = abi.H.MainDirectory;
  need.all = root.DataOffset + 28ull * root.NrOfElems;
  for (const RDirEntry& e : abi.Directories) {
    const bool used = e.Name == "FWO_" || (e.Name == "DATA" && e.Number >= 9 && e.Number <= 12) ||
                      ((e.Name == "PBAS" || e.Name == "PCON") && e.Number == 1);
    const std::uint64_t end = e.DataPos() + e.DataSize;
    if (used) need.all = std::max(need.all, end);
    if (e.Name == "PLOC" && e.Number == 1) need.ploc = end;
  }
  return need;
}

TEST(AbifRobustness, TruncatedCopiesAreRefused) {
  for (const std::string& path : RealAbifFiles()) {
    SCOPED_TRACE(path);
    const std::string whole = testdata::ReadAll(path);
    TRamLog fullLog;
    TAbiObj full(fullLog);
    const bool fullOk = Load(full, whole);
    const TNeeded need = NeededEnd(full);
    std::vector<size_t> lengths;
    for (size_t n = 0; n < whole.size(); n += whole.size() / 150 + 1) lengths.push_back(n);
    for (size_t k = 1; k <= 600 && k < whole.size(); ++k) lengths.push_back(whole.size() - k);
    for (size_t n : lengths) {
      TRamLog log;
      log.SetVerbosity(lvVerbose);
      TAbiObj abi(log);
      const bool ok = Load(abi, whole.substr(0, n));
      ASSERT_LE(HeldBytes(abi), 8 * n + 4096);
      if (n < need.all) {
        ASSERT_FALSE(ok) << "length " << n;
        ASSERT_EQ(RawLineLevel(log.Lines().back()), lvErrors) << "length " << n;
      } else if (n < need.ploc) {  // positions cut: fewer bases, and said so
        ASSERT_LT(abi.Side1.NrOfBases, full.Side1.NrOfBases);
        ASSERT_NE(log.Text().find("PtrsMXOffset deyond end of file!"), std::string::npos);
      } else {
        ASSERT_EQ(ok, fullOk) << "length " << n;
        ASSERT_EQ(abi.Side1.BaseArray, full.Side1.BaseArray);
        ASSERT_EQ(abi.Trace4.Points, full.Trace4.Points);
      }
    }
  }
}

TEST(AbifRobustness, ChangedBytesNeverBreakTheReader) {
  std::mt19937 rng(2024);
  for (const std::string& path : RealAbifFiles()) {
    SCOPED_TRACE(path);
    const std::string whole = testdata::ReadAll(path);
    const std::uint32_t dir = DirectoryOffset(whole);
    for (int round = 0; round < 300; ++round) {
      std::string copy = whole;
      const int changes = 1 + static_cast<int>(rng() % 12);
      for (int c = 0; c < changes; ++c) {
        // Mostly the header and the directory, where counts and offsets live.
        size_t at;
        switch (rng() % 3) {
          case 0: at = rng() % 34; break;
          case 1: at = dir < copy.size() ? dir + rng() % (copy.size() - dir) : rng() % copy.size(); break;
          default: at = rng() % copy.size();
        }
        copy[at] = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng());
      }
      TRamLog log;
      log.SetVerbosity(lvVerbose);
      TAbiObj abi(log);
      if (Load(abi, copy)) ExpectConsistent(abi);
      ASSERT_LE(HeldBytes(abi), 8 * copy.size() + 4096) << "round " << round;
    }
  }
}

namespace {
// Everything a load yields, as text.
std::string Outcome(bool ok, const TAbiObj& abi, const TRamLog& log) {
  std::string s = (ok ? "ok " : "refused ") + std::to_string(abi.NoOfSamples) + "\n" + log.Text();
  for (int i = 1; i <= 4; ++i) {
    const TAbiTrace& t = abi.Trace(i);
    s += t.Name;
    s.append(reinterpret_cast<const char*>(t.Points.data()), 2 * t.Points.size());
  }
  for (const TSide* side : {&abi.Side1, &abi.Side2}) {
    s += side->BaseArray + std::to_string(side->NrOfBases) + "/" + std::to_string(side->QvCount);
    s.append(reinterpret_cast<const char*>(side->Ptr2Smpl.data()), 2 * side->Ptr2Smpl.size());
    s.append(reinterpret_cast<const char*>(side->QvMX.data()), 2 * side->QvMX.size());
  }
  return s;
}
}  // namespace

// Reading a file, which fetches only the parts the reader uses into a buffer that still
// holds the files read before, gives what the whole bytes give: for the real files, in
// turn, and for damaged copies (counts, offsets and names in the directory changed).
TEST(AbifRobustness, FileReadGivesWhatTheWholeBytesGive) {
  std::mt19937 rng(77);
  const auto dir = testdata::ScratchDir("abif_parts");
  const std::string copyPath = (dir / "damaged.ab1").string();
  std::vector<std::string> files = RealAbifFiles();
  files.push_back(files[2]);  // the large 3730 trace again, after the small ones
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string whole = testdata::ReadAll(path);
    const std::uint32_t dirAt = DirectoryOffset(whole);
    for (int round = 0; round < 40; ++round) {
      std::string copy = whole;
      if (round > 0 && dirAt < copy.size()) {
        for (int c = 1 + static_cast<int>(rng() % 4); c > 0; --c) {
          const size_t at = dirAt + rng() % (copy.size() - dirAt);
          copy[at] = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng());
        }
      }
      std::ofstream(copyPath, std::ios::binary | std::ios::trunc) << copy;
      TRamLog fileLog, bytesLog;
      fileLog.SetVerbosity(lvVerbose);
      bytesLog.SetVerbosity(lvVerbose);
      TAbiObj fromFile(fileLog), fromBytes(bytesLog);
      const bool fileOk = fromFile.LoadFromFile(copyPath);
      const bool bytesOk = Load(fromBytes, copy);
      ASSERT_EQ(Outcome(fileOk, fromFile, fileLog), Outcome(bytesOk, fromBytes, bytesLog)) << "round " << round;
    }
  }
}
