/*
 * Round-trips a form full of controls through an INI file and checks both the exact text written
 * and the state read back. Each test builds TestForm, whose object names become the keys of the
 * section "frmTest", then goes through the whole-form calls or the single-control Write and Read
 * on a TKestroIniFile. The fixture points the application name and config directory at a scratch
 * folder before a test opens a file, so SetUp has to come first. The remaining tests cover window
 * bounds, check state numbering, absent values, refused controls and groups.
 */
#include "kestro_qt/form_ini.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <filesystem>
#include <memory>

#include "kestro/app_name.h"
#include "kestro/assertion.h"
#include "kestro/seams.h"
#include "kestro_qt/dir_list.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/path_edit.h"
#include "kestro_qt/qt_values.h"
#include "kestro_qt/spin_edit.h"
#include "test_data.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {
// One of every supported control, named as a form designer would name them.
struct TestForm {
  // Declared first because members are initialised in declaration order and the controls below
  // take form.get() as their parent. The form owns them, so the raw pointers are valid just as
  // long as it lives. The declaration order is also the child order, and the saved keys appear in
  // that same order.
  std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
  QAction* act = new QAction(form.get());
  QCheckBox* chk = new QCheckBox(form.get());
  TKestroPathEdit* path = new TKestroPathEdit(form.get());
  QComboBox* combo = new QComboBox(form.get());
  QLineEdit* edit = new QLineEdit(form.get());
  QTabWidget* tabs = new QTabWidget(form.get());
  QRadioButton* radio = new QRadioButton(form.get());
  QRadioButton* grpA = new QRadioButton(form.get());
  QRadioButton* grpB = new QRadioButton(form.get());
  QButtonGroup* group = new QButtonGroup(form.get());
  QSlider* track = new QSlider(form.get());
  TKestroShape* shape = new TKestroShape(form.get());
  TKestroSpinEdit* spin = new TKestroSpinEdit(form.get());
  QSplitter* split = new QSplitter(form.get());
  TKestroDirListBox* dirs = new TKestroDirListBox(form.get());
  QPlainTextEdit* notes = new QPlainTextEdit(form.get());  // not a stored kind

  // grpA and grpB get no object name: their state is stored under the group's name, rdgMode. Being
  // in a QButtonGroup also takes them out of the parent's auto-exclusive set, so radAll and grpB
  // can be checked together.
  TestForm() {
    form->setObjectName("frmTest");
    act->setObjectName("actWrap");
    act->setCheckable(true);
    chk->setObjectName("chkGrey");
    chk->setTristate(true);
    path->setObjectName("pthOut");
    combo->setObjectName("cmbKind");
    combo->addItems({"a", "b", "c"});
    edit->setObjectName("edtName");
    tabs->setObjectName("pgcMain");
    for (const char* t : {"one", "two", "three"}) tabs->addTab(new QWidget, t);
    radio->setObjectName("radAll");
    group->setObjectName("rdgMode");
    grpA->setCheckable(true);
    grpB->setCheckable(true);
    group->addButton(grpA);
    group->addButton(grpB);
    track->setObjectName("trkLevel");
    track->setRange(1, 6);
    shape->setObjectName("shpColor");
    spin->setObjectName("spnDays");
    split->setObjectName("splPanes");
    split->addWidget(new QWidget);
    split->addWidget(new QWidget);
    // The width is the 120 + 180 that the round trip sets, plus 5 for the handle. QSplitter
    // spreads a surplus or shortfall over its panes, so another total could make the first pane
    // come back as something other than 120.
    split->setGeometry(0, 0, 305, 50);
    dirs->setObjectName("dirTree");
    notes->setObjectName("mmoNotes");
    form->setGeometry(40, 30, 320, 240);
  }
};

class FormIniTest : public ::testing::Test {
protected:
  void SetUp() override {
    // AppName is global to the process, so the old value is kept here and put back in TearDown;
    // otherwise later tests would run under "FormProbe".
    savedApp_ = AppName;
    AppName = "FormProbe";
    dir_ = testdata::ScratchDir("form_ini");
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // The directory has to exist, since reading dirTree ignores a stored directory that is not
    // there.
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    AppName = savedApp_;
    ::unsetenv("XDG_CONFIG_HOME");
  }
  std::string IniText() { return testdata::ReadAll(IniFilePath()); }

  std::string savedApp_;
  fs::path dir_;
};
}  // namespace

TEST_F(FormIniTest, TestFormWritesTheExpectedTextAndRestoresEveryControl) {
  const std::string data = (dir_ / "data").string();
  {
    // The block ends the life of the form and the ini object before the text is compared, so what
    // follows depends on the file alone.
    TestForm f;
    f.act->setChecked(true);
    f.chk->setCheckState(Qt::PartiallyChecked);
    f.path->SetPath(QString::fromStdString(data));
    f.combo->setCurrentIndex(2);
    f.edit->setText("Run 7");
    f.tabs->setCurrentIndex(1);
    f.radio->setChecked(true);
    f.grpB->setChecked(true);
    f.track->setValue(4);
    f.shape->SetBrushColor(0x123456);
    f.spin->setValue(42);
    f.split->setSizes({120, 180});
    f.dirs->SetDirectory(QString::fromStdString(data));
    f.notes->setPlainText("untouched");
    // The whole-form save passes over what it cannot store: mmoNotes and the unnamed grpA and grpB
    // leave no line in the text and raise nothing. A direct Write of such a control throws
    // instead.
    SaveFormToIni(f.form.get());

    TKestroIniFile ini("frmTest");
    // Colours are numbers with blue in the high byte, so 0xFF0000 is blue and is written by name
    // as clBlue. 0x00ABCDEF comes out as $ and eight hex digits. The font colour below is plain
    // decimal instead: 0x0000FF becomes 255.
    ini.WriteColor("Back", 0xFF0000);
    ini.WriteColor("Pen", 0x00ABCDEF);
    ini.WriteDate("LastUpdate", year_month_day{2024y, March, 5d});
    ini.WriteBool("AutoCheckForNews", false);
    QFont font("DejaVu Sans", 10);
    font.setBold(true);
    font.setItalic(true);
    ini.WriteFont("LogFont", IniFontOf(font, 0x0000FF));
  }
  // The comparison covers key order and formatting as well as values. Note that pthOut ends in a
  // slash while dirTree, set from the same string, does not, and that rdgMode=1 is the position of
  // grpB in its group, not the negative id Qt assigns by default.
  EXPECT_EQ(IniText(),
            "[frmTest]\n"
            "frmTest-WindowState=0\n"
            "frmTest-Top=30\n"
            "frmTest-Left=40\n"
            "frmTest-ClWidth=320\n"
            "frmTest-ClHeight=240\n"
            "actWrap=1\n"
            "chkGrey=2\n"
            "pthOut=" + data + "/\n"
            "cmbKind=2\n"
            "edtName=Run 7\n"
            "pgcMain=1\n"
            "radAll=1\n"
            "rdgMode=1\n"
            "trkLevel=4\n"
            "shpColor=$00123456\n"
            "spnDays=42\n"
            "splPanes=120\n"
            "dirTree=" + data + "\n"
            "Back=clBlue\n"
            "Pen=$00ABCDEF\n"
            "LastUpdate=2024-03-05\n"
            "AutoCheckForNews=0\n"
            "LogFontName=DejaVu Sans\n"
            "LogFontCharSet=1\n"
            "LogFontColor=255\n"
            "LogFontSize=10\n"
            "LogFontStyle=3\n");

  TestForm g;
  g.notes->setPlainText("mine");
  LoadFormFromIni(g.form.get());
  EXPECT_EQ(g.form->geometry(), QRect(40, 30, 320, 240));
  EXPECT_TRUE(g.act->isChecked());
  EXPECT_EQ(g.chk->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(g.path->Path().toStdString(), data + "/");
  EXPECT_EQ(g.combo->currentIndex(), 2);
  EXPECT_EQ(g.edit->text(), "Run 7");
  EXPECT_EQ(g.tabs->currentIndex(), 1);
  EXPECT_TRUE(g.radio->isChecked());
  EXPECT_TRUE(g.grpB->isChecked());
  EXPECT_EQ(g.track->value(), 4);
  EXPECT_EQ(g.shape->BrushColor(), 0x123456u);
  EXPECT_EQ(g.spin->value(), 42);
  // One number is stored for the splitter, the first pane's size; the second pane takes what is
  // left of the width.
  EXPECT_EQ(g.split->sizes().value(0), 120);
  EXPECT_EQ(g.dirs->Directory().toStdString(), data);
  EXPECT_EQ(g.notes->toPlainText(), "mine");
}

// Qt counts PartiallyChecked as 1 and Checked as 2, while the file has them the other way round.
// Casting the enum straight to an integer would therefore swap ticked and grey boxes in existing
// files.
TEST_F(FormIniTest, CheckStatesUseTheFilesNumberingNotQts) {
  TestForm f;
  TKestroIniFile ini("frmTest");
  for (auto [state, stored] : {std::pair{Qt::Unchecked, 0}, {Qt::Checked, 1}, {Qt::PartiallyChecked, 2}}) {
    f.chk->setCheckState(state);
    Write(ini, f.chk);
    EXPECT_EQ(ini.ReadInteger("chkGrey", -1), stored);
    // Clearing the box and its tristate flag first means the state can come from nowhere but the
    // file, and that grey has to return even to a two-state box.
    f.chk->setCheckState(Qt::Unchecked);
    f.chk->setTristate(false);
    Read(ini, f.chk);
    EXPECT_EQ(f.chk->checkState(), state);
  }
}

TEST_F(FormIniTest, MaximisedWindowKeepsItsNormalBounds) {
  TestForm f;
  f.form->show();
  f.form->setGeometry(50, 60, 300, 200);
  f.form->showMaximized();
  // Lets the pending window events arrive, so the form has really been maximised by the time it is
  // saved.
  QCoreApplication::processEvents();
  SaveFormToIni(f.form.get());
  TKestroIniFile ini("frmTest");
  EXPECT_EQ(ini.ReadInteger("frmTest-WindowState", -1), 2);
  EXPECT_EQ(ini.ReadInteger("frmTest-Top", -1), 60);
  EXPECT_EQ(ini.ReadInteger("frmTest-Left", -1), 50);
  EXPECT_EQ(ini.ReadInteger("frmTest-ClWidth", -1), 300);
  EXPECT_EQ(ini.ReadInteger("frmTest-ClHeight", -1), 200);
  // Saving changes the live form: it is no longer maximised afterwards.
  EXPECT_FALSE(f.form->windowState() & Qt::WindowMaximized);

  TestForm g;
  LoadFormFromIni(g.form.get());
  EXPECT_TRUE(g.form->windowState() & Qt::WindowMaximized);
  // Going back to normal must reveal the stored bounds, so loading has to apply them as well as
  // the maximised state.
  g.form->showNormal();
  EXPECT_EQ(g.form->geometry(), QRect(50, 60, 300, 200));
}

TEST_F(FormIniTest, RestoredBoundsAreClampedToTheScreens) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  TKestroIniFile ini("frmTest");
  // On an 800 by 600 screen at the origin, this stores left 5799, top -4000 and width 900. The
  // width is cut to 800, which leaves 0 as the one possible left edge, the top moves to 0, and the
  // height of 100 stays.
  ini.WriteInteger("frmTest-Left", screen.right() + 5000);
  ini.WriteInteger("frmTest-Top", -4000);
  ini.WriteInteger("frmTest-ClWidth", screen.width() + 100);
  ini.WriteInteger("frmTest-ClHeight", 100);
  TestForm f;
  LoadForm(ini, f.form.get());
  EXPECT_EQ(f.form->geometry(), QRect(screen.left(), screen.top(), screen.width(), 100));
  EXPECT_EQ(ClampToScreens(QRect(10, 20, 30, 40)), QRect(10, 20, 30, 40));
}

// An absent key and an empty value differ: without a key the control keeps what it has, while a
// stored empty string is applied and clears the path.
TEST_F(FormIniTest, MissingOrVanishedValuesLeaveControlsAlone) {
  TestForm f;
  const std::string data = (dir_ / "data").string();
  f.dirs->SetDirectory(QString::fromStdString(data));
  f.path->SetPath("/keep/");
  TKestroIniFile ini("frmTest");
  ini.WriteString("dirTree", (dir_ / "gone").string());
  Read(ini, f.dirs);
  Read(ini, f.path);  // no key
  EXPECT_EQ(f.dirs->Directory().toStdString(), data);
  EXPECT_EQ(f.path->Path(), "/keep/");
  ini.WriteString("pthOut", "");
  Read(ini, f.path);
  EXPECT_EQ(f.path->Path(), "");
}

// The two refusals have different types: an unsupported class raises EKestroIni, a missing name
// raises EAssertionFailed. Both messages carry the class name, which is what identifies a control
// that has no name.
TEST_F(FormIniTest, UnsupportedAndUnnamedControlsAreRefused) {
  TestForm f;
  TKestroIniFile ini("frmTest");
  try {
    Write(ini, f.notes);
    FAIL() << "no exception";
  } catch (const EKestroIni& e) {
    EXPECT_STREQ(e.what(), "Unsupported control: QPlainTextEdit, mmoNotes");
  }
  EXPECT_THROW(Read(ini, f.notes), EKestroIni);
  QCheckBox unnamed;
  try {
    Write(ini, &unnamed);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "TKestroIniFile-The control has no name! Class: QCheckBox");
  }
}

TEST_F(FormIniTest, GroupsCoverOnlyTheirDirectChildren) {
  TestForm f;
  // Declared after f so that it is destroyed first and detaches itself from the form. In the other
  // order the form would delete a child that lives on the stack.
  QWidget box(f.form.get());
  auto* inner = new QCheckBox(&box);
  inner->setObjectName("chkInner");
  inner->setChecked(true);
  f.chk->setChecked(true);
  TKestroIniFile ini("frmTest");
  WriteGroup(ini, &box);
  // chkGrey is checked too, but it sits on the form and not in the box, so its key must be absent.
  EXPECT_EQ(ini.Keys(), std::vector<std::string>{"chkInner"});
  inner->setChecked(false);
  ReadGroup(ini, &box);
  EXPECT_TRUE(inner->isChecked());
}
