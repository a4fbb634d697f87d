// The explorer pane's folder commands and the programs and pages the window starts.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "kestro/ini_file.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/file_list.h"
#include "kestro_qt/properties_dialog.h"
#include "kestro_qt/seams_qt.h"
#include "main_form_fixture.h"
#include "viewer/open_sequence_file.h"

namespace fs = std::filesystem;

TEST_F(MainFormFixture, NewFoldersGetTheNextFreeName) {
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  f.btnCreateFolderClick();
  f.btnCreateFolderClick();
  EXPECT_TRUE(fs::is_directory(root / "data" / "New Folder"));
  EXPECT_TRUE(fs::is_directory(root / "data" / "New Folder 1"));
  EXPECT_TRUE(rec.shown.size() <= 1u);  // only the first run's introduction
}

TEST_F(MainFormFixture, NavigationToAMissingFolderDoesNothing) {
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  EXPECT_FALSE(f.NavigateTo((root / "missing").string()));
  f.PathEdit->setText(QString::fromStdString((root / "missing").string()));
  f.btnGoClick();
  EXPECT_EQ(f.Directory->Directory().toStdString(), (root / "data").string());
  f.btnUpOneFolderClick();
  EXPECT_EQ(f.Directory->Directory().toStdString(), root.string());
}

TEST_F(MainFormFixture, FileTypeBoxSetsTheMask) {
  TMainForm& f = Start();
  EXPECT_EQ(f.cmbFileType->count(), 5);
  EXPECT_EQ(f.cmbFileType->currentIndex(), 0);
  EXPECT_EQ(f.FilesList->Mask().toStdString(), "*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!");
  f.cmbFileType->setCurrentIndex(4);
  EXPECT_EQ(f.FilesList->Mask().toStdString(), "*");
}

TEST_F(MainFormFixture, HelpPagesOpenOnTheConfiguredSite) {
  TMainForm& f = Start();
  f.mnuSupportClick();
  f.btnAboutQvClick();
  ASSERT_EQ(rec.opened.size(), 2u);
  EXPECT_EQ(rec.opened[0], std::string(kDefaultWebSite) + "/contact/index.html");
  EXPECT_EQ(rec.opened[1], std::string(kDefaultWebSite) + "/help/samples/what%20is%20a%20chromatogram.html");
}

TEST_F(MainFormFixture, MissingAssemblerAsksAndShowsSettings) {
  TMainForm& f = Start();
  f.edtTolvoPath->setText(QString::fromStdString((root / "nowhere").string()));
  rec.answer = true;
  f.actStartTolvoExecute();
  ASSERT_EQ(rec.asked.size(), 1u);
  EXPECT_EQ(rec.asked[0], "Cannot find DNA Tolvo. Do you want to locate it now?");
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabSettings);
  EXPECT_TRUE(rec.started.empty());
}

// The assembler gets the folder as one argument, whatever blanks and quotes its name holds:
// the real shell seam starts the program without a shell.
TEST_F(MainFormFixture, AssemblerStartsWithTheFolderAsOneArgument) {
  const fs::path folder = root / "data" / "two words \"quoted\" $HOME";
  fs::create_directories(folder);
  const fs::path script = root / "tolvo.sh";
  const fs::path out = root / "args.txt";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
                        << out.string() << ".part' '" << out.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  seams::SetShell(std::make_unique<TQtShell>());
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo(folder.string()));
  f.edtTolvoPath->setText(QString::fromStdString(script.string()));
  f.actStartTolvoExecute();
  for (int i = 0; i < 500 && !fs::exists(out); ++i) QTest::qWait(10);
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(testdata::ReadAll(out.string()), "1\n" + folder.string() + "\n");
}

// A drive that cannot be opened leaves the folder shown, and the drive box goes back to
// the drive of that folder, so the failing choice is not kept for the next start.
TEST_F(MainFormFixture, UnreadableDriveGoesBackToTheFoldersDrive) {
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  const QString drive = QStorageInfo(QString::fromStdString((root / "data").string())).rootPath();
  if (f.cmbDrive->findText(drive) < 0) f.cmbDrive->addItem(drive);
  f.cmbDrive->addItem("/no/such/drive");
  f.cmbDrive->setCurrentIndex(f.cmbDrive->count() - 1);
  ASSERT_EQ(rec.shown.size(), 2u);  // the introduction, then the drive error
  EXPECT_EQ(rec.shown[1].rfind("Error: Could not access drive ", 0), 0u);
  EXPECT_EQ(f.Directory->Directory().toStdString(), (root / "data").string());
  EXPECT_EQ(f.cmbDrive->currentText(), drive);
}

// Without a file manager on the session bus, "File properties" shows our own box.
TEST_F(MainFormFixture, FilePropertiesWithoutAFileManagerShowOurOwnBox) {
  std::ofstream(root / "data" / "a.ab1") << std::string(1234, 'x');
  SetFileManagerCheck([] { return false; });
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  f.cmbFileType->setCurrentIndex(4);  // all files
  f.FilesList->SelectItem(QString("a.ab1"));
  rec.shown.clear();
  f.actPropFile->trigger();
  SetFileManagerCheck(nullptr);
  EXPECT_TRUE(rec.started.empty());
  ASSERT_EQ(rec.shown.size(), 1u);
  for (const std::string& part : std::vector<std::string>{"Name: a.ab1", "Folder: " + (root / "data").string(), "Kind: file", "Size: 1234 bytes",
                                 "Permissions: rw"})
    EXPECT_NE(rec.shown[0].find(part), std::string::npos) << part << "\n" << rec.shown[0];
}

// The assembler and the analysis program are looked for on PATH when they are not where
// the settings put them, and a program that is there but does not start is reported.
TEST_F(MainFormFixture, ExternalProgramsAreFoundOnPathAndAFailedStartIsReported) {
  const fs::path bin = root / "bin";
  fs::create_directories(bin);
  for (const char* name : {"DNA Tolvo Assembler", "Fennorak Sequence Analyzer"}) {
    std::ofstream(bin / name) << "#!/bin/sh\n";
    fs::permissions(bin / name, fs::perms::owner_all);
  }
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  f.edtTolvoPath->setText("");
  f.actStartTolvoExecute();
  const std::string multi = (root / "data" / "two.fasta").string();
  std::ofstream(multi) << ">a\nACGT\n>b\nTTGA\n";
  OpenSequenceFile(multi);
  ::setenv("PATH", oldPath.c_str(), 1);
  ASSERT_EQ(rec.started.size(), 2u);
  EXPECT_EQ(rec.started[0], (bin / "DNA Tolvo Assembler").string());
  EXPECT_EQ(rec.startArgs[0], std::vector<std::string>{(root / "data").string()});
  EXPECT_EQ(rec.started[1], (bin / "Fennorak Sequence Analyzer").string());
  EXPECT_EQ(rec.startArgs[1], std::vector<std::string>{multi});

  // An assembler path stored with ".exe" finds the program without it.
  f.edtTolvoPath->setText(QString::fromStdString((bin / "DNA Tolvo Assembler.exe").string()));
  EXPECT_EQ(f.TolvoProgram(), (bin / "DNA Tolvo Assembler").string());

  rec.startFails = true;
  rec.shown.clear();
  f.actStartTolvoExecute();
  TKestroIniFile(kAnalyzerSection).WriteString(kAnalyzerKey, (bin / "Fennorak Sequence Analyzer").string());
  OpenSequenceFile(multi);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_NE(rec.shown[0].find("DNA Tolvo could not be started"), std::string::npos) << rec.shown[0];
  EXPECT_NE(rec.shown[1].find("could not be started"), std::string::npos) << rec.shown[1];
}
