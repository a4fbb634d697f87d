// The reader against Biopython on the real ABIF files of Debian's packages.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "kestro/ram_log.h"
#include "sanger/abif_reader.h"
#include "import_test_util.h"
#include "test_data.h"

namespace {

// Reads packaged ABIF files with both TAbiObj and Biopython and takes Biopython's values as the
// reference for letters, QVs, traces and peak positions. Where the reader changes data on purpose,
// the comparison allows for it: letters outside the codes are turned into N first, and moved
// positions must be covered by log lines. A second test checks that files without a usable trace
// are refused with the right message.
const std::vector<std::string> kRealAbif = {
    testdata::kBioDoc + "/Abi/310.ab1.gz",       testdata::kBioDoc + "/Abi/3100.ab1.gz",
    testdata::kBioDoc + "/Abi/3730.ab1.gz",      testdata::kBioDoc + "/Abi/A6_1-DB3.ab1.gz",
    testdata::kBioDoc + "/Abi/empty.ab1.gz",     testdata::kBioDoc + "/Abi/no_smpl1.ab1.gz",
    testdata::kBioDoc + "/Abi/nonascii_encoding.ab1.gz", testdata::kEmbossAbi,
};

using importtest::Biopython;
using importtest::Numbers;

// Starting at 1 skips the unused slot 0 of the positions. The vector must hold at least that many
// elements.
template <class T>
std::vector<int> Ints(const std::vector<T>& v, size_t from = 0) {
  return std::vector<int>(v.begin() + static_cast<std::ptrdiff_t>(from), v.end());
}

// Applies the reader's own replacement to the raw letters, so ACGTX-u becomes ACGTNNN; lower case
// is kept.
std::string AsReaderLetters(std::string letters) {
  for (char& c : letters)
    if (std::string_view("ABCDGHKMNRSTVWYabcdghkmnrstvwy").find(c) == std::string_view::npos) c = 'N';
  return letters;
}

int CountLines(const TRamLog& log, const std::string& part) {
  int n = 0;
  for (const std::string& l : log.Lines()) n += l.find(part) != std::string::npos;
  return n;
}

}  // namespace

TEST(AbifRealFiles, SameDataAsBiopython) {
  for (const std::string& packaged : kRealAbif) {
    SCOPED_TRACE(packaged);
    const std::string path = testdata::RealFile(packaged);
    auto bio = Biopython(path);
    // The loop over the traces indexes these four letters, so the test has to stop here if they
    // are missing.
    ASSERT_EQ(bio["FWO_1"].size(), 4u);
    TRamLog log;
    log.SetVerbosity(lvVerbose);
    TAbiObj abi(log);
    const bool ok = abi.LoadFromFile(path);
    const std::string pbas = bio["PBAS1"];
    // Files with fewer than 10 bases are refused, but the comparisons go on, because the reader
    // keeps the data it read.
    EXPECT_EQ(ok, pbas.size() >= 10) << log.Text();

    EXPECT_EQ(abi.Side1.BaseArray, AsReaderLetters(pbas));
    // Without quality data the reader gives every base a 0, so the reference is filled the same
    // way.
    const std::vector<int> qvs =
        bio.count("PCON1") ? Numbers(bio["PCON1"]) : std::vector<int>(pbas.size(), 0);
    EXPECT_EQ(Ints(abi.Side1.QvMX), qvs);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(abi.Trace(i).Name, bio["FWO_1"][i - 1]);
      EXPECT_EQ(Ints(abi.Trace(i).Points), Numbers(bio["DATA" + std::to_string(8 + i)]));
    }

    // Positions agree except where a repair moved them, and each move was logged.
    const std::vector<int> ploc = Numbers(bio["PLOC1"]);
    const std::vector<int> pos = Ints(abi.Side1.Ptr2Smpl, 1);
    ASSERT_EQ(pos.size(), ploc.size());
    int moved = 0;
    for (size_t i = 0; i < ploc.size(); ++i) moved += pos[i] != ploc[i];
    // An upper bound, not an equality: some repairs also log a summary line, so there may be more
    // lines than moved positions.
    EXPECT_LE(moved, CountLines(log, "Fixed"));
  }
}

TEST(AbifRealFiles, NonTracesRefusedWithTheirMessages) {
  const struct {
    std::string file, message;
  } cases[] = {
      {testdata::kBioDoc + "/Abi/fake.ab1", "The size of this ABI file is invalid!"},
      {testdata::kBioDoc + "/Abi/test.fsa.gz", "This ABI file has no chromatogram!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TRamLog log;
    TAbiObj abi(log);
    EXPECT_FALSE(abi.LoadFromFile(testdata::RealFile(c.file)));
    // Stops before back() is called on an empty log.
    ASSERT_GE(log.Count(), 1);
    EXPECT_EQ(log.Lines().back(), std::string("#6#") + c.message);
  }
}
