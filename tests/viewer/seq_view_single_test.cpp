/*
 * Exercises TfrmSeqViewS, the window for a single sequence and its header line, from loading and
 * typing through the delayed re-wrap to saving. The fixture builds a window for each test after
 * the base fixture has prepared settings, boxes and shell, and its helpers read the shown
 * sequence, the status line and the timer. An edit updates the count at once, but the line breaks
 * follow only when the 900 ms timer has run, so a test waits for it before it looks at the new
 * layout. Results are compared as bases without breaks where only the content matters, and as
 * exact bytes where encoding or breaks do.
 */
#include "viewer/seq_view_single.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "kestro/ini_file.h"
#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/rich_log.h"
#include "seq_view_fixture.h"
#include "viewer/seq_view_text.h"

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;
using seqview::FirstRecordBases;

namespace {

class SeqViewSingle : public seqview::SeqViewFixture {
protected:
  void SetUp() override {
    // Has to come before the window is built: it empties the settings folder and sets AppName, and
    // the window takes its stored bounds from the settings when it is constructed.
    SeqViewFixture::SetUp();
    win = std::make_unique<TfrmSeqViewS>();
    // The unique_ptr owns the window, so a close must not delete it a second time.
    win->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void TearDown() override {
    // The window stores its bounds when it is destroyed, so it goes while the test's AppName is
    // still set.
    win.reset();
    SeqViewFixture::TearDown();
  }
  QString Seq() const { return win->mmoSeq->Text(); }
  QString Status() const { return win->StatusBar->currentMessage(); }
  // Lets the 900 ms re-wrap run.
  void WaitForRewrap() const {
    // With an idle timer the wait below would succeed at once although nothing was re-wrapped. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(win->Timer->isActive());
    EXPECT_EQ(win->Timer->interval(), 900);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !win->Timer->isActive(); }, 5000));
  }
  // The expected bases are read from the file by separate code, up to the second header if there
  // is one.
  std::string Bases(const std::string& path) const { return FirstRecordBases(testdata::ReadAll(path)); }

  std::unique_ptr<TfrmSeqViewS> win;
};

TEST_F(SeqViewSingle, StartsEmptyWithItsDesignedControls) {
  EXPECT_EQ(win->windowTitle(), "Sequence viewer  -  [No file loaded]");
  EXPECT_EQ(win->mmoComments->toPlainText(), "Comments:");
  EXPECT_TRUE(win->btnWrap->isChecked());
  EXPECT_TRUE(win->chkCount->isChecked());
  EXPECT_EQ(win->btnCopy->toolTip(), "Copy all text to clipboard");
  EXPECT_EQ(win->PageControl1->tabText(0), "Sequence");
  EXPECT_EQ(win->PageControl1->tabText(1), "Log");
  // Filling the controls at construction is no edit, so no re-wrap is pending.
  EXPECT_FALSE(win->Timer->isActive());
  EXPECT_TRUE(win->FileName().empty());
}

TEST_F(SeqViewSingle, ShowsTheFirstRecordOfARealFastaFileAndWrapsItLater) {
  const std::string path = Copy("Fasta/lupine.nu", "lupine.fasta");
  const std::string bases = Bases(path);
  // More than two full lines of 70, so the wrapped text has at least three.
  ASSERT_GT(bases.size(), 140u);
  ASSERT_EQ(win->LoadFile(path), 1);
  EXPECT_EQ(win->windowTitle().toStdString(), path);
  EXPECT_EQ(win->FileName(), path);
  EXPECT_EQ(SeqOneLine(Seq()).toStdString(), bases);
  EXPECT_TRUE(win->mmoComments->toPlainText().startsWith(">gi|5049839|gb|AI730987.1|AI730987 BNLGHi8354"));
  EXPECT_EQ(Status(), SeqCountLine(QString::fromStdString(bases)));
  // The check above uses the window's own counting function; this one ties the number to the
  // length of the file's bases.
  EXPECT_TRUE(Status().startsWith(QString::number(bases.size()) + " bases. GC percent: "));
  EXPECT_EQ(win->PageControl1->currentWidget(), win->tabSequence);

  WaitForRewrap();
  const QStringList lines = Seq().split('\n', Qt::SkipEmptyParts);
  // Rounds up to whole lines: 140 bases give 209 / 70 = 2 lines, 141 give 210 / 70 = 3. Empty
  // parts are skipped because a full last line also ends with a break.
  ASSERT_EQ(lines.size(), static_cast<qsizetype>((bases.size() + 69) / 70));
  EXPECT_EQ(lines[0].size(), 70);
  EXPECT_FALSE(win->Timer->isActive());  // the unchanged re-wrap is no edit
}

TEST_F(SeqViewSingle, AMultiFastaFileShowsItsFirstRecordAndAnErrorInTheLog) {
  const std::string path = Copy("Fasta/f002", "f002.fasta");
  // The load still counts as a success, since the first record is shown; the error only goes to
  // the log and brings that tab to the front.
  ASSERT_EQ(win->LoadFile(path), 1);
  EXPECT_EQ(SeqOneLine(Seq()).toStdString(), Bases(path));
  EXPECT_TRUE(win->mmoComments->toPlainText().startsWith(">gi|1348912|gb|G26680|G26680"));
  EXPECT_TRUE(win->Log->toPlainText().contains("This seems to be a MULTI-fasta file!"));
  EXPECT_EQ(win->PageControl1->currentWidget(), win->tabLog);
}

TEST_F(SeqViewSingle, TypingCountsAtOnceAndRewrapsOnlyWhenWrapIsDown) {
  // One letter short of a full line, so the typing below crosses the wrap width. SetText starts
  // the timer too, which must run out before the next wait means anything.
  win->mmoSeq->SetText(QString(69, 'A'));
  WaitForRewrap();
  win->mmoSeq->setFocus();
  win->mmoSeq->SetCaret(win->mmoSeq->Length());
  QTest::keyClicks(win->mmoSeq, "GC 1");
  // The 73 counts every typed character, with the blank and the digit; the percentage leaves those
  // two out. 2 of 71 is 2.8169, cut to 2.81 and not rounded.
  EXPECT_EQ(Status(), "73 bases. GC percent: 2.81%");  // 2 of 71 cleaned letters
  EXPECT_EQ(Seq().count('\n'), 0);                     // not yet re-wrapped
  WaitForRewrap();
  // The 69 letters and the G fill the line of 70, so the break goes behind the G. The blank and
  // the digit are kept as typed.
  EXPECT_EQ(Seq(), QString(69, 'A') + "G\nC 1");
  EXPECT_EQ(win->mmoSeq->CaretPos(), Seq().size());  // the caret stays behind the typed text

  win->btnWrap->click();  // up: one line at once
  EXPECT_EQ(Seq(), QString(69, 'A') + "GC 1");
  EXPECT_EQ(win->mmoSeq->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  QTest::keyClicks(win->mmoSeq, QString(80, 'T'));
  // The timer runs after an edit even with wrap up; it must then leave the 153 characters in one
  // line.
  WaitForRewrap();
  EXPECT_EQ(Seq().count('\n'), 0);

  win->chkCount->click();
  EXPECT_TRUE(Status().isEmpty());
  // Switching the count on again fills the status line without waiting for an edit.
  win->chkCount->click();
  EXPECT_EQ(Status(), "153 bases. GC percent: 1.32%");  // 2 of 151
}

TEST_F(SeqViewSingle, SaveRoundTripWrappedAndUnwrapped) {
  const std::string src = Copy("Fasta/lupine.nu", "lupine.fasta");
  const std::string bases = Bases(src);
  ASSERT_EQ(win->LoadFile(src), 1);
  const std::string out = (dir / "out.fasta").string();
  // Takes the place of the file dialog and names the target; src itself is not to be overwritten.
  win->PromptSave = [&](const std::string&) { return out; };

  win->SaveAs();
  EXPECT_EQ(win->FileName(), out);
  EXPECT_EQ(win->windowTitle().toStdString(), out);
  EXPECT_EQ(Status().toStdString(), "File saved as " + out);
  std::string text = testdata::ReadAll(out);
  EXPECT_EQ(FirstRecordBases(text), bases);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), win->mmoComments->toPlainText().toStdString());
  // Length of the first line of bases. With a header of 10 characters the breaks are at 10 and 82,
  // and 82 - 10 - 2 = 70.
  EXPECT_EQ(text.find("\r\n", text.find("\r\n") + 2) - text.find("\r\n") - 2, 70u);  // wrapped at 70

  // Edited, unwrapped, with the placeholder as comment: one line of bases, no comment.
  win->btnWrap->click();
  // The break typed after 100 bases is layout as well: the saved line has 104 letters without it,
  // and the lower case is kept.
  win->mmoSeq->SetText(QString::fromStdString(bases.substr(0, 100)) + "\nacgt");
  win->mmoComments->setPlainText("Comments:");
  win->SaveClick();
  text = testdata::ReadAll(out);
  const size_t br = text.find("\r\n");
  EXPECT_EQ(text.find("Comments:"), std::string::npos);
  // Compared up to the end of the file, so an unwrapped sequence gets no break after its last
  // base.
  EXPECT_EQ(text.substr(br + 2), bases.substr(0, 100) + "acgt");

  // The saved file loads back as it was shown.
  TfrmSeqViewS again;
  again.setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_EQ(again.LoadFile(out), 1);
  EXPECT_EQ(SeqOneLine(again.mmoSeq->Text()).toStdString(), bases.substr(0, 100) + "acgt");
}

// The window's own wrap is layout: an edit stays undoable after the re-wrap (undone back
// to the loaded text, nothing is left to save), and overwrite at a line's end replaces the
// next base.
TEST_F(SeqViewSingle, TheRewrapKeepsUndoAndOverwritePassesItsBreaks) {
  const QString line(70, 'A');
  const std::string path = Write("wrap.fasta", ">w\r\n" + std::string(140, 'A') + "\r\n");
  ASSERT_EQ(win->LoadFile(path), 1);
  // A break follows each full line, the last one included, so 140 bases show two breaks.
  ASSERT_EQ(Seq(), line + "\n" + line + "\n");
  win->mmoSeq->SetCaret(3);
  QTest::keyClicks(win->mmoSeq, "GC");
  WaitForRewrap();
  ASSERT_EQ(Seq().count('\n'), 2);  // the typed bases moved the wrap
  // One undo takes back both typed letters; the re-wrap in between must not be a step of its own.
  QTest::keyClick(win->mmoSeq, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(SeqOneLine(Seq()), line + line);
  EXPECT_FALSE(win->HasUnsavedEdits());
  // The undo is an edit too and starts the timer again, which brings the breaks back to their
  // places.
  WaitForRewrap();
  EXPECT_EQ(Seq(), line + "\n" + line + "\n");

  win->mmoSeq->SetCaret(70);  // the end of the first line
  QTest::keyClick(win->mmoSeq, Qt::Key_Insert);
  QTest::keyClicks(win->mmoSeq, "T");
  // The caret stands before the break. Overwriting the break would add a base; instead the T
  // replaces the first letter of the second line, giving 70 + 1 + 69 = 140.
  EXPECT_EQ(SeqOneLine(Seq()), line + "T" + line.mid(1));
  EXPECT_TRUE(Status().startsWith("140 bases"));
}

// A long header's scroll bar goes below its line, which keeps the room a short one has.
TEST_F(SeqViewSingle, ALongHeadersScrollBarLeavesItsLineWhole) {
  // Needed for the checks below: isVisible is false for the scroll bar as long as its window is
  // not shown.
  win->show();
  ASSERT_EQ(win->LoadFile(Write("short.fasta", ">s\r\n" + std::string(20, 'A'))), 1);
  QCoreApplication::processEvents();
  QScrollBar* bar = win->mmoComments->horizontalScrollBar();
  ASSERT_FALSE(bar->isVisible());
  const int room = win->mmoComments->viewport()->height();
  ASSERT_EQ(win->LoadFile(Write("long.fasta", ">" + std::string(600, 'h') + "\r\n" + std::string(20, 'A'))), 1);
  EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 2000));
  QCoreApplication::processEvents();
  // The viewport does not include the scroll bar, so an equal height means that the bar took
  // nothing from the line.
  EXPECT_EQ(win->mmoComments->viewport()->height(), room);
}

// FASTA files are 8-bit text: a header that is not UTF-8 shows as Windows-1252 and keeps
// its bytes when it is left alone; an edited one stays in its code page where it can.
TEST_F(SeqViewSingle, AHeaderKeepsItsBytesThroughASave) {
  const std::string latin1 = ">M\xfcller sample \xb5l";
  // One short of a full line: the G typed below makes it 70.
  const std::string bases(69, 'A');
  // The cases in order: an untouched 8-bit header, an added character that Windows-1252 has (the
  // euro sign, byte 80), one it lacks, which turns the whole header into UTF-8, and a header that
  // was UTF-8 from the start and stays so.
  struct Case {
    std::string header;
    QString shown, appended;
    std::string saved;
  } cases[] = {
      {latin1, u">Müller sample µl"_s, {}, latin1},
      {latin1, u">Müller sample µl"_s, u" 5 €"_s, latin1 + " 5 \x80"},
      {latin1, u">Müller sample µl"_s, u" Ω"_s, ">M\xc3\xbcller sample \xc2\xb5l \xce\xa9"},
      {">Gr\xc3\xbc\xc3\x9f", u">Grüß"_s, u" é"_s, ">Gr\xc3\xbc\xc3\x9f \xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    const std::string path = Write("header.fasta", c.header + "\r\n" + bases + "\r\n");
    ASSERT_EQ(win->LoadFile(path), 1);
    EXPECT_EQ(win->mmoComments->toPlainText(), c.shown);
    // An empty addition means that the header is not set at all, not even to the same text, so it
    // counts as left alone.
    if (!c.appended.isEmpty()) win->mmoComments->setPlainText(c.shown + c.appended);
    win->mmoSeq->SetCaret(0);
    QTest::keyClicks(win->mmoSeq, "G");
    win->SaveClick();
    // The 70 bases are a full line and are saved with a break after them, although the test does
    // not wait for the re-wrap timer.
    EXPECT_EQ(testdata::ReadAll(path), c.saved + "\r\nG" + bases + "\r\n");
  }
}

// "Save" would write only the shown first record, or an empty window, over the file.
TEST_F(SeqViewSingle, SaveAsksForANameUnlessTheFileWasShownWhole) {
  const std::string multi = Copy("Fasta/f002", "f002.fasta");
  const std::string shortSeq = Write("short.txt", "ACG\r\n");
  const std::string multiBytes = testdata::ReadAll(multi);
  int prompts = 0;
  // Empty at first, which cancels the prompt. The lambda holds it by reference, so a name assigned
  // later is the next answer.
  std::string answer;
  win->PromptSave = [&](const std::string&) {
    ++prompts;
    return answer;
  };

  // The first file is shown only in part, the second is refused as too short; in both cases the
  // window knows the path but does not hold the file's content.
  for (const std::string& path : {multi, shortSeq}) {
    SCOPED_TRACE(path);
    win->LoadFile(path);
    win->mmoSeq->SetText("ACGTACGTACGT");
    const int before = prompts;
    win->btnSave->click();  // the prompt is cancelled
    EXPECT_EQ(prompts, before + 1);
    EXPECT_EQ(win->FileName(), path);
  }
  EXPECT_EQ(testdata::ReadAll(multi), multiBytes);
  EXPECT_EQ(testdata::ReadAll(shortSeq), "ACG\r\n");

  // Saved under a new name, the window's own file is written in place from then on.
  answer = (dir / "first.fasta").string();
  win->btnSave->click();
  // Two cancelled prompts from the loop and this one; the number must not grow any more below.
  EXPECT_EQ(prompts, 3);
  ASSERT_EQ(win->FileName(), answer);
  win->mmoSeq->SetText("TTTTGGGGCCCC");
  win->btnSave->click();
  EXPECT_EQ(prompts, 3);
  EXPECT_NE(testdata::ReadAll(answer).find("TTTTGGGGCCCC"), std::string::npos);

  // A single-record file loaded whole is saved in place at once.
  const std::string single = Copy("Fasta/lupine.nu", "lupine.fasta");
  // Loading resets the state: a file shown whole may be overwritten without a question, whatever
  // was open before.
  ASSERT_EQ(win->LoadFile(single), 1);
  win->btnSave->click();
  EXPECT_EQ(prompts, 3);
  EXPECT_EQ(Status().toStdString(), "File saved as " + single);
}

TEST_F(SeqViewSingle, AFailedSaveKeepsTheOldFileAndSaysSoInTheLog) {
  const std::string out = Write("kept.fasta", ">old\r\nACGT");
  win->mmoSeq->SetText(QString(5000, 'G'));
  win->PromptSave = [&](const std::string&) { return out; };
  {
    // The limit holds for every file the process writes, so it is confined to this one save of
    // 5000 bases.
    seqview::FileSizeLimit limit(1000);
    win->SaveAs();
  }

  EXPECT_EQ(testdata::ReadAll(out), ">old\r\nACGT");
  EXPECT_TRUE(win->Log->toPlainText().contains(QString::fromStdString("Cannot save " + out)));
  EXPECT_EQ(win->PageControl1->currentWidget(), win->tabLog);
  EXPECT_FALSE(Status().startsWith("File saved as"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(SeqViewSingle, BadFilesGiveAClearMessageAndAnEmptyWindow) {
  // The length keeps the bytes after the first NUL: 4 for the header line, 4 bases, 3 control
  // bytes and 2 bases make 13.
  const std::string nul = Write("trace.fsa", std::string(">x\r\nACGT\0\0\1GT", 13));
  const std::string empty = Write("empty.fasta", "");
  const std::string gbk = Copy("GenBank/NT_019265.gb", "NT_019265.gb");
  const std::string missing = (dir / "none.fasta").string();

  EXPECT_EQ(win->LoadFile(nul), -1);
  EXPECT_TRUE(win->Log->toPlainText().contains("holds NUL bytes"));
  EXPECT_EQ(win->PageControl1->currentWidget(), win->tabLog);
  EXPECT_TRUE(Seq().isEmpty());

  win->PageControl1->setCurrentWidget(win->tabSequence);
  EXPECT_EQ(win->LoadFile(empty), -1);
  EXPECT_FALSE(win->Log->toPlainText().isEmpty());
  EXPECT_TRUE(Seq().isEmpty());
  EXPECT_TRUE(win->mmoComments->toPlainText().isEmpty());

  // The two failures so far spoke through the log alone; the box count below starts from zero.
  ASSERT_TRUE(boxes.shown.empty());
  EXPECT_EQ(win->LoadFile(gbk), -1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Error);
  EXPECT_EQ(boxes.shown[0].text, "Unsupported file type!\r\n" + gbk);

  EXPECT_EQ(win->LoadFile(missing), -1);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].kind, TMsgKind::Info);
  EXPECT_NE(boxes.shown[1].text.find("does not exist"), std::string::npos);
  // The path of a missing file is still taken over as title and file name, although nothing was
  // loaded.
  EXPECT_EQ(win->windowTitle().toStdString(), missing);
  EXPECT_EQ(win->FileName(), missing);
}

TEST_F(SeqViewSingle, ASequenceTooShortToLoadIsReportedNotShown) {
  const std::string path = Write("short.txt", "ACG\r\n");
  EXPECT_EQ(win->LoadFile(path), -1);
  EXPECT_TRUE(Seq().isEmpty());
  EXPECT_TRUE(win->Log->toPlainText().contains("too short"));
  // A sequence refused for its length must not be reported as a file of several records as well.
  EXPECT_FALSE(win->Log->toPlainText().contains("MULTI-fasta"));
}

TEST_F(SeqViewSingle, ACancelledLoadPromptChangesNothing) {
  const std::string lupine = Copy("Fasta/lupine.nu", "lupine.fa");
  ASSERT_EQ(win->LoadFile(lupine), 1);
  const QString before = Seq();
  // An empty name is a cancelled dialog: text, file name and title all have to stay.
  win->PromptOpen = [](const std::string&) { return std::string(); };
  win->btnLoad->click();
  EXPECT_EQ(Seq(), before);
  EXPECT_EQ(win->FileName(), lupine);
  EXPECT_EQ(win->windowTitle().toStdString(), lupine);

  const std::string seq = Copy("Fasta/sweetpea.nu", "sweetpea.seq");
  win->PromptOpen = [&](const std::string&) { return seq; };
  win->btnLoad->click();
  EXPECT_EQ(win->FileName(), seq);
  EXPECT_FALSE(Seq().isEmpty());
}

TEST_F(SeqViewSingle, CopyPasteAndSelectAllWorkOnTheWholeSequence) {
  win->mmoSeq->SetText("ACGT\nTTGG");
  win->btnCopy->click();
  std::string copied;
  ASSERT_TRUE(seams::Clipboard().GetText(copied));
  EXPECT_EQ(copied, "ACGT\nTTGG");
  win->btnSelAll->click();
  // Eight bases and the break between the lines.
  EXPECT_EQ(win->mmoSeq->SelectedText().size(), 9);
  // A CRLF pair and a lone CR, each of which must become a single break.
  QGuiApplication::clipboard()->setText("AA\r\nCC\rGG");
  win->btnPaste->click();
  EXPECT_EQ(Seq(), "AA\nCC\nGG");  // the selection replaced, breaks normalised
}

TEST_F(SeqViewSingle, WindowBoundsGoToItsSectionAndComeBack) {
  win->setGeometry(120, 80, 640, 300);
  // Destroying the window stores its bounds; the reset in TearDown then finds an empty pointer and
  // does nothing.
  win.reset();
  TKestroIniFile ini("frmSeqViewS");
  EXPECT_EQ(ini.ReadInteger("frmSeqViewS-Left", -1), 120);
  EXPECT_EQ(ini.ReadInteger("frmSeqViewS-ClWidth", -1), 640);
  EXPECT_EQ(ini.ReadInteger("frmSeqViewS-ClHeight", -1), 300);

  // Made with new and left with its default attributes, as it has to delete itself on closing.
  QPointer<TfrmSeqViewS> next = new TfrmSeqViewS;
  EXPECT_EQ(next->geometry(), QRect(120, 80, 640, 300));
  EXPECT_TRUE(next->testAttribute(Qt::WA_DeleteOnClose));
  next->show();
  next->close();
  FlushDeletes();
  EXPECT_TRUE(next.isNull());  // closing frees the window
}

}  // namespace
