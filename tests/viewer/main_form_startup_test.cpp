// The main window's start-up, settings file and save routine.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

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
