// Fingerprints of what importing the real traces yields: the five QV measures of every
// base (bit for bit), the cells after repair, QVs and trimming, and the SCF written from
// them. Speed work on the import road must leave every one of them unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "import_test_util.h"
#include "sanger/qv_measures.h"
#include "sanger/trace_view.h"

using namespace importtest;

namespace {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(T v) { Add(&v, sizeof v); }
};

std::uint64_t MeasuresHash(const TVyreImport& s) {
  RWorkTraces w;
  w.Fill(s.Trace());
  const TQvData d = ComputeQvData({s.Cells(), s.Trace()}, w);
  Fnv f;
  for (size_t i = 1; i < d.size(); ++i)
    for (float x : {d[i].PeakSp, d[i].UnCaR, d[i].UnCaR7, d[i].UnCaR3, d[i].PeakHeight, d[i].Background,
                    d[i].Amplitude})
      f.Add(x);
  return f.h;
}

std::uint64_t CellsHash(const TVyreImport& s) {
  Fnv f;
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    f.Add(s.getBase(i));
    f.Add(s.getPtr2Smpl(i));
    f.Add(s.getQV(i));
    f.Add(s.Cells()[static_cast<size_t>(i)].Trimmed);
  }
  f.Add(s.GoodQVStart());
  f.Add(s.LastGoodBase());
  return f.h;
}

struct Golden {
  const char* file;
  const char* profile;
  std::uint64_t measures, cells, scf;
};

// Recorded from the importer as it was before the speed work.
const Golden kGolden[] = {
#include "import_golden_values.inc"
};

}  // namespace

TEST(ImportGolden, RealTracesGiveTheRecordedResults) {
  const std::string kAbi = testdata::kBioDoc + "/Abi/";
  const auto dir = testdata::ScratchDir("import_golden");
  for (const Golden& g : kGolden) {
    SCOPED_TRACE(std::string(g.file) + " " + g.profile);
    const std::string packaged = g.file[0] == '/' ? g.file : kAbi + g.file;
    const RImportProfile profile =
        std::strcmp(g.profile, "viewer") == 0 ? ViewerImportProfile() : ConsoleImportProfile();
    Imported im = Import(testdata::RealFile(packaged), profile);
    ASSERT_TRUE(im.ok) << im.log->Text();
    const std::string scf = (dir / "out.scf").string();
    ASSERT_TRUE(im.sample->ExportToSCF(scf, false));
    Fnv f;
    const std::string bytes = testdata::ReadAll(scf);
    f.Add(bytes.data(), bytes.size());
    const std::uint64_t got[3] = {MeasuresHash(*im.sample), CellsHash(*im.sample), f.h};
    if (std::getenv("IMPORT_GOLDEN_PRINT"))
      std::printf("    {\"%s\", \"%s\", 0x%016llxull, 0x%016llxull, 0x%016llxull},\n", g.file, g.profile,
                  static_cast<unsigned long long>(got[0]), static_cast<unsigned long long>(got[1]),
                  static_cast<unsigned long long>(got[2]));
    EXPECT_EQ(got[0], g.measures);
    EXPECT_EQ(got[1], g.cells);
    EXPECT_EQ(got[2], g.scf);
  }
}
