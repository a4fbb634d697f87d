// A file of a text kind holding NUL bytes is binary, whatever its name says: a trace
// named ".fsa" (a fragment-analysis extension that is also a FASTA one) or ".gb" is
// refused by every sequence reader and by both programs' importers, while a real FASTA
// file named ".fsa" still loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "sanger/fasta_obj.h"
#include "sanger/file_types.h"
#include "sanger/genbank_obj.h"
#include "sanger/multi_fasta.h"
#include "sanger/multi_genbank.h"
#include "sanger/universal_importer.h"
#include "sanger/vyre_stream.h"
#include "test_data.h"

namespace {

namespace fs = std::filesystem;

// Looks for the level mark and the message together, so the same words logged at another level do
// not count.
bool LogSaysNotText(const TRamLog& log) { return log.RawText().find("#6#This is not a text file") != std::string::npos; }

struct OwnLog {
  TRamLog log;
};
// OwnLog has to come first among the bases: bases are built in the order listed, so the log exists
// before TVyreStream receives its address, and it is destroyed after it.
class OwnLogSample : private OwnLog, public TVyreStream {
public:
  OwnLogSample() : TVyreStream(&log, ConsoleImportProfile()) {}
};

TEST(BinaryTextFiles, TraceWithTextExtensionIsRefused) {
  const fs::path dir = testdata::ScratchDir("binary_text");
  const std::string abi = testdata::RealFile(testdata::kBioDoc + "/Abi/310.ab1.gz");
  const fs::path fsa = dir / "trace.fsa", gb = dir / "trace.gb";
  // copy_file throws if the target exists, so the scratch folder must not already hold these
  // names.
  fs::copy_file(abi, fsa);
  fs::copy_file(abi, gb);
  // A refused file counts as -1, not as 0 records.
  EXPECT_EQ(CountFastaRecords(fsa.string()), -1);
  EXPECT_FALSE(IsMultiFasta(fsa.string()));

  // The four readers of a round share one log, so the closing check asks for the message once from
  // the group, while each reader's refusal is checked by its own return value.
  for (TSeqFileVariant v : {TSeqFileVariant::Viewer, TSeqFileVariant::Console}) {
    TRamLog log;
    TFastaObj one(&log);
    one.Variant = v;
    EXPECT_FALSE(one.LoadFromFile(fsa.string(), true));
    EXPECT_EQ(one.NoOfBases(), 0);
    TMultiFasta multi(&log);
    multi.Variant = v;
    EXPECT_FALSE(multi.LoadFromFile(fsa.string(), true));
    EXPECT_EQ(multi.Count(), 0);
    TGbkObj bank(&log);
    EXPECT_FALSE(bank.LoadFromFile(gb.string()));
    TMultiGbk banks(&log);
    banks.Variant = v;
    EXPECT_FALSE(banks.LoadFromFile(gb.string()));
    EXPECT_EQ(banks.Count(), 0);
    EXPECT_TRUE(LogSaysNotText(log)) << log.RawText();
  }

  TRamLog windowLog;
  TUniversalImporter viewer(&windowLog, ViewerImporterProfile());
  EXPECT_EQ(viewer.ImportSamples(fsa.string(), true), -1);
  EXPECT_EQ(viewer.Count(), 0);
  EXPECT_TRUE(LogSaysNotText(windowLog)) << windowLog.RawText();
  // Built without a log, so the messages are read from the importer's own RamLog(). The factory
  // ignores the log it is offered because each OwnLogSample brings its own.
  TUniversalImporter console(nullptr, ConsoleImporterProfile([](TRamLog&) -> std::unique_ptr<TVyreObj> {
    return std::make_unique<OwnLogSample>();
  }));
  EXPECT_EQ(console.ImportSamples(gb.string(), true), -1);
  EXPECT_EQ(console.Count(), 0);
  EXPECT_NE(console.RamLog().RawText().find("This is not a text file"), std::string::npos) << console.RamLog().RawText();
}

TEST(BinaryTextFiles, RealFastaNamedFsaStillLoads) {
  const fs::path dir = testdata::ScratchDir("binary_text_fasta");
  const fs::path fsa = dir / "f002.fsa";
  fs::copy_file(testdata::RealFile(testdata::kBioDoc + "/Fasta/f002"), fsa);
  TRamLog log;
  TUniversalImporter imp(&log, ViewerImporterProfile());
  // The result is a status, not a record count: 1 here although three records are loaded, and -1
  // for the refused files above.
  EXPECT_EQ(imp.ImportSamples(fsa.string(), true), 1) << log.RawText();
  EXPECT_EQ(imp.Count(), 3);
  EXPECT_FALSE(LogSaysNotText(log));
}

}  // namespace
