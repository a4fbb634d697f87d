// Loading a folder of real traces into the stack, and the commands on its samples.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "kestro/ram_log.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/file_list.h"
#include "kestro_qt/rich_log.h"
#include "main_form_fixture.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_support.h"
#include "viewer/folder_import.h"
#include "viewer/seq_view_single.h"

namespace fs = std::filesystem;

namespace {
const std::string kAbi = testdata::kBioDoc + "/Abi/";

// Real traces, one in capital letters, an io_lib-made SCF, two broken files and a FASTA.
class MainFormFolder : public MainFormFixture {
protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    data = root / "data";
    fs::copy_file(testdata::RealFile(kAbi + "310.ab1.gz"), data / "a310.ab1");
    fs::copy_file(testdata::RealFile(kAbi + "3100.ab1.gz"), data / "b3100.AB1");
    fs::copy_file(testdata::RealFile(kAbi + "empty.ab1.gz"), data / "c_empty.ab1");
    fs::copy_file(testdata::RealFile(kAbi + "fake.ab1"), data / "d_fake.ab1");
    const std::string ab1 = testdata::RealFile(kAbi + "3730.ab1.gz");
    fs::copy_file(ab1, data / "e3730.ab1");
    testdata::RunCommand("convert_trace -in_format abi -out_format scf < '" + ab1 + "' > '" +
                         (data / "f3730_iolib.scf").string() + "'");
    std::ofstream(data / "g.fasta") << ">g\nACGTACGTACGTACGT\n";
  }
  TMainForm& StartIn() {
    TMainForm& f = Start();
    EXPECT_TRUE(f.NavigateTo(data.string()));
    return f;
  }
  std::vector<std::string> ShownFiles() const {
    std::vector<std::string> names;
    for (int i = 0; i < form->Container->NrOfDisplays(); ++i) {
      TChromaDisplay* d = form->Container->GetChroma(i);
      names.push_back(d->Vyr() ? d->Vyr()->ShortName() : "(none)");
    }
    return names;
  }
  std::string Converted(const std::string& name) const { return (data / "Converted files" / name).string(); }
  fs::path data;
};
}  // namespace

TEST_F(MainFormFolder, LoadFillsTheStackInFileOrderAndLogsBrokenFiles) {
  TMainForm& f = StartIn();
  EXPECT_EQ(ShownFiles(), (std::vector<std::string>{"a310.ab1", "b3100.AB1", "e3730.ab1", "f3730_iolib.scf"}));
  ASSERT_EQ(f.BrokenFiles().size(), 2u);
  EXPECT_EQ(fs::path(f.BrokenFiles()[0]).filename(), "c_empty.ab1");
  EXPECT_EQ(fs::path(f.BrokenFiles()[1]).filename(), "d_fake.ab1");
  const std::string log = f.Log->toPlainText().toStdString();
  EXPECT_NE(log.find("Cannot show " + (data / "d_fake.ab1").string()), std::string::npos) << log;
  EXPECT_NE(log.find("The size of this ABI file is invalid!"), std::string::npos) << log;
  EXPECT_LT(log.find("Loading d_fake.ab1"), log.find("Loading e3730.ab1"));
  EXPECT_EQ(f.LastFolder(), data.string());
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabLog);  // an error line brings the log forward
  // The first file of the list is selected, so its display is the active one.
  EXPECT_EQ(f.Container->GetActiveChroma(), f.Container->GetChroma(0));
}

// Worker threads change nothing a user sees: the log and the samples are those of a load
// on one thread, file by file.
TEST_F(MainFormFolder, ThreadedLoadEqualsLoadOnOneThread) {
  TMainForm& f = StartIn();
  auto snapshot = [&] {
    std::vector<std::string> s{f.Log->toPlainText().toStdString()};
    for (int i = 0; i < f.Container->NrOfDisplays(); ++i) {
      TVyreObj* v = f.Container->GetChroma(i)->Vyr();
      s.push_back(v->FileName() + "|" + v->Bases() + "|" + v->GoodBases() + "|" + v->PropertiesWithName());
    }
    return s;
  };
  f.ImportThreads = 6;
  f.Log->Clear();
  f.LoadAllFiles(data.string());
  const auto threaded = snapshot();
  f.ImportThreads = 1;
  f.Log->Clear();
  f.LoadAllFiles(data.string());
  EXPECT_EQ(snapshot(), threaded);

  // And those of samples imported straight into the window's log, one by one.
  TRichLog direct;
  TRamLog log(TLogVariant::Viewer);
  log.RichLog = &direct;
  for (const char* name : {"e3730.ab1", "d_fake.ab1"}) {
    TRichLog relayed;
    TRamLog target(TLogVariant::Viewer);
    target.RichLog = &relayed;
    RSampleLog own;
    TVyreObj a(&own.Log), b(&log);
    a.ImportChromatogram((data / name).string());
    b.ImportChromatogram((data / name).string());
    own.Relay.Relay(target);
    if (std::string(name) == "d_fake.ab1") {
      EXPECT_FALSE(relayed.toPlainText().isEmpty());
    }
    EXPECT_EQ(relayed.toPlainText(), direct.toPlainText());
    direct.Clear();
  }
}

TEST_F(MainFormFolder, FileTypeChoiceReloadsOnce) {
  TMainForm& f = StartIn();
  f.Log->Clear();
  f.cmbFileType->setCurrentIndex(1);  // SCF only
  EXPECT_EQ(f.Log->toPlainText().count("Loading f3730_iolib.scf"), 1);
  EXPECT_EQ(ShownFiles(), std::vector<std::string>{"f3730_iolib.scf"});
}

TEST_F(MainFormFolder, TrimAllAndTrimOne) {
  TMainForm& f = StartIn();
  auto goodCounts = [&] {
    std::vector<int> n;
    for (int i = 0; i < f.Container->NrOfDisplays(); ++i) n.push_back(f.Container->GetChroma(i)->Vyr()->NoOfGoodBases());
    return n;
  };
  const std::vector<int> before = goodCounts();
  f.chkApplyToAll->setChecked(true);
  f.snpGoodQVTresh->setValue(50);
  const std::vector<int> all = goodCounts();
  EXPECT_LT(all[2], before[2]);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_LE(all[i], before[i]) << i;
    EXPECT_EQ(f.Container->GetChroma(int(i))->Vyr()->EngTrim1.GoodQVTresh, 50);
  }
  f.chkApplyToAll->setChecked(false);
  f.Container->SetActiveChromaByNo(1);
  f.snpGoodQVTresh->setValue(25);
  const std::vector<int> one = goodCounts();
  EXPECT_EQ(one[1], before[1]);
  for (size_t i : {0u, 2u, 3u}) EXPECT_EQ(one[i], all[i]) << i;
  f.btnDefaultClick();
  EXPECT_EQ(f.spnGoodBasesNr->value(), 75);
  EXPECT_EQ(f.spnWindLength->value(), 18);
}

TEST_F(MainFormFolder, CopyBasesAndProperties) {
  TMainForm& f = StartIn();
  f.Container->SetActiveChromaByNo(2);
  TVyreObj* s = f.Container->GetChroma(2)->Vyr();
  f.chkTaieCapete->setChecked(false);
  f.actCopyBas->trigger();
  EXPECT_EQ(rec.clipboard, s->Bases());
  f.chkTaieCapete->setChecked(true);
  f.actCopyBas->trigger();
  EXPECT_EQ(rec.clipboard, s->GoodBases());
  EXPECT_LT(rec.clipboard.size(), s->Bases().size());
  f.actCopyProp->trigger();
  EXPECT_EQ(rec.clipboard, s->PropertiesWithName());
  EXPECT_NE(rec.clipboard.find("e3730.ab1"), std::string::npos);
}

TEST_F(MainFormFolder, ConvertOneWritesWhatTheExportWrites) {
  TMainForm& f = StartIn();
  f.radSCF->setChecked(true);
  f.Container->SetActiveChromaByNo(0);
  f.actConvert->trigger();
  const std::string scf = Converted("a310_.scf");
  ASSERT_TRUE(fs::exists(scf));
  // The folder was reloaded; its sample of the file exports the same bytes.
  TVyreObj* s = f.Container->GetChroma(0)->Vyr();
  ASSERT_TRUE(s->ExportToSCF((root / "ref.scf").string(), false));
  EXPECT_EQ(testdata::ReadAll(scf), testdata::ReadAll((root / "ref.scf").string()));
  TRamLog log;
  TVyreObj back(&log);
  back.SetRecallNPeaks(false);  // an N read back stays an N
  ASSERT_TRUE(back.ImportChromatogram(scf));
  EXPECT_EQ(back.Bases(), s->Bases());

  f.radFasta->setChecked(true);
  f.Container->SetActiveChromaByNo(3);
  f.actConvert->trigger();
  const std::string fasta = testdata::ReadAll(Converted("f3730_iolib_.FASTA"));
  ASSERT_FALSE(fasta.empty());
  EXPECT_EQ(fasta[0], '>');
  std::string bases;
  for (size_t p = fasta.find('\n') + 1; p < fasta.size(); ++p)
    if (fasta[p] != '\n' && fasta[p] != '\r') bases += fasta[p];
  EXPECT_EQ(bases, f.Container->GetChroma(3)->Vyr()->Bases());
}

TEST_F(MainFormFolder, ConvertAllReplacesOldFilesWhole) {
  TMainForm& f = StartIn();
  fs::create_directories(data / "Converted files");
  std::ofstream(Converted("e3730_.scf")) << std::string(5'000'000, 'x');  // older and longer
  f.radSCF->setChecked(true);
  f.actConvertAll->trigger();
  for (int i = 0; i < f.Container->NrOfDisplays(); ++i) {
    TVyreObj* s = f.Container->GetChroma(i)->Vyr();
    const std::string out = Converted(s->ScreenName() + "_.scf");
    ASSERT_TRUE(s->ExportToSCF((root / "ref.scf").string(), false));
    EXPECT_EQ(testdata::ReadAll(out), testdata::ReadAll((root / "ref.scf").string())) << out;
  }
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(data / "Converted files")) files += e.is_regular_file();
  EXPECT_EQ(files, 4u);  // no temporary file left behind
}

TEST_F(MainFormFolder, ActivationFollowsTheFileList) {
  TMainForm& f = StartIn();
  f.FilesList->SelectItemClick(f.FilesList->row(f.FilesList->findItems("e3730.ab1", Qt::MatchExactly)[0]));
  EXPECT_EQ(f.Container->GetActiveChroma(), f.Container->GetChroma(2));
  EXPECT_TRUE(f.actConvert->isEnabled());
  f.FilesList->SelectItemClick(f.FilesList->row(f.FilesList->findItems("d_fake.ab1", Qt::MatchExactly)[0]));
  EXPECT_EQ(f.Container->GetActiveChroma(), nullptr);
  EXPECT_FALSE(f.actConvert->isEnabled());
  EXPECT_FALSE(f.grpTrimEng->isEnabled());

  // A plain sequence file opens in a sequence viewer window and leaves the stack alone.
  f.cmbFileType->setCurrentIndex(3);  // all supported files
  f.Container->SetActiveChromaByNo(0);
  const auto fasta = f.FilesList->findItems("g.fasta", Qt::MatchExactly);
  ASSERT_EQ(fasta.size(), 1);
  f.FilesList->SelectItemClick(f.FilesList->row(fasta[0]));
  EXPECT_EQ(f.Container->GetActiveChroma(), f.Container->GetChroma(0));
  f.FilesListDblClick();
  std::unique_ptr<TfrmSeqViewS> viewer;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TfrmSeqViewS*>(w)) viewer.reset(v);
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->isVisible());
}

// Where names keep their case, x.ab1 and X.AB1 are two files: a click on either makes its
// own sample active, and the commands act on that one.
TEST_F(MainFormFolder, NamesThatDifferOnlyInCaseAreTheirOwnSamples) {
  fs::copy_file(data / "a310.ab1", data / "x.ab1");
  fs::copy_file(data / "e3730.ab1", data / "X.AB1");
  fs::copy_file(data / "f3730_iolib.scf", data / "x.scf");
  TMainForm& f = StartIn();
  for (const char* name : {"x.ab1", "X.AB1", "x.scf"}) {
    SCOPED_TRACE(name);
    f.FilesList->SelectItemClick(f.FilesList->row(f.FilesList->findItems(name, Qt::MatchExactly)[0]));
    ASSERT_NE(f.Container->GetActiveChroma(), nullptr);
    EXPECT_EQ(f.Container->GetActiveChroma()->Vyr()->ShortName(), name);
    f.actPropSample->trigger();
    ASSERT_FALSE(rec.shown.empty());
    EXPECT_NE(rec.shown.back().find(std::string(name) + "\r\n"), std::string::npos) << rec.shown.back();
    // A click on the display selects its own file in the list.
    TChromaDisplay* shown = f.Container->GetActiveChroma();
    f.FilesList->SelectItem(0);
    f.OnChromaMouseDown(shown);
    EXPECT_EQ(f.FilesList->SelectedItem().toStdString(), name);
  }
}

// An empty folder hides the stack; the base scroll bar stays at the bottom of its pane.
TEST_F(MainFormFolder, TheBaseScrollBarStaysAtTheBottomInAnEmptyFolder) {
  TMainForm& f = Start();
  fs::create_directories(root / "empty");
  ASSERT_TRUE(f.NavigateTo((root / "empty").string()));
  f.PageCtrl->setCurrentWidget(f.tabMain);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  ASSERT_TRUE(f.scrlBasPos->isVisible());
  EXPECT_FALSE(f.Container->isVisible());
  EXPECT_GT(f.pnlCromaSuport->height(), 200);
  EXPECT_EQ(f.scrlBasPos->geometry().bottom(), f.pnlCromaSuport->height() - 1);
}

// The window answers while it loads: a folder chosen meanwhile replaces the load under
// way, and closing the window stops it.
TEST_F(MainFormFolder, EventsDuringALoadAreSafe) {
  TMainForm& f = StartIn();
  fs::create_directories(root / "second");
  fs::copy_file(data / "e3730.ab1", root / "second" / "only.ab1");
  QMetaObject::invokeMethod(&f, [&] { f.NavigateTo((root / "second").string()); }, Qt::QueuedConnection);
  f.LoadAllFiles(data.string());
  EXPECT_EQ(ShownFiles(), std::vector<std::string>{"only.ab1"});
  EXPECT_EQ(f.LastFolder(), (root / "second").string());

  QMetaObject::invokeMethod(&f, [&] { f.close(); }, Qt::QueuedConnection);
  f.LoadAllFiles(data.string());
  EXPECT_TRUE(f.Saved());
  EXPECT_EQ(f.Container->NrOfDisplays(), 0);
}

// With "Scroll chromas together" off the bar follows the active display: activating one
// puts the bar on its cursor without moving that cursor, and with none active the bar
// moves the first display.
TEST_F(MainFormFolder, BaseScrollBarFollowsTheActiveDisplay) {
  TMainForm& f = StartIn();
  f.chkScrollAll->setChecked(false);
  TChromaDisplay* shortest = f.Container->GetChroma(0);
  TChromaDisplay* longest = shortest;
  for (int i = 0; i < f.Container->NrOfDisplays(); ++i) {
    TChromaDisplay* d = f.Container->GetChroma(i);
    if (d->Vyr()->NoOfBases() < shortest->Vyr()->NoOfBases()) shortest = d;
    if (d->Vyr()->NoOfBases() > longest->Vyr()->NoOfBases()) longest = d;
  }
  ASSERT_GT(longest->Vyr()->NoOfBases(), shortest->Vyr()->NoOfBases() + 100);

  f.Container->DeactivateAll();
  f.scrlBasPos->setValue(40);
  EXPECT_EQ(f.Container->GetActiveChroma(), f.Container->GetChroma(0));
  EXPECT_EQ(f.Container->GetChroma(0)->CursPos(), 40);
  EXPECT_EQ(f.scrlBasPos->value(), 40);

  f.Container->SetActiveChroma(longest);
  f.scrlBasPos->setValue(longest->Vyr()->NoOfBases() - 5);
  const int shortCursor = shortest->CursPos();
  f.Container->SetActiveChroma(shortest);
  EXPECT_EQ(shortest->CursPos(), shortCursor);
  EXPECT_EQ(f.scrlBasPos->value(), shortCursor);
  EXPECT_EQ(f.scrlBasPos->maximum(), shortest->Vyr()->NoOfBases() + 10);
}

// The program ends with its main window: a sequence window opened from it closes too.
TEST_F(MainFormFolder, ClosingTheWindowClosesItsSequenceWindows) {
  TMainForm& f = StartIn();
  f.cmbFileType->setCurrentIndex(3);  // all supported files
  const auto fasta = f.FilesList->findItems("g.fasta", Qt::MatchExactly);
  ASSERT_EQ(fasta.size(), 1);
  f.FilesList->SelectItemClick(f.FilesList->row(fasta[0]));
  f.FilesListDblClick();
  QPointer<TfrmSeqViewS> viewer;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TfrmSeqViewS*>(w)) viewer = v;
  ASSERT_TRUE(viewer && viewer->isVisible());
  f.close();
  QCoreApplication::processEvents();  // a window closed inside another's close goes next
  EXPECT_TRUE(f.Saved());
  EXPECT_TRUE(!viewer || !viewer->isVisible());
  delete viewer.data();
}

// A trimming setting changed while a folder loads reaches the samples shown after the
// change too, not only those shown before it.
TEST_F(MainFormFolder, TrimChangeDuringALoadReachesEverySample) {
  fs::copy_file(data / "d_fake.ab1", data / "0_fake.ab1");  // a failure first: the queue runs
  TMainForm& f = StartIn();
  // Posted from the load's first turn of the queue, so it runs once the import has begun.
  QMetaObject::invokeMethod(&f, [&] {
    QMetaObject::invokeMethod(&f, [&] { f.spnGoodBasesNr->setValue(40); }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
  f.LoadAllFiles(data.string());
  ASSERT_EQ(f.spnGoodBasesNr->value(), 40);
  ASSERT_EQ(f.Container->NrOfDisplays(), 4);
  for (int i = 0; i < f.Container->NrOfDisplays(); ++i) {
    TVyreObj* s = f.Container->GetChroma(i)->Vyr();
    if (!s->QVExist()) continue;
    EXPECT_EQ(s->EngTrim1.GoodBasesNr, 40) << s->ShortName();
    TRamLog log;
    TVyreObj fresh(&log);
    fresh.EngTrim1 = REngTrim{40, f.spnWindLength->value(), f.snpGoodQVTresh->value()};
    ASSERT_TRUE(fresh.ImportChromatogram(s->FileName()));
    EXPECT_EQ(s->GoodBases(), fresh.GoodBases()) << s->ShortName();
  }
}

// Two samples of one name in one folder (x.ab1 and x.scf) never share a converted file:
// the first keeps the usual name, the later one gets its source's extension in its name,
// and the log says so.
TEST_F(MainFormFolder, ConvertAllGivesEverySampleItsOwnFile) {
  fs::copy_file(data / "e3730.ab1", data / "f3730_iolib.ab1");
  TMainForm& f = StartIn();
  ASSERT_EQ(ShownFiles(), (std::vector<std::string>{"a310.ab1", "b3100.AB1", "e3730.ab1", "f3730_iolib.ab1",
                                                    "f3730_iolib.scf"}));
  for (const bool scf : {true, false}) {
    SCOPED_TRACE(scf);
    const std::string ext = scf ? ".scf" : ".FASTA";
    (scf ? f.radSCF : f.radFasta)->setChecked(true);
    f.actConvertAll->trigger();
    for (int i = 0; i < f.Container->NrOfDisplays(); ++i) {
      TVyreObj* s = f.Container->GetChroma(i)->Vyr();
      const std::string name = s->ShortName() == "f3730_iolib.scf" ? "f3730_iolib.scf_" : s->ScreenName() + "_";
      const std::string ref = (root / ("ref" + ext)).string();
      if (scf) ASSERT_TRUE(s->ExportToSCF(ref, false));
      else {
        int left = 0;
        s->ExportAsFASTA(ref, false, left);
      }
      EXPECT_EQ(testdata::ReadAll(Converted(name + ext)), testdata::ReadAll(ref)) << name;
    }
    const std::string log = f.Log->toPlainText().toStdString();
    EXPECT_NE(log.find("f3730_iolib.scf is converted to f3730_iolib.scf_" + ext), std::string::npos) << log;
    EXPECT_NE(log.find("5 of 5 samples converted"), std::string::npos) << log;
  }
  // One sample converted alone goes to the same file as in "Convert all".
  fs::remove(Converted("f3730_iolib.scf_.scf"));
  f.radSCF->setChecked(true);
  f.Container->SetActiveChromaByNo(4);
  f.actConvert->trigger();
  EXPECT_TRUE(fs::exists(Converted("f3730_iolib.scf_.scf")));

  // The names do not follow the file-type filter: with the SCF files shown alone, the SCF
  // sample still goes to its own file and the ABIF sample's file is left alone.
  std::ofstream(Converted("f3730_iolib_.scf")) << "the ABIF sample's";
  fs::remove(Converted("f3730_iolib.scf_.scf"));
  f.cmbFileType->setCurrentIndex(1);  // SCF chromatograms
  ASSERT_EQ(ShownFiles(), std::vector<std::string>{"f3730_iolib.scf"});
  f.actConvertAll->trigger();
  EXPECT_TRUE(fs::exists(Converted("f3730_iolib.scf_.scf")));
  EXPECT_TRUE(testdata::ReadAll(Converted("f3730_iolib_.scf")) == "the ABIF sample's");
  EXPECT_NE(f.Log->toPlainText().toStdString().find("f3730_iolib.scf is converted to f3730_iolib.scf_.scf"),
            std::string::npos);
}

// After a conversion the log and the status bar say how many samples were written, and the
// log names each one that failed with its reason; the folder's reload keeps them.
TEST_F(MainFormFolder, ConversionsReportCountsAndFailures) {
  const std::string longStem(250, 'x');  // fits as "<stem>.ab1", not with "_" and the new extension
  fs::copy_file(data / "e3730.ab1", data / (longStem + ".ab1"));
  TMainForm& f = StartIn();
  ASSERT_EQ(f.Container->NrOfDisplays(), 5);
  fs::create_directories(data / "Converted files" / "a310_.scf");  // a folder in the target's place
  fs::create_directories(data / "Converted files" / "b3100_.FASTA");
  struct RCase {
    bool scf;
    const char* status;
    std::vector<std::string> failed;  // file, reason
  };
  const RCase cases[] = {
      {true, "3 of 5 samples converted; 2 failed (see the log).",
       {"a310.ab1", "Is a directory", longStem + ".ab1", "File name too long"}},
      {false, "3 of 5 samples converted; 2 failed (see the log).",
       {"b3100.AB1", "Is a directory", longStem + ".ab1", "File name too long"}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.scf);
    (c.scf ? f.radSCF : f.radFasta)->setChecked(true);
    f.actConvertAll->trigger();
    const std::string log = f.Log->toPlainText().toStdString();
    EXPECT_EQ(f.statusBar()->currentMessage().toStdString(), c.status);
    EXPECT_NE(log.find(c.status), std::string::npos) << log;
    for (size_t i = 0; i < c.failed.size(); i += 2) {
      const size_t at = log.find("Cannot convert " + (data / c.failed[i]).string() + ": ");
      ASSERT_NE(at, std::string::npos) << log;
      EXPECT_NE(log.find(c.failed[i + 1], at), std::string::npos) << log;
    }
  }
  // One sample: its failure, then a success confirmed with its target.
  f.radSCF->setChecked(true);
  f.Container->SetActiveChromaByNo(0);
  f.actConvert->trigger();
  EXPECT_EQ(f.statusBar()->currentMessage().toStdString(), "0 of 1 sample converted; 1 failed (see the log).");
  EXPECT_NE(f.Log->toPlainText().toStdString().find("Cannot convert " + (data / "a310.ab1").string()),
            std::string::npos);
  f.Container->SetActiveChromaByNo(1);
  f.actConvert->trigger();
  const std::string done = "File converted to " + Converted("b3100_.scf") + " (1 of 1 sample converted).";
  EXPECT_EQ(f.statusBar()->currentMessage().toStdString(), done);
  EXPECT_NE(f.Log->toPlainText().toStdString().find(done), std::string::npos);
}

// The Delete key trashes the file and the stack follows, as after the Delete button.
TEST_F(MainFormFolder, DeleteKeyInTheFileListReloadsTheStack) {
  fs::create_directories(root / "trash");
  rec.trash = (root / "trash").string();
  rec.answer = true;  // "move to the trash?"
  TMainForm& f = StartIn();
  f.FilesList->SelectItemClick(f.FilesList->row(f.FilesList->findItems("e3730.ab1", Qt::MatchExactly)[0]));
  f.FilesList->setFocus();
  QTest::keyClick(f.FilesList, Qt::Key_Delete);
  ASSERT_TRUE(fs::exists(root / "trash" / "e3730.ab1"));
  EXPECT_TRUE(f.FilesList->findItems("e3730.ab1", Qt::MatchExactly).isEmpty());
  EXPECT_EQ(ShownFiles(), (std::vector<std::string>{"a310.ab1", "b3100.AB1", "f3730_iolib.scf"}));
}

// "Show hidden files" decides whether dot files are listed, and so loaded into the stack.
TEST_F(MainFormFolder, HiddenFilesFollowTheirSwitch) {
  fs::copy_file(data / "a310.ab1", data / ".hidden.ab1");
  TMainForm& f = StartIn();
  ASSERT_TRUE(f.mnuShowHidden->isChecked());  // on at every start
  EXPECT_FALSE(f.FilesList->findItems(".hidden.ab1", Qt::MatchExactly).isEmpty());
  EXPECT_EQ(ShownFiles().front(), ".hidden.ab1");
  f.mnuShowHidden->trigger();
  EXPECT_TRUE(f.FilesList->findItems(".hidden.ab1", Qt::MatchExactly).isEmpty());
  EXPECT_EQ(ShownFiles(), (std::vector<std::string>{"a310.ab1", "b3100.AB1", "e3730.ab1", "f3730_iolib.scf"}));
  f.mnuShowHidden->trigger();
  EXPECT_EQ(ShownFiles().size(), 5u);
}
