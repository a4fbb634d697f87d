/*
 * Exercises TfrmSeqViewM, which shows and saves the whole text of a sequence file, and
 * OpenSequenceFile, which picks a window or an external program for a file. Files are put into the
 * fixture's scratch folder, loaded, edited through mmoSeq and saved, and the bytes on disk are
 * then compared with the text shown. Message boxes and program starts land in the fixture's boxes
 * and started, so a test can also check that nothing was reported. Windows on the stack clear
 * WA_DeleteOnClose first, because a close would otherwise delete an object that new did not
 * create.
 */
#include "viewer/seq_view_multi.h"

#include <unistd.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "kestro/ini_file.h"
#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/memo.h"
#include "kestro_qt/rich_log.h"
#include "seq_view_fixture.h"
#include "viewer/open_sequence_file.h"
#include "viewer/seq_view_single.h"

namespace {

namespace fs = std::filesystem;

// Answers every question with a fixed answer and records the boxes.
class AnsweringNotifier : public INotifier {
public:
  AnsweringNotifier(bool yes, int* asked) : yes_(yes), asked_(asked) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string&) override {}
  bool Ask(const std::string&, const std::string& text) override {
    ++*asked_;
    // Checked here, since the text is not kept for the test to look at later.
    EXPECT_EQ(text, "You are trying to load a large file. This may take a while.\r\nDo you want to continue?");
    return yes_;
  }

private:
  bool yes_;
  // Not owned: the notifier itself is handed to SetNotifier, so the test holds the counter and
  // must outlive the notifier's use.
  int* asked_;
};

// Gives file text the line breaks the memo uses, so a comparison does not depend on CRLF or LF.
// The bytes are read as UTF-8, so 8-bit files must be compared raw instead.
std::string Normalised(const std::string& text) {
  return TKestroMemo::NormaliseBreaks(QString::fromStdString(text)).toStdString();
}

class SeqViewMulti : public seqview::SeqViewFixture {};

TEST_F(SeqViewMulti, ShowsAMultiRecordGenBankFileAndSavesItsEdits) {
  const std::string path = Copy("GenBank/cor6_6.gb.gz", "cor6_6.gb");
  const std::string original = testdata::ReadAll(path);
  TfrmSeqViewM win;
  win.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(win.windowTitle(), "Sequence viewer  -  [No file loaded]");
  ASSERT_TRUE(win.LoadFile(path));
  EXPECT_EQ(win.windowTitle().toStdString(), path);
  EXPECT_EQ(win.mmoSeq->Text().toStdString(), Normalised(original));
  EXPECT_TRUE(boxes.shown.empty());

  // A change of case keeps length and layout, so any other difference on disk comes from the save.
  win.mmoSeq->SetText(win.mmoSeq->Text().replace("LOCUS", "locus"));
  ASSERT_TRUE(win.Save());
  const std::string saved = testdata::ReadAll(path);
  // The save writes CRLF breaks, which is why the saved text is normalised before it is compared
  // with the edited one.
  EXPECT_NE(saved.find("\r\n"), std::string::npos);
  QString expected = QString::fromStdString(Normalised(original)).replace("LOCUS", "locus");
  EXPECT_EQ(Normalised(saved), expected.toStdString());
  // Saved twice, the text stays the same: no empty line grows at the end.
  ASSERT_TRUE(win.LoadFile(path));
  ASSERT_TRUE(win.Save());
  EXPECT_EQ(testdata::ReadAll(path), saved);
}

// 8-bit text shows as Windows-1252 and is saved as 8-bit text again; a character it has
// no byte for makes the file UTF-8.
TEST_F(SeqViewMulti, An8BitFileStays8Bit) {
  // The byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells
  // the two apart.
  const std::string bytes = "LOCUS       M\xfcller\r\nDEFINITION  5 \xb5l \x80.\r\n//\r\n";
  const std::string path = Write("latin1.gb", bytes);
  TfrmSeqViewM win;
  win.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(win.LoadFile(path));
  EXPECT_TRUE(win.mmoSeq->Text().contains(u"Müller"));
  EXPECT_TRUE(win.mmoSeq->Text().contains(u"µl €."));
  ASSERT_TRUE(win.Save());
  EXPECT_EQ(testdata::ReadAll(path), bytes);
  win.mmoSeq->SetText(win.mmoSeq->Text().replace(QString("5 "), QString("\u03a9 ")));
  ASSERT_TRUE(win.Save());
  // The whole file changes its encoding, not only the new letter: the u with dots goes from the
  // byte fc to c3 bc, the euro sign from 80 to e2 82 ac.
  EXPECT_EQ(testdata::ReadAll(path), "LOCUS       M\xc3\xbcller\r\nDEFINITION  \xce\xa9 \xc2\xb5l \xe2\x82\xac.\r\n//\r\n");
}

TEST_F(SeqViewMulti, AFailedSaveKeepsTheOldFile) {
  const std::string path = Copy("GenBank/cor6_6.gb.gz", "cor6_6.gb");
  const std::string original = testdata::ReadAll(path);
  TfrmSeqViewM win;
  win.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_TRUE(win.LoadFile(path));
  // Twice the text cannot fit into the limit below, which is the size of the original file.
  win.mmoSeq->SetText(win.mmoSeq->Text() + win.mmoSeq->Text());
  {
    seqview::FileSizeLimit limit(original.size());
    EXPECT_FALSE(win.Save());
  }
  EXPECT_EQ(testdata::ReadAll(path), original);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Error);
  // rfind with position 0 tests the start only; the text after the path is left open.
  EXPECT_EQ(boxes.shown[0].text.rfind("Cannot save " + path, 0), 0u);
  // One entry in the folder is the file itself; a temporary left by the failed save would make
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SeqViewMulti, RefusesWhatItCannotShow) {
  // The length is given because a plain C string would end at the NUL: four letters, the NUL and
  // two letters make 7.
  const std::string nul = Write("binary.fasta", std::string("ACGT\0GT", 7));
  const std::string abi = Write("trace.ab1", "ABIF");
  TfrmSeqViewM win;
  win.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_FALSE(win.LoadFile(nul));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Error);
  EXPECT_NE(boxes.shown[0].text.find("holds NUL bytes"), std::string::npos);
  EXPECT_TRUE(win.mmoSeq->Text().isEmpty());
  EXPECT_FALSE(win.LoadFile(abi));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "Unsupported file type!\r\n" + abi);

  // "Save" then asks for a name instead of writing the empty window over the file.
  int prompts = 0;
  win.PromptSave = [&](const std::string&) {
    // An empty name stands for a cancelled prompt, so nothing may be written; the counter shows
    // that the prompt came at all.
    ++prompts;
    return std::string();
  };
  win.mmoSeq->SetText("typed");
  win.btnSave->click();
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(testdata::ReadAll(abi), "ABIF");
  win.LoadFile(nul);
  win.btnSave->click();
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(testdata::ReadAll(nul), std::string("ACGT\0GT", 7));
}

TEST_F(SeqViewMulti, ALargeFileIsLoadedOnlyAfterTheUserAgrees) {
  const std::string big = (dir / "big.fasta").string();
  Write("big.fasta", "");
  // The file has exactly kLargeFile bytes, so the question must come at the limit itself, not only
  // above it.
  ASSERT_EQ(::truncate(big.c_str(), TfrmSeqViewM::kLargeFile), 0);  // sparse, nothing to read
  int asked = 0;
  seams::SetNotifier(std::make_unique<AnsweringNotifier>(false, &asked));
  QPointer<TfrmSeqViewM> win = new TfrmSeqViewM;
  win->show();
  EXPECT_FALSE(win->LoadFile(big));
  EXPECT_EQ(asked, 1);
  // A window that closes with WA_DeleteOnClose is only marked for deletion, which lets LoadFile
  // return first; the delete happens here.
  FlushDeletes();
  EXPECT_TRUE(win.isNull());  // No closes the window
  // The notifier points at the local counter, so it is taken out before the test returns.
  seams::SetNotifier(nullptr);
}

TEST_F(SeqViewMulti, WindowBoundsGoToItsOwnSection) {
  {
    TfrmSeqViewM win;
    win.setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is neither shown nor closed: leaving the block destroys it, and that alone must
    // store the bounds.
    win.setGeometry(30, 40, 500, 450);
  }
  TKestroIniFile ini("frmSeqViewM");
  EXPECT_EQ(ini.ReadInteger("frmSeqViewM-Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("frmSeqViewM-ClHeight", -1), 450);
  TfrmSeqViewM next;
  next.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(next.geometry(), QRect(30, 40, 500, 450));
}

class SeqViewOpen : public seqview::SeqViewFixture {};

// Which window (or program) each kind of file goes to.
TEST_F(SeqViewOpen, RoutesEachFileToItsWindow) {
  const std::string single = Copy("Fasta/lupine.nu", "lupine.fasta");
  const std::string txt = Write("plain.txt", "ACGTTGCAACGTTGCAACGTTGCAACGTTGCA\r\n");
  const std::string multiGbk = Copy("GenBank/cor6_6.gb.gz", "cor6_6.gbk");

  QPointer<QWidget> w = OpenSequenceFile(single);
  auto* s = qobject_cast<TfrmSeqViewS*>(w.data());
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->FileName(), single);
  EXPECT_FALSE(s->mmoSeq->Text().isEmpty());
  QPointer<QWidget> w2 = OpenSequenceFile(txt);
  auto* s2 = qobject_cast<TfrmSeqViewS*>(w2.data());
  ASSERT_NE(s2, nullptr);
  EXPECT_NE(s2, s);  // a new window every time
  EXPECT_EQ(s2->mmoSeq->Text(), "ACGTTGCAACGTTGCAACGTTGCAACGTTGCA");

  QPointer<QWidget> w3 = OpenSequenceFile(multiGbk);
  auto* m = qobject_cast<TfrmSeqViewM*>(w3.data());
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->mmoSeq->Text().startsWith("LOCUS"));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(started.empty());
  // After the flush s, s2 and m dangle; only the QPointers, which turn null, may still be read.
  for (QWidget* x : {w.data(), w2.data(), w3.data()}) x->close();
  FlushDeletes();
  EXPECT_TRUE(w.isNull() && w2.isNull() && w3.isNull());
}

TEST_F(SeqViewOpen, AMultiFastaFileGoesToTheAnalysisProgramWithItsNameAsOneArgument) {
  // A shell would split this name at the blanks and run what stands in the brackets; it has to
  // arrive as one untouched argument.
  const std::string multi = Copy("Fasta/fa01", "two records; $(touch x).fasta");
  EXPECT_EQ(AnalyzerProgram(), DefaultAnalyzerProgram());
  EXPECT_TRUE(DefaultAnalyzerProgram().ends_with("/Fennorak/Fennorak Sequence Analyzer"));

  // Not installed: the user is told, nothing starts.
  EXPECT_EQ(OpenSequenceFile(multi), nullptr);
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Info);
  EXPECT_NE(boxes.shown[0].text.find("Fennorak Sequence Analyzer\""), std::string::npos);

  // The program named in the settings file.
  const std::string program = Write("analyzer", "#!/bin/sh\n");
  // The temporary ends with this statement, before OpenSequenceFile looks the entry up.
  TKestroIniFile(kAnalyzerSection).WriteString(kAnalyzerKey, program);
  // Null means that no window was opened, not that the call failed: the result is the same when
  // the program is missing and when it is started.
  EXPECT_EQ(OpenSequenceFile(multi), nullptr);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, program);
  EXPECT_EQ(started[0].args, std::vector<std::string>{multi});
}

}  // namespace
