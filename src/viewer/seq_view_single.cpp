/*
 * Builds the single-sequence window: a page with the header line, bases and buttons, a page with
 * the log, and the wiring from their signals to the handlers. An edit in mmoSeq reaches SeqEdited,
 * which updates the counts and restarts Timer; when that runs out, the text is wrapped again. The
 * constructor needs BuildControls to run first, since it hands the new Log control to RamLog, and
 * the destructor takes that link away again.
 */
#include "viewer/seq_view_single.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/rich_log.h"
#include "viewer/seq_view_controls.h"

namespace {
// One entry: the text before the bar is shown to the user, the patterns after it are separated by
// semicolons.
const char* const kOpenFilter =
    "Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;"
    "*.GbWithParts";
}  // namespace

TfrmSeqViewS::TfrmSeqViewS(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmSeqViewS");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kNoFileCaption);
  resize(785, 402);
  BuildControls();
  RamLog.RichLog = Log;
  PromptOpen = [](const std::string& current) {
    return AskOpenFileName(current, kOpenFilter, "Fasta", "Open plain text sample...");
  };
  PromptSave = AskSeqSaveName;
  // Runs after the object name, which is the settings section, and after the default size, which
  // stored bounds replace.
  RestoreSeqViewBounds(this);
}

TfrmSeqViewS::~TfrmSeqViewS() {
  StoreSeqViewBounds(this);
  // RamLog is a member and is destroyed before the QWidget base deletes the Log control; cutting
  // the link first keeps anything RamLog does on its way out from reaching the control.
  RamLog.RichLog = nullptr;
}

void TfrmSeqViewS::BuildControls() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  tabSequence = new QWidget;
  tabSequence->setObjectName("tabSequence");
  tabLog = new QWidget;
  tabLog->setObjectName("tabLog");
  PageControl1->addTab(tabSequence, "Sequence");
  PageControl1->addTab(tabLog, "Log");

  lblComments = new QLabel(kCommentsPlaceholder, tabSequence);
  lblComments->setObjectName("lblComments");
  mmoComments = new QPlainTextEdit(kCommentsPlaceholder, tabSequence);
  mmoComments->setObjectName("mmoComments");
  mmoComments->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line high; a long header's scroll bar goes below the line, not over it.
  const int oneLine = mmoComments->fontMetrics().height() + 12;
  mmoComments->setFixedHeight(oneLine);
  QScrollBar* headerBar = mmoComments->horizontalScrollBar();
  // The range is non-empty just when the header is wider than the field. With a 16-pixel font the
  // field is 28 pixels high, and 42 while a 14-pixel scroll bar shows. oneLine is captured by
  // value because the handler outlives this method.
  connect(headerBar, &QScrollBar::rangeChanged, this, [this, oneLine, headerBar](int min, int max) {
    mmoComments->setFixedHeight(oneLine + (max > min ? headerBar->sizeHint().height() : 0));
  });
  mmoSeq = new TLongTextEdit(tabSequence);
  mmoSeq->setObjectName("mmoSeq");
  mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mmoSeq->SetBreaksAreLayout(true);  // the window wraps the bases itself

  btnWrap = NewSeqViewButton(tabSequence, "btnWrap", "Wrap", "Wrap text");
  btnWrap->setCheckable(true);
  btnWrap->setChecked(true);
  chkCount = new QCheckBox("Count bases", tabSequence);
  chkCount->setObjectName("chkCount");
  chkCount->setToolTip("Show number of bases and GC percent.");
  chkCount->setChecked(true);
  chkLog = new QCheckBox("Show log", tabSequence);
  chkLog->setObjectName("chkLog");
  chkLog->setChecked(true);
  // Hidden but checked, in step with the log, which starts visible; toggling it from code still
  // shows or hides the log.
  chkLog->hide();
  btnSelAll = NewSeqViewButton(tabSequence, "btnSelAll", "Select all");
  btnCopy = NewSeqViewButton(tabSequence, "btnCopy", "Copy", "Copy all text to clipboard");
  btnPaste = NewSeqViewButton(tabSequence, "btnPaste", "Paste", "Paste from clipboard");
  btnLoad = NewSeqViewButton(tabSequence, "btnLoad", "Load sample", "Load a new sample from disk");
  btnSaveAs = NewSeqViewButton(tabSequence, "btnSaveAs", "Save as...");
  btnSave = NewSeqViewButton(tabSequence, "btnSave", "Save");

  auto* top = new QHBoxLayout;
  top->addWidget(lblComments);
  // The stretch gives the header field the width its label leaves over; mmoSeq below likewise
  // takes the spare height of the page.
  top->addWidget(mmoComments, 1);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{btnWrap, chkCount, chkLog, btnSelAll, btnCopy, btnPaste})
    buttons->addWidget(w);
  buttons->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{btnLoad, btnSaveAs, btnSave}) buttons->addWidget(w);
  auto* seqPage = new QVBoxLayout(tabSequence);
  seqPage->addLayout(top);
  seqPage->addWidget(mmoSeq, 1);
  seqPage->addLayout(buttons);

  Log = new TRichLog(tabLog);
  Log->setObjectName("Log");
  Log->SetVerbosity(lvInfos);
  // An error or a warning brings the log page to the front, since the user is normally on the
  // sequence page and would miss it.
  Log->OnError = [this](TRichLog&) { PageControl1->setCurrentWidget(tabLog); };
  Log->OnWarn = Log->OnError;
  auto* logPage = new QVBoxLayout(tabLog);
  logPage->addWidget(Log);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->addWidget(PageControl1, 1);
  form->addWidget(StatusBar);

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // One shot per pause: SeqChanged stops and starts the timer at each edit, so edits at 0, 500 and
  // 1000 ms lead to a single re-wrap at about 1900 ms.
  Timer->setSingleShot(true);
  Timer->setInterval(900);

  // The connections come last on purpose: the setChecked calls above emit toggled, and a
  // CountToggled called at that point would use Timer and StatusBar before they exist.
  connect(mmoSeq, &TLongTextEdit::Edited, this, &TfrmSeqViewS::SeqEdited);
  connect(Timer, &QTimer::timeout, this, [this] { TimerFired(); });
  connect(btnWrap, &QPushButton::toggled, this, [this] { WrapToggled(); });
  connect(chkCount, &QCheckBox::toggled, this, [this] { CountToggled(); });
  // Hides the log control alone; its tab stays, and messages still go to it.
  connect(chkLog, &QCheckBox::toggled, this, [this](bool on) { Log->setVisible(on); });
  connect(btnSelAll, &QPushButton::clicked, this, [this] { SelectAllClick(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
  connect(btnPaste, &QPushButton::clicked, this, [this] { PasteClick(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { LoadSample(); });
  connect(btnSaveAs, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
}
