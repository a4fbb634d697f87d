// Members that only the console program uses: cell copies, capped probabilities, the
// console's trimmed clone and full copy of a sample, and the reader helpers.
#include <gtest/gtest.h>

#include "abif_builder.h"
#include "kestro/string_list.h"
#include "sample_fixture.h"
#include "sanger/abif_reader.h"
#include "sanger/fasta_obj.h"
#include "sanger/multi_genbank.h"
#include "sanger/scf_writer.h"
#include "sanger/vyre_import.h"
#include "seq_test_util.h"

TEST(ConsoleCells, CellSetPKeepsEditAndMutationMarks) {
  TRamLog log;
  TVyreAbstract s(&log);
  fixture::Fill(s, "ACGT");
  s.setEdtOrig(2, 'G');
  s.setEditPoint(2, 7);
  // Reading the text here matters: it is built before the cell changes, so the last look at
  // Bases() shows whether CellSetP had it rebuilt.
  EXPECT_EQ(s.Bases(), "ACGT");
  // The edit and mutation values differ on purpose from those stored in the cell, so a copy of the
  // wrong field would be seen.
  RCell5 in{};
  in.Base = 'T';
  in.QV = 42;
  in.EdtOrig = 'A';
  in.EditPtr = 99;
  in.CtgMutation = mtIndel;
  in.Ptr2Smpl = 5;
  in.CellProb = {1, 2, 3, 4};
  s.CellSetP(2, in);
  const RCell5 out = s.Cell(2);
  EXPECT_EQ(out.QV, 42);
  EXPECT_EQ(out.Ptr2Smpl, 5);
  EXPECT_EQ(out.CellProb.T, 4);
  EXPECT_EQ(out.EdtOrig, 'G');
  EXPECT_EQ(out.EditPtr, 7);
  EXPECT_EQ(out.CtgMutation, mtNone);
  EXPECT_EQ(s.Bases(), "ATGT");  // the base text was marked for rebuilding
  // Index 5 is one past the last of the four cells and must be refused.
  EXPECT_FALSE(fixture::FailureOf([&] { s.CellSetP(5, in); }).empty());
}

TEST(ConsoleCells, SetProbilityCapsEachByteAt100) {
  TRamLog log;
  TVyreAbstract s(&log);
  fixture::Fill(s, "ACGT");
  // The lowest byte is A, followed by C, G and T. 150 and 255 are cut to 100, while 100 and 0 pass
  // unchanged.
  s.SetProbility(1, 150u | 100u << 8 | 0u << 16 | 255u << 24);
  const RBaseProb p = s.getCellProb(1);
  EXPECT_EQ(p.A, 100);
  EXPECT_EQ(p.C, 100);
  EXPECT_EQ(p.G, 0);
  EXPECT_EQ(p.T, 100);
}

namespace {
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "ACGT"[i % 4];
  return s;
}
}  // namespace

TEST(ConsoleSample, CloneAndTrimKeepsExactlyTheCleanRange) {
  TRamLog log;
  TVyreImport s(&log, ConsoleImportProfile());
  fixture::Fill(s, Letters(70), 10);  // base i peaks at 10 i
  s.SetFileName("/runs/s1.ab1");
  s.SetComment(">s1");
  // Both ends are included: bases 11 to 60 make 50. Their peaks, 110 to 600, span 491 positions,
  // and each position moves down by 109, so 110 becomes 1 and 600 becomes 491.
  s.SetGoodQVStart(11);
  s.SetLastGoodBase(60);
  auto c = s.CloneAndTrim();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->FileName(), "/runs/s1_Trimmed.scf");
  EXPECT_EQ(c->Comment(), ">s1");
  ASSERT_EQ(c->NoOfBases(), 50);
  EXPECT_EQ(c->NoOfSamples(), 600 - 110 + 1);  // peak of base 11 to peak of base 60
  EXPECT_EQ(c->getPtr2Smpl(1), 1);
  EXPECT_EQ(c->getPtr2Smpl(50), 491);
  EXPECT_EQ(c->getSample(1).Ptr2Base, 1);
  EXPECT_EQ(c->getSample(491).Ptr2Base, 50);
  EXPECT_EQ(c->getSample(2).Ptr2Base, 0);
  // Position 1 still carries height 110, which shows that the heights were taken from the old
  // position 110 and not from the start of the trace.
  EXPECT_EQ(c->getSample(1).HeightA, 110);  // the fixture's height A is the position
  EXPECT_EQ(c->Bases(), Letters(70).substr(10, 50));

  // No clean range is set here, and all 30 bases are kept. Without a trace the peaks stay 0
  // instead of being shifted.
  TVyreImport plain(&log, ConsoleImportProfile());  // no trace: bases only
  fixture::Fill(plain, Letters(30));
  plain.SetFileName("r.fasta");
  auto p = plain.CloneAndTrim();
  EXPECT_EQ(p->FileName(), "r_Trimmed.scf");
  EXPECT_EQ(p->NoOfBases(), 30);
  EXPECT_EQ(p->NoOfSamples(), 0);
  EXPECT_EQ(p->getPtr2Smpl(1), 0);
}

TEST(ConsoleSample, AssignCopiesCellsTraceAndLogLines) {
  TRamLog log;
  TVyreImport src(&log, ConsoleImportProfile());
  // Peaks lie 5 apart, so base 2 is expected at position 10 in the copy.
  fixture::Fill(src, "ACGTACGTACGT", 5);
  src.SetFileName("/d/a.scf");
  src.SetComment(">a");
  src.SetQVExist(true);
  src.EngTrim1.GoodQVTresh = 33;
  src.RamLog().AddWarn("kept");
  TVyreImport dst(&log, ConsoleImportProfile());  // both report to one log
  dst.Assign(src);
  EXPECT_EQ(dst.FileName(), "/d/a.scf");
  EXPECT_EQ(dst.Comment(), ">a");
  EXPECT_TRUE(dst.QVExist());
  EXPECT_EQ(dst.EngTrim1.GoodQVTresh, 33);
  EXPECT_EQ(dst.Bases(), "ACGTACGTACGT");
  EXPECT_EQ(dst.NoOfSamples(), src.NoOfSamples());
  EXPECT_EQ(dst.getSample(10).Ptr2Base, 2);
  EXPECT_EQ(dst.getQV(3), src.getQV(3));
  // One "kept", not two or none: source and target share the log, so copying its lines must
  // neither double nor erase them.
  EXPECT_EQ(log.GetWarnings(), "kept");
}

TEST(ConsoleSample, MakeSecvDropsGapsAndKeepsTheComment) {
  TRamLog log;
  TVyreImport s(&log, ConsoleImportProfile());
  fixture::Fill(s, "AC-GTACGTA");
  s.SetFileName("/d/a.ab1");
  s.SetComment(">a");
  // Position 3 is the gap itself. The clean part "-GTACGTA" starts there and loses the gap, which
  // leaves seven bases; the full copy has nine.
  s.SetGoodQVStart(3);
  auto all = s.MakeSecv(false);
  EXPECT_EQ(all->Bases(), "ACGTACGTA");
  EXPECT_EQ(all->Comment(), ">a");
  EXPECT_EQ(all->FileName(), "/d/a.ab1");
  auto clean = s.MakeSecv("/d/x.fasta", true);
  EXPECT_EQ(clean->Bases(), "GTACGTA");
  EXPECT_EQ(clean->FileName(), "/d/x.fasta");
}

TEST(ConsoleReaders, ScfWriteRefusesAnEmptyText) {
  struct Probe : TScfWriter {
    using TScfWriter::TScfWriter;
    std::uint64_t Written() const { return FStream.Size(); }
  };
  // Set up before the writer is used so that the message box is recorded.
  seqtest::BoxRecorder boxes;
  TRamLog log;
  Probe w(&log);
  w.Write("ab");
  EXPECT_EQ(w.Written(), 2u);
  w.Write("");
  // The empty text adds no bytes and raises no exception; the one sign of the refusal is the box.
  EXPECT_EQ(w.Written(), 2u);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // rfind with position 0 is a test for a prefix, so the rest of the message is left open.
  EXPECT_EQ(boxes.boxes[0].rfind("String can not be empty!\r\n\r\nPlease report", 0), 0u);
}

TEST(ConsoleReaders, AbifAddresses) {
  // 20 bases and 400 samples of two bytes each. The channels end at 256 + 4 x 800 = 3456, where
  // side 1's bases start; its positions follow at 3476 and its qualities at 3516. Side 2 begins 80
  // bytes after side 1, at 3536, and ends at 3616.
  const std::string bytes = abif_test::SmallTrace(20, 400).Build();
  TRamLog log;
  TAbiObj abi(log);
  ASSERT_TRUE(abi.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "x.ab1"));
  // Data from offset 256 in tag order: FWO_ inline, four channels of 800 bytes, then per
  // side PBAS (20), PLOC (40), PCON (20); the 11-entry directory follows at 3616.
  EXPECT_EQ(abi.ReturnAddresses(),
            "Header size: 28 Bytes x 11 = 308. Header count: 11 records\r\n"
            ". Header address: 3616\r\n"
            "Bases array ofset1: 3456\r\n"
            "Bases array ofset2: 3536\r\n"
            "Ptrs array offset1: 3476\r\n"
            "Ptrs array offset2: 3556\r\n"
            "Trace order: G A T C\r\n\r\n"
            "Trace G = 400samples. Address: 256\r\n"
            "Trace A = 400samples. Address: 1056\r\n"
            "Trace T = 400samples. Address: 1856\r\n"
            "Trace C = 400samples. Address: 2656\r\n");
}

TEST(ConsoleReaders, GenBankRecordsAndFastaFormat) {
  TRamLog log;
  TMultiGbk multi(&log);
  multi.GbkList.push_back(std::make_unique<TGbkObjExp>(&log));
  multi.GbkList.push_back(std::make_unique<TGbkObjExp>(&log));
  multi.MarkAsParts();
  EXPECT_TRUE(multi.getBank(0).IsPart && multi.getBank(1).IsPart);
  auto fresh = std::make_unique<TGbkObjExp>(&log);
  // Kept because the move below empties fresh, and the address is needed to recognise the record
  // in the list.
  TGbkObjExp* raw = fresh.get();
  multi.setBank(1, std::move(fresh));
  EXPECT_EQ(&multi.getBank(1), raw);
  // Two unique_ptrs name one object during this call. setBank has to notice that and let one go
  // without deleting, or the list would be left holding a destroyed record.
  multi.setBank(1, std::unique_ptr<TGbkObjExp>(raw));  // the same record again: nothing changes
  EXPECT_EQ(&multi.getBank(1), raw);
  // Index 2 is one past the end: setBank replaces records and does not append, so the count stays
  // 2.
  EXPECT_THROW(multi.setBank(2, std::make_unique<TGbkObjExp>(&log)), EListError);
  EXPECT_EQ(multi.Count(), 2);

  TFastaObj fasta(&log);
  fasta.SetFileName("a.fasta");
  EXPECT_EQ(fasta.ParentType(), bfFAS);
  // Drops the kind that the .fasta extension had set.
  fasta.ClearFileFormat();
  EXPECT_EQ(fasta.ParentType(), bfNone);
}
