// The main window's start-up, settings file and save routine.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "kestro_qt/file_list.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/rich_log.h"
#include "viewer/chroma_support.h"

#include <filesystem>
#include <fstream>

#include "kestro/app_name.h"
#include "kestro/ini_file.h"
#include "kestro/version_info.h"
#include "kestro_qt/dir_list.h"
#include "viewer/announcer.h"
#include "viewer/frm_updater.h"
#include "main_form_fixture.h"

namespace fs = std::filesystem;

TEST_F(MainFormFixture, FirstRunShowsIntroOnceAndMakesShortcut) {
  TMainForm& f = Start();
  EXPECT_EQ(AppName, "Quorvix");
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabMain);
  EXPECT_TRUE(fs::exists(root / "home" / "Desktop" / "Quorvix.desktop"));
  ASSERT_EQ(rec.shown.size(), 1u);
  EXPECT_NE(rec.shown[0].find("Hint: double click a chromatogram to view its details."), std::string::npos);
  EXPECT_EQ(f.edtTolvoPath->text().toStdString(), ProgramFolder() + "DNA Tolvo Assembler");
  form.reset();  // the destructor is a way out too
  EXPECT_TRUE(fs::exists(Ini()));

  fs::remove(root / "home" / "Desktop" / "Quorvix.desktop");
  rec.shown.clear();
  Start();
  EXPECT_TRUE(rec.shown.empty());
  EXPECT_FALSE(fs::exists(root / "home" / "Desktop" / "Quorvix.desktop"));
}

TEST_F(MainFormFixture, SettingsSurviveARestart) {
  TMainForm& f = Start();
  f.spnOpacity->setValue(150);
  f.spnGoodBasesNr->setValue(60);
  f.chkShowQV->setChecked(false);
  f.radHintsOff->setChecked(true);
  f.btnXClick();
  f.actViewExplorer->setChecked(false);
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  form.reset();
  {
    TKestroIniFile ini("MainForm");
    EXPECT_FALSE(ini.ReadBool("Recl", true));
    EXPECT_EQ(ini.ReadString("Last Folder", ""), (root / "data").string());
    EXPECT_EQ(ini.ReadInteger("spnOpacity", 0), 150);
  }
  TMainForm& g = Start();
  EXPECT_EQ(g.spnOpacity->value(), 150);
  EXPECT_EQ(g.spnGoodBasesNr->value(), 60);
  EXPECT_FALSE(g.chkShowQV->isChecked());
  EXPECT_TRUE(g.radHintsOff->isChecked());
  EXPECT_FALSE(g.BannerVisible());
  EXPECT_TRUE(g.pnlExplorer->isHidden());  // the stored switch is applied, not only kept
  EXPECT_EQ(g.Directory->Directory().toStdString(), (root / "data").string());
  EXPECT_EQ(g.LastFolder(), (root / "data").string());
  // The three file switches are not kept: checked at every start.
  EXPECT_TRUE(g.mnuShowHidden->isChecked() && g.mnuShowSystem->isChecked() && g.mnuShowReadonly->isChecked());
}

TEST_F(MainFormFixture, CommandLineFolderWinsOverTheStoredOne) {
  fs::create_directories(root / "other folder");
  TMainForm& f = Start();
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  form.reset();
  form = std::make_unique<TMainForm>();
  form->NewsCheckAtStartUp = false;
  form->SetCommandLine({(root / "other folder").string()});
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Directory->Directory().toStdString(), (root / "other folder").string());
  form.reset();
  EXPECT_EQ(TKestroIniFile("MainForm").ReadString("Last Folder", ""), (root / "other folder").string());
}

TEST_F(MainFormFixture, EveryWayOutSavesOnce) {
  TMainForm& f = Start();
  QCloseEvent query;
  QCoreApplication::sendEvent(&f, &query);
  EXPECT_TRUE(query.isAccepted());
  EXPECT_TRUE(f.Saved());
  EXPECT_EQ(f.RamLog(), nullptr);  // freed by the save routine
  // Later ways out find the routine done and write nothing.
  fs::remove(Ini());
  f.close();
  f.SaveBeforeExit();
  form.reset();
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(MainFormFixture, CaptionCarriesAppNameVersionAndText) {
  TMainForm& f = Start();
  f.SetCaption("Loading folder...");
  EXPECT_EQ(f.windowTitle().toStdString(), "Quorvix" + ExeVersionTag() + " - Loading folder...");
  f.SetCaption("");
  EXPECT_EQ(f.windowTitle().toStdString(), "Quorvix" + ExeVersionTag());
}

TEST_F(MainFormFixture, UnreadableSettingsFileLeavesDefaults) {
  fs::create_directories(root / "config" / "Quorvix");
  std::ofstream(Ini()) << "\x01\x02 not a settings file [[[\n=\n";
  TMainForm& f = Start();
  EXPECT_EQ(f.spnOpacity->value(), 199);
  EXPECT_EQ(f.spnGoodBasesNr->value(), 75);
  EXPECT_TRUE(f.chkApplyToAll->isChecked());
  EXPECT_TRUE(f.BannerVisible());
}

// A window closed while its start-up loads the first folder starts no news check: that
// would wait for a download in a closed program and outlive the save routine.
TEST_F(MainFormFixture, ClosedDuringTheStartUpLoadStartsNoNewsCheck) {
  form = std::make_unique<TMainForm>();
  form->NewsCheckAtStartUp = false;
  QMetaObject::invokeMethod(form.get(), [this] { form->close(); }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->Saved());
  form->actUpdater->trigger();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_EQ(qobject_cast<TFrmUpdater*>(w), nullptr);
  }
}

// The panes' splitters are restored once the window has its size: a restart shows the
// folder tree, the file list and the trace stack as wide as they were, and stores the
// same positions again, start after start.
TEST_F(MainFormFixture, RestartsKeepTheFileListAndTheStackVisible) {
  for (const QSize size : {QSize(987, 600), QSize(1500, 950)}) {
    SCOPED_TRACE(size.width());
    fs::remove_all(root / "config");
    TMainForm& f = Start();
    f.resize(size);
    QCoreApplication::processEvents();
    const auto widths = [this] {
      return std::vector<int>{form->Directory->width(), form->FilesList->width(), form->pnlExplorer->width(),
                              form->pnlCromaSuport->width()};
    };
    const std::vector<int> first = widths();
    for (int w : first) ASSERT_GT(w, 0);
    form.reset();
    const auto keys = [] {
      TKestroIniFile ini("MainForm");
      return std::vector<int>{ini.ReadInteger("splitExplorer", -1), ini.ReadInteger("spltMiddle", -1),
                              ini.ReadInteger("MainForm-ClWidth", -1)};
    };
    const std::vector<int> stored = keys();
    EXPECT_EQ(stored[0], first[2]);
    EXPECT_EQ(stored[1], first[0]);
    EXPECT_EQ(stored[2], size.width());
    for (int restart = 1; restart <= 2; ++restart) {
      SCOPED_TRACE(restart);
      Start();
      QCoreApplication::processEvents();
      EXPECT_EQ(form->size(), size);
      EXPECT_EQ(widths(), first);
      form.reset();
      EXPECT_EQ(keys(), stored);
    }
  }
}

// A stored position that would collapse a pane (as earlier versions saved them) is
// repaired: every pane keeps at least its minimum width.
TEST_F(MainFormFixture, CollapsedStoredPanesAreRepaired) {
  Start();
  form.reset();
  {
    TKestroIniFile ini("MainForm");
    ini.WriteInteger("MainForm-ClWidth", 1000);
    ini.WriteInteger("splitExplorer", 995);
    ini.WriteInteger("spltMiddle", 0);
  }
  TMainForm& f = Start();
  QCoreApplication::processEvents();
  EXPECT_GE(f.pnlCromaSuport->width(), f.pnlCromaSuport->minimumSizeHint().width());
  EXPECT_GT(f.pnlCromaSuport->width(), 0);
  EXPECT_GT(f.Directory->width(), 0);
  EXPECT_GE(f.pnlExplorer->width(), 250);
  form.reset();
  TKestroIniFile ini("MainForm");
  EXPECT_LT(ini.ReadInteger("splitExplorer", 0), 995);
  EXPECT_GT(ini.ReadInteger("spltMiddle", 0), 0);
}

// A colour the settings file spoils keeps its default, and the log says which.
TEST_F(MainFormFixture, BadColoursInTheSettingsKeepTheirDefaults) {
  fs::create_directories(root / "config" / "Quorvix");
  std::ofstream(Ini()) << "[MainForm]\nclrA=banana\nclrT=$12345678\nclrActiveBkg=\nclrN=clRed\nclrBadEnds=$00102030\n";
  TMainForm& f = Start();
  EXPECT_EQ(f.clrA->BrushColor(), 0x00C000u);
  EXPECT_EQ(f.clrT->BrushColor(), 0x0000FFu);
  EXPECT_EQ(f.clrActiveBkg->BrushColor(), 0xE4CBE3u);  // RGB 227, 203, 228
  EXPECT_EQ(f.clrN->BrushColor(), 0x0000FFu);
  EXPECT_EQ(f.clrBadEnds->BrushColor(), 0x102030u);
  const std::string log = f.Log->toPlainText().toStdString();
  for (const char* key : {"clrA", "clrT", "clrActiveBkg"}) EXPECT_NE(log.find(std::string(" for ") + key + ","), std::string::npos) << key << log;
  EXPECT_EQ(log.find("clrN"), std::string::npos) << log;
}

// A first start without a folder opens one that exists: the documents folder the desktop
// names, else the home folder; "My Docs" goes to the same folder.
TEST_F(MainFormFixture, FirstStartOpensTheDocumentsFolder) {
  fs::create_directories(root / "config");
  fs::create_directories(root / "home" / "Dokumente");
  std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  TMainForm& f = Start();
  EXPECT_EQ(f.Directory->Directory().toStdString(), (root / "home" / "Dokumente").string());
  EXPECT_EQ(f.PathEdit->text().toStdString(), (root / "home" / "Dokumente").string());
  ASSERT_TRUE(f.NavigateTo((root / "data").string()));
  f.btnMyDocsClick();
  EXPECT_EQ(f.Directory->Directory().toStdString(), (root / "home" / "Dokumente").string());
  // Named by the environment alone.
  fs::remove(root / "config" / "user-dirs.dirs");
  fs::create_directories(root / "docs");
  ::setenv("XDG_DOCUMENTS_DIR", (root / "docs").c_str(), 1);
  f.btnMyDocsClick();
  ::unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(f.Directory->Directory().toStdString(), (root / "docs").string());
  form.reset();

  // No documents folder at all: the home folder.
  fs::remove_all(root / "config");
  fs::remove_all(root / "home" / "Dokumente");
  TMainForm& g = Start();
  EXPECT_EQ(g.Directory->Directory().toStdString(), (root / "home").string());
}

// The stack's empty area has the window's colour, not a grey of its own.
TEST_F(MainFormFixture, TheStacksEmptyAreaTakesTheWindowColour) {
  TMainForm& f = Start();
  EXPECT_EQ(f.Container->viewport()->palette().color(QPalette::Window), f.palette().color(QPalette::Window));
}

// A hidden explorer pane has no width to store: the stored one is kept, and the pane
// comes back at it, in this start or the next.
TEST_F(MainFormFixture, AHiddenExplorerComesBackAtItsWidth) {
  TMainForm& f = Start();
  f.resize(1200, 800);
  QCoreApplication::processEvents();
  const int width = f.pnlExplorer->width();
  form.reset();
  Start();
  form->actViewExplorer->trigger();  // hidden
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->pnlExplorer->isHidden());
  form.reset();
  EXPECT_EQ(TKestroIniFile("MainForm").ReadInteger("splitExplorer", -1), width);
  TMainForm& g = Start();
  ASSERT_TRUE(g.pnlExplorer->isHidden());
  g.actViewExplorer->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(g.pnlExplorer->width(), width);
}
