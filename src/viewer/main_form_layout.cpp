// The main window's controls, laid out as the settings file and the handlers know them.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "kestro_qt/dir_list.h"
#include "kestro_qt/file_list.h"
#include "kestro_qt/gradient.h"
#include "kestro_qt/kestro_shape.h"
#include "kestro_qt/rich_log.h"
#include "kestro_qt/rich_log_trckbr.h"
#include "viewer/chroma_support.h"
#include "viewer/main_form.h"

namespace {

// Creates the main window's widgets, actions and menus in code, gives them their starting values
// and keeps the named ones in TMainForm's members. BuildWindow runs the other builders in a fixed
// order: the banner and the tab control, then the actions, then the tabs that use them, and the
// menus last. The small helpers up front name an object and set its first state in one call.
// Ownership follows Qt's parent tree, so nothing is deleted here: a pane made without a parent
// gets one when it joins the tab control, a splitter or a layout.
template <class T>
T* Named(T* w, const char* name) {
  // The name is what the settings know an object by, so treat it as stored data and not as a
  // label. Returning the same type T lets the call wrap a new expression without a cast.
  w->setObjectName(name);
  return w;
}

QSpinBox* NewSpin(QWidget* parent, const char* name, int lo, int hi, int step, int value) {
  auto* s = Named(new QSpinBox(parent), name);
  // The range goes first because a new QSpinBox covers 0 to 99: setting spnHideHint's start value
  // of 2000 before it would leave 99.
  s->setRange(lo, hi);
  s->setSingleStep(step);
  s->setValue(value);
  return s;
}

// A colour swatch the user can click. No click signal is connected here; the window's eventFilter
// sees the mouse release on the shape and calls colorChanged.
TKestroShape* NewShape(QWidget* parent, const char* name, TKestroColor colour) {
  auto* s = Named(new TKestroShape(parent), name);
  s->SetBrushColor(colour);
  s->setFixedSize(40, 20);
  s->setCursor(Qt::PointingHandCursor);
  return s;
}

// Packs red into the low byte, green into the next and blue into the third, the reverse of Qt's
// own QRgb. Rgb(255, 202, 130) gives 255 + 51712 + 8519680 = 8571647, or 0x82CAFF. Nothing is
// masked, so each part must lie in 0 to 255 or it spills into its neighbour.
constexpr TKestroColor Rgb(int r, int g, int b) {
  return static_cast<TKestroColor>(r | (g << 8) | (b << 16));
}

QToolButton* NewTool(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = Named(new QToolButton(parent), name);
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

}  // namespace

void TMainForm::BuildWindow() {
  setObjectName("MainForm");
  setMinimumSize(800, 600);
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Sets Ads, which the next line puts into the layout, so the two can't be swapped.
  BuildBanner(central);
  column->addWidget(Ads);
  PageCtrl = Named(new QTabWidget(central), "PageCtrl");
  // The stretch of 1 gives the tabs all the spare height; the banner keeps its fixed 21 pixels.
  column->addWidget(PageCtrl, 1);
  setCentralWidget(central);
  statusBar()->setObjectName("StatBar");
  // Must run before the tabs: BuildExplorerPane hands actPropFile to a button and
  // BuildSettingsPanel connects actConvert and actConvertAll, so those pointers have to be set by
  // then.
  BuildActions();
  // Each of these four builders appends its page to PageCtrl, so the order of the calls is the
  // order of the tabs.
  BuildChromaTab();
  BuildSettingsTab();
  BuildLogTab();
  BuildAboutTab();
  BuildMenus();
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  // Reads the window icon, so the line above has to come first. The icon stays hidden until
  // changeEvent shows it on minimising.
  TrayIcon = new QSystemTrayIcon(windowIcon(), this);
  TrayIcon->setToolTip("DNA Quorvix");
}

void TMainForm::BuildBanner(QWidget* parent) {
  Ads = Named(new TGradient(parent), "Ads");
  Ads->setFixedHeight(21);
  Ads->SetColorBegin(Rgb(255, 255, 128));
  Ads->SetColorEnd(Rgb(255, 202, 130));
  Ads->SetStyle(TGradientStyle::gsReflectedV);
  auto* row = new QHBoxLayout(Ads);
  row->setContentsMargins(4, 0, 2, 0);
  lblAds = Named(new QLabel(Ads), "lblAds");
  lblAds->setTextFormat(Qt::RichText);
  // With this off, a click on the link emits linkActivated instead of opening a browser. The
  // target "home" is a token for a handler, not an address.
  lblAds->setOpenExternalLinks(false);
  lblAds->setText(
      "<a href=\"home\">DNA Tolvo: A complete DNA sequence processing solution: (sequence analysis, "
      "sequence assembly, sequence editor, sequence convertor, mutation detector)</a>");
  btnX = NewTool(Ads, "btnX", "X", "More tools");
  btnX->setAutoRaise(true);
  row->addWidget(lblAds, 1);
  row->addWidget(btnX);
}

void TMainForm::BuildActions() {
  // Fills the member passed by reference. Adding the action to the window itself makes its
  // shortcut work there even when no menu holds it, as a shortcut needs a widget to belong to.
  auto act = [this](QAction*& a, const char* name, const QString& text, const QKeySequence& key) {
    a = Named(new QAction(text, this), name);
    a->setShortcut(key);
    addAction(a);
  };
  act(actConvert, "actConvert", "Convert", Qt::Key_F2);
  act(actConvertAll, "actConvertAll", "Convert all", Qt::Key_F3);
  act(actPropSample, "actPropSample", "&Sample properties", Qt::Key_F4);
  act(actViewSettings, "actViewSettings", "Se&ttings panel", Qt::Key_F6);
  act(actViewExplorer, "actViewExplorer", "Inte&grated explorer", Qt::Key_F7);
  act(actViewWinExpl, "actViewWinExpl", "MS Windows &Explorer", Qt::Key_F8);
  act(actStartTolvo, "actStartTolvo", "Open this sample in DNA Tolvo", Qt::Key_F9);
  act(actCopyBas, "actCopyBas", "Copy bases", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  act(actCopyProp, "actCopyProp", "Copy properties", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
  act(actPropFile, "actPropFile", "File properties", QKeySequence(Qt::CTRL | Qt::Key_Return));
  // An empty key sequence means no shortcut.
  act(actUpdater, "actUpdater", "Check for updates...", QKeySequence());
  // These two start checked to agree with the panels, which nothing in the builders hides.
  for (QAction* a : {actViewSettings, actViewExplorer}) {
    a->setCheckable(true);
    a->setChecked(true);
  }
  // The three file switches are not kept in the settings: they have no object name.
  auto toggle = [this](QAction*& a, const QString& text, const QKeySequence& key) {
    a = new QAction(text, this);
    a->setShortcut(key);
    a->setCheckable(true);
    a->setChecked(true);
    addAction(a);
  };
  toggle(mnuShowHidden, "Show hidden files", QKeySequence(Qt::CTRL | Qt::Key_1));
  toggle(mnuShowSystem, "Show system files", QKeySequence(Qt::CTRL | Qt::Key_2));
  toggle(mnuShowReadonly, "Show read-only files", QKeySequence(Qt::CTRL | Qt::Key_3));
  // The actions from here on are not added to the window directly. Their shortcuts work because
  // BuildMenus puts them into the menu bar, so dropping one from its menu also drops its key.
  mnuExit = new QAction("E&xit", this);
  mnuExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  mnuRefresh = new QAction("Refresh file list", this);
  mnuRefresh->setShortcut(Qt::Key_F5);
  mnuHomePage = new QAction("Home page", this);
  mnuSupport = new QAction("Support/Feedback", this);
  mnuSupport->setShortcut(Qt::Key_F1);
}

void TMainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction(actPropFile);
  file->addSeparator();
  file->addAction(mnuExit);
  QMenu* sample = menuBar()->addMenu("Sample");
  // Menus, the popup and the buttons share the same QAction objects, so disabling or renaming an
  // action once changes it wherever it appears.
  sample->addActions({actConvert, actConvertAll});
  sample->addSeparator();
  sample->addActions({actCopyBas, actCopyProp});
  sample->addSeparator();
  sample->addActions({actStartTolvo, actPropSample});
  QMenu* view = menuBar()->addMenu("&View");
  view->addActions({actViewSettings, actViewExplorer, actViewWinExpl});
  view->addSeparator();
  view->addActions({mnuShowHidden, mnuShowSystem, mnuShowReadonly});
  view->addSeparator();
  view->addAction(mnuRefresh);
  QMenu* help = menuBar()->addMenu("&Help");
  help->addActions({mnuHomePage, actUpdater});
  help->addSeparator();
  help->addAction(mnuSupport);

  // A context menu for the chromatograms, owned by the window but not attached to the menu bar. It
  // has to be opened explicitly.
  popChroma = new QMenu(this);
  popChroma->addAction(actConvert);
  popChroma->addSeparator();
  popChroma->addActions({actCopyBas, actCopyProp});
  popChroma->addSeparator();
  popChroma->addActions({actStartTolvo, actPropFile, actPropSample});
}

void TMainForm::BuildChromaTab() {
  tabMain = Named(new QWidget, "tabMain");
  PageCtrl->addTab(tabMain, "Chroma");
  auto* row = new QHBoxLayout(tabMain);
  row->setContentsMargins(0, 0, 0, 0);
  splitExplorer = Named(new QSplitter(Qt::Horizontal, tabMain), "splitExplorer");
  splitExplorer->setHandleWidth(5);
  splitExplorer->setChildrenCollapsible(false);  // neither the explorer nor the traces vanish
  row->addWidget(splitExplorer);
  // The pane comes back without a parent and the splitter adopts it. Adding it first makes it
  // index 0, the left side, and leaves index 1 to the traces.
  pnlExplorer = BuildExplorerPane();
  splitExplorer->addWidget(pnlExplorer);

  pnlCromaSuport = Named(new QWidget(splitExplorer), "pnlCromaSuport");
  auto* traces = new QVBoxLayout(pnlCromaSuport);
  traces->setContentsMargins(0, 0, 0, 0);
  scrlBasPos = Named(new QScrollBar(Qt::Horizontal, pnlCromaSuport), "scrlBasPos");
  scrlBasPos->setRange(1, 10000);
  // A click beside the slider moves it by 20, for example from 1 to 21.
  scrlBasPos->setPageStep(20);
  scrlBasPos->setValue(1);
  Container = Named(new TChromaSupport(pnlCromaSuport), "Container");
  Container->setToolTip("Hint: double click a chromatogram to view its details.");
  // The stack's empty area takes the window colour, like the panes around it.
  QPalette stackPalette = Container->viewport()->palette();
  // Only the Window role changes, on a copy of the viewport's palette. It is set on the viewport
  // because that is the widget which paints a scroll area's empty space.
  stackPalette.setColor(QPalette::Window, palette().color(QPalette::Window));
  Container->viewport()->setPalette(stackPalette);
  traces->addWidget(Container, 1);
  traces->addWidget(scrlBasPos, 0, Qt::AlignBottom);  // at the bottom also while the stack hides
  splitExplorer->addWidget(pnlCromaSuport);
  // Index 1 is the traces pane, so it takes the extra width when the window grows. Both panes must
  // already be in the splitter for the index to be valid.
  splitExplorer->setStretchFactor(1, 1);
  // Starting widths, used as proportions: if the splitter is not 1200 pixels wide plus its handle,
  // Qt shares the difference out by these weights.
  splitExplorer->setSizes({460, 740});
}

// Builds the left pane from top to bottom: address row, drive and tool row, the folder and file
// lists, then the settings panel. The caller must place the result, as it has no parent yet.
QWidget* TMainForm::BuildExplorerPane() {
  auto* pane = Named(new QWidget, "pnlExplorer");
  pane->setMinimumWidth(250);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(2, 2, 2, 2);

  auto* address = new QHBoxLayout;
  address->addWidget(new QLabel("Current folder:", pane));
  PathEdit = Named(new QLineEdit(pane), "PathEdit");
  btnGo = Named(new QPushButton("Go", pane), "btnGo");
  btnGo->setStyleSheet("color: green");
  btnDesktop = Named(new QPushButton("Desktop", pane), "btnDesktop");
  btnDesktop->setToolTip("Navigate to 'DESKTOP' folder");
  btnMyDocs = Named(new QPushButton("My Docs", pane), "btnMyDocs");
  btnMyDocs->setToolTip("Navigate to 'MY DOCUMENTS' folder");
  address->addWidget(PathEdit, 1);
  for (QPushButton* b : {btnGo, btnDesktop, btnMyDocs}) address->addWidget(b);
  column->addLayout(address);

  auto* drive = new QHBoxLayout;
  cmbDrive = Named(new QComboBox(pane), "cmbDrive");
  cmbDrive->setToolTip("Drive");
  // Volumes that are not ready, such as an empty card reader, are left out. The item text is the
  // root path itself.
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady()) cmbDrive->addItem(v.rootPath());
  // Makes sure the root folder is offered even if the system did not report it. findText matches
  // the whole text by default, so "/home" does not count as "/".
  if (cmbDrive->findText("/") < 0) cmbDrive->insertItem(0, "/");
  cmbFileType = Named(new QComboBox(pane), "cmbFileType");
  btnUpOneFolder = NewTool(pane, "btnUpOneFolder", "Up", "Up one folder");
  btnRefresh = NewTool(pane, "btnRefresh", "Refresh", "Refresh file list");
  btnCreateFolder = NewTool(pane, "btnCreateFolder", "New", "Create new folder");
  btnDelete = NewTool(pane, "btnDelete", "Delete", "Delete current file/folder");
  btnProperties = NewTool(pane, "btnProperties", "Properties", "File properties");
  // The button now takes its text, tool tip and enabled state from the action, which replaces the
  // "Properties" given above with "File properties". A click triggers the action, so it needs no
  // handler of its own.
  btnProperties->setDefaultAction(actPropFile);
  drive->addWidget(cmbDrive);
  drive->addWidget(cmbFileType, 1);
  for (QToolButton* b : {btnUpOneFolder, btnRefresh, btnCreateFolder, btnDelete, btnProperties})
    drive->addWidget(b);
  column->addLayout(drive);

  spltMiddle = Named(new QSplitter(Qt::Horizontal, pane), "spltMiddle");
  spltMiddle->setHandleWidth(5);
  spltMiddle->setChildrenCollapsible(false);
  Directory = Named(new TKestroDirListBox(spltMiddle), "Directory");
  FilesList = Named(new TKestroFileList(spltMiddle), "FilesList");
  FilesList->setToolTip("Press the \"Delete\" key to delete the selected file from drive.");
  FilesList->HintItemAuto = false;
  // Ties the folder list to the file list, so both must exist by now.
  Directory->SetFileList(FilesList);
  spltMiddle->addWidget(Directory);
  spltMiddle->addWidget(FilesList);
  spltMiddle->setSizes({246, 246});
  // The two lists take the spare height; the settings panel below has a fixed one.
  column->addWidget(spltMiddle, 1);
  pnlSettings = BuildSettingsPanel();
  column->addWidget(pnlSettings);
  return pane;
}

// Builds the strip of three groups under the lists. Like the explorer pane, it is returned without
// a parent and gets one from the layout it joins.
QWidget* TMainForm::BuildSettingsPanel() {
  auto* panel = Named(new QWidget, "pnlSettings");
  panel->setFixedHeight(181);
  panel->setMinimumWidth(440);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);

  grpChroma = Named(new QGroupBox("Chroma", panel), "grpChroma");
  auto* chroma = new QFormLayout(grpChroma);
  spnCromaHght = NewSpin(grpChroma, "spnCromaHght", 30, 500, 5, 100);
  trkBasesAt = Named(new QSlider(Qt::Horizontal, grpChroma), "trkBasesAt");
  // Set before the value, which is clamped to the range in force.
  trkBasesAt->setRange(1, 100);
  trkBasesAt->setPageStep(5);
  trkBasesAt->setValue(30);
  btnHideHTrkbar = NewTool(grpChroma, "btnHideHTrkbar", "Tools",
                           "Toggle the chromatogram toolbox (left side of the chromatogram).");
  btnHideHTrkbar->setCheckable(true);
  chkScrollAll = Named(new QCheckBox("Scroll chromas to&gether", grpChroma), "chkScrollAll");
  chkScrollAll->setChecked(true);
  chroma->addRow("Chroma height", spnCromaHght);
  chroma->addRow("Info line", trkBasesAt);
  chroma->addRow(btnHideHTrkbar);
  chroma->addRow(chkScrollAll);
  row->addWidget(grpChroma);

  grpSave = Named(new QGroupBox("Convert", panel), "grpSave");
  auto* save = new QVBoxLayout(grpSave);
  radSCF = Named(new QRadioButton("Convert to &SCF", grpSave), "radSCF");
  radFasta = Named(new QRadioButton("Convert to &FASTA", grpSave), "radFasta");
  // Radio buttons with the same parent exclude each other, so choosing SCF clears this one. Moving
  // one of them to another parent would break the pair.
  radFasta->setChecked(true);
  chkTaieCapete = Named(new QCheckBox("&Remove low quality ends", grpSave), "chkTaieCapete");
  btnConvert = new QPushButton("Convert", grpSave);
  btnConvertAll = new QPushButton("Convert all", grpSave);
  // The buttons only trigger the actions, so the button, the menu entry and the F2 or F3 key all
  // end in the same handler.
  connect(btnConvert, &QPushButton::clicked, actConvert, &QAction::trigger);
  connect(btnConvertAll, &QPushButton::clicked, actConvertAll, &QAction::trigger);
  // The other direction: when an action is disabled, its button greys out with it. The signal
  // comes only on a change, which works because buttons and actions both start enabled.
  connect(actConvert, &QAction::enabledChanged, btnConvert, &QPushButton::setEnabled);
  connect(actConvertAll, &QAction::enabledChanged, btnConvertAll, &QPushButton::setEnabled);
  // The list type is spelled out because the elements are pointers to different classes, from
  // which the compiler can't deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{radSCF, radFasta, chkTaieCapete, btnConvert, btnConvertAll})
    save->addWidget(w);
  row->addWidget(grpSave);

  grpTrimEng = Named(new QGroupBox("Low quality ends trimming", panel), "grpTrimEng");
  auto* trim = new QFormLayout(grpTrimEng);
  // Labels go above their fields, which saves width but needs more lines; the tight spacing below
  // helps them fit the panel's fixed height of 181 pixels.
  trim->setRowWrapPolicy(QFormLayout::WrapAllRows);
  trim->setVerticalSpacing(1);
  spnGoodBasesNr = NewSpin(grpTrimEng, "spnGoodBasesNr", 3, 90, 1, 75);
  // A suffix is display only: the box shows "75 %" while value() returns 75.
  spnGoodBasesNr->setSuffix(" %");
  spnWindLength = NewSpin(grpTrimEng, "spnWindLength", 5, 256, 1, 18);
  spnWindLength->setSuffix(" bases");
  snpGoodQVTresh = NewSpin(grpTrimEng, "snpGoodQVTresh", 1, 75, 1, 25);
  snpGoodQVTresh->setSuffix(" QV");
  btnDefault = Named(new QPushButton("Default", grpTrimEng), "btnDefault");
  chkApplyToAll = Named(new QCheckBox("Apply to all", grpTrimEng), "chkApplyToAll");
  chkApplyToAll->setChecked(true);
  btnAboutQv = Named(new QPushButton("Quick help", grpTrimEng), "btnAboutQv");
  trim->addRow("Good bases no:", spnGoodBasesNr);
  trim->addRow("Window length:", spnWindLength);
  trim->addRow("Good base:", snpGoodQVTresh);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnDefault);
  buttons->addWidget(btnAboutQv);
  trim->addRow(chkApplyToAll);
  trim->addRow(buttons);
  row->addWidget(grpTrimEng);
  return panel;
}

void TMainForm::BuildSettingsTab() {
  tabSettings = Named(new QWidget, "tabSettings");
  PageCtrl->addTab(tabSettings, "Settings");
  auto* grid = new QHBoxLayout(tabSettings);

  auto* bases = new QGroupBox("Chroma - Base color", tabSettings);
  auto* baseForm = new QFormLayout(bases);
  // The starting colours of the traces, in the byte order that Rgb packs.
  clrA = NewShape(bases, "clrA", Rgb(0, 192, 0));
  clrC = NewShape(bases, "clrC", Rgb(0, 0, 255));
  clrG = NewShape(bases, "clrG", Rgb(0, 0, 0));
  clrT = NewShape(bases, "clrT", Rgb(255, 0, 0));
  clrN = NewShape(bases, "clrN", Rgb(108, 108, 108));
  baseForm->addRow("Color for A", clrA);
  baseForm->addRow("Color for C", clrC);
  baseForm->addRow("Color for G", clrG);
  baseForm->addRow("Color for T", clrT);
  baseForm->addRow("Color for N ", clrN);

  auto* others = new QGroupBox("Chroma - Other colors", tabSettings);
  auto* otherForm = new QFormLayout(others);
  clrPasiveBkg = NewShape(others, "clrPasiveBkg", Rgb(243, 248, 254));
  clrActiveBkg = NewShape(others, "clrActiveBkg", Rgb(227, 203, 228));
  clrBadEnds = NewShape(others, "clrBadEnds", Rgb(157, 157, 157));
  otherForm->addRow("Passive chroma bkg color", clrPasiveBkg);
  otherForm->addRow("Active chroma bkg color", clrActiveBkg);
  otherForm->addRow("'Trimmed ends' color", clrBadEnds);

  auto* chroma = new QGroupBox("Chroma", tabSettings);
  auto* chromaColumn = new QVBoxLayout(chroma);
  chkShowAsDots = Named(new QCheckBox("Show traces as dots", chroma), "chkShowAsDots");
  chkShowQV = Named(new QCheckBox("Show quality values", chroma), "chkShowQV");
  chkShowQV->setChecked(true);
  chromaColumn->addWidget(chkShowAsDots);
  chromaColumn->addWidget(chkShowQV);
  // Keeps the two check boxes at the top when the group is stretched to fill the column.
  chromaColumn->addStretch(1);

  auto* system = new QGroupBox("System", tabSettings);
  auto* sys = new QFormLayout(system);
  chkAutoStart = Named(new QCheckBox("Start at Windows start up", system), "chkAutoStart");
  // The value is divided by 255 to get the opacity, so 199 is about 0.78. The lower limit of 30,
  // about 0.12, keeps the window from becoming wholly invisible.
  spnOpacity = NewSpin(system, "spnOpacity", 30, 255, 3, 199);
  chkTrayIcon = Named(new QCheckBox("Minimize to tray", system), "chkTrayIcon");
  btnDesktopShCut = Named(new QPushButton("Create desktop shortcut", system), "btnDesktopShCut");
  edtTolvoPath = Named(new QLineEdit(system), "edtTolvoPath");
  btnBrowse = Named(new QPushButton("Browse", system), "btnBrowse");
  btnDownload = Named(new QPushButton("Download", system), "btnDownload");
  sys->addRow(chkAutoStart);
  sys->addRow("Window opacity:", spnOpacity);
  sys->addRow(chkTrayIcon);
  sys->addRow(btnDesktopShCut);
  sys->addRow(new QLabel("Path to DNA Tolvo application:", system));
  sys->addRow(edtTolvoPath);
  auto* tolvoButtons = new QHBoxLayout;
  tolvoButtons->addWidget(btnBrowse);
  tolvoButtons->addWidget(btnDownload);
  sys->addRow(tolvoButtons);

  auto* help = new QGroupBox("Help", tabSettings);
  auto* helpForm = new QFormLayout(help);
  // The three choices exclude each other through their shared parent. CanShowHint tests the first
  // and the third; the middle one is what remains when neither is checked.
  radHintsOff = Named(new QRadioButton("Turn off the embeded help system", help), "radHintsOff");
  radHintsTooltips = Named(new QRadioButton("Show help as tool-tips", help), "radHintsTooltips");
  radHintsStatBar = Named(new QRadioButton("Show help in status bar also", help), "radHintsStatBar");
  radHintsStatBar->setChecked(true);
  // In milliseconds, and passed on as such to QToolTip::showText.
  spnHideHint = NewSpin(help, "spnHideHint", 800, 20000, 100, 2000);
  spnHideHint->setSuffix(" ms");
  helpForm->addRow(radHintsOff);
  helpForm->addRow(radHintsTooltips);
  helpForm->addRow(radHintsStatBar);
  helpForm->addRow("Hide hint after", spnHideHint);

  auto* left = new QVBoxLayout;
  left->addWidget(bases);
  left->addWidget(others);
  left->addWidget(chroma);
  auto* right = new QVBoxLayout;
  right->addWidget(system);
  right->addWidget(help);
  right->addStretch(1);
  grid->addLayout(left);
  grid->addLayout(right);
  // Takes the spare width, so both columns stay at the left.
  grid->addStretch(1);
}

void TMainForm::BuildLogTab() {
  tabLog = Named(new QWidget, "tabLog");
  PageCtrl->addTab(tabLog, "Log");
  auto* column = new QVBoxLayout(tabLog);
  Log = Named(new TRichLog(tabLog), "Log");
  Log->SetVerbosity(lvInfos);
  // Long lines stay on one line, which is why the horizontal scroll bar is allowed when needed.
  Log->setLineWrapMode(QTextEdit::NoWrap);
  Log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Log->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  column->addWidget(Log, 1);
  // Created before the panel, which takes it by reference, and linked to the log only once both
  // are in place.
  LogVerb = Named(new TRichLogTrckbr(tabLog), "LogVerb");
  column->addWidget(NewVerbosityPanel(*LogVerb, tabLog));
  LogVerb->SetLog(Log);
}

void TMainForm::BuildAboutTab() {
  tabAbout = Named(new QWidget, "tabAbout");
  PageCtrl->addTab(tabAbout, "About");
  auto* column = new QVBoxLayout(tabAbout);
  lblAppName = Named(new QLabel(tabAbout), "lblAppName");
  QFont big = lblAppName->font();
  // Doubles the style's own size, for example 10 points to 20, so the heading follows the user's
  // font. This relies on a font that is sized in points.
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  lblAppName->setFont(big);
  lblVersion = Named(new QLabel(tabAbout), "lblVersion");
  lblInfo = Named(new QLabel("Updates status", tabAbout), "lblInfo");
  lblInfo->setToolTip("Automatic updates status");
  // Status text is shown literally, so characters such as < are not read as markup.
  lblInfo->setTextFormat(Qt::PlainText);
  for (QLabel* l : {lblAppName, lblVersion, lblInfo}) column->addWidget(l);
  column->addStretch(1);
}
