/*
 * Shows a whole text file in a memo and writes it back from there. LoadFile resets the window's
 * state, checks that the file exists and has a fitting type and size, and only then reads and
 * decodes it. FFileName, FSaveInPlace and FEightBit carry what it learned over to the save path,
 * which decides from them whether to ask for a name and how to encode. The document's modified
 * flag is the record of unsaved edits: a load or save clears it, and closing the window asks while
 * it is set.
 */
#include "viewer/seq_view_multi.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kestro/app_name.h"
#include "kestro/assertion.h"
#include "kestro/code_page.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/seams.h"
#include "kestro/system_utils.h"
#include "kestro/whole_file.h"
#include "kestro_qt/memo.h"
#include "sanger/file_types.h"
#include "sanger/text_file_lines.h"
#include "viewer/seq_view_controls.h"
#include "viewer/seq_view_text.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TfrmSeqViewM::TfrmSeqViewM(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("frmSeqViewM");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Sequence viewer  -  [No file loaded]");
  resize(698, 592);
  BuildControls();
  PromptSave = AskSeqSaveName;
  // Comes last, so that stored bounds replace the default size set above; the object name it looks
  // up is set by then.
  RestoreSeqViewBounds(this);
}

TfrmSeqViewM::~TfrmSeqViewM() {
  // The bounds are stored here rather than in closeEvent, so they are kept however the window
  // comes to be destroyed.
  StoreSeqViewBounds(this);
}

void TfrmSeqViewM::BuildControls() {
  mmoSeq = new TKestroMemo(this);
  mmoSeq->setObjectName("mmoSeq");
  mmoSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
  lblMulti = new QLabel("This is a multiFASTA/multiGBK file", this);
  lblMulti->setObjectName("lblMulti");
  lblMulti->hide();
  // A QLabel has no clicked signal, so the window watches the label's events and hides the note
  // when it is clicked.
  lblMulti->installEventFilter(this);
  btnSelAll = NewSeqViewButton(this, "btnSelAll", "Select all");
  btnCopy = NewSeqViewButton(this, "btnCopy", "Copy", "Copy all text to clipboard");
  btnPaste = NewSeqViewButton(this, "btnPaste", "Paste", "Paste from clipboard");
  btnSaveAs = NewSeqViewButton(this, "btnSaveAs", "Save as...");
  btnSave = NewSeqViewButton(this, "btnSave", "Save");

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{lblMulti, btnSelAll, btnCopy, btnPaste}) buttons->addWidget(w);
  buttons->addStretch(1);
  buttons->addWidget(btnSaveAs);
  buttons->addWidget(btnSave);
  auto* form = new QVBoxLayout(this);
  form->addWidget(mmoSeq, 1);
  form->addLayout(buttons);

  connect(btnSelAll, &QPushButton::clicked, this, [this] { SelectAllClick(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
  connect(btnPaste, &QPushButton::clicked, this, [this] { PasteClick(); });
  connect(btnSaveAs, &QPushButton::clicked, this, [this] { SaveAs(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
}

bool TfrmSeqViewM::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblMulti && event->type() == QEvent::MouseButtonRelease) lblMulti->hide();
  return QWidget::eventFilter(watched, event);
}

bool TfrmSeqViewM::HasUnsavedEdits() const { return mmoSeq->document()->isModified(); }

bool TfrmSeqViewM::MayDiscard() {
  const std::string name = FFileName.empty() ? std::string("the text") : "\"" + FFileName + "\"";
  // SaveClick, not Save: a window without a name, or one that may not overwrite its file, then
  // asks for a name first, where Save would fail its assertion on an empty one.
  return MayDiscardEdits(name, {EditMark(mmoSeq->document())}, [this] { SaveClick(); });
}

void TfrmSeqViewM::closeEvent(QCloseEvent* e) {
  // A refused event keeps the window open; an accepted one also frees it, through
  // WA_DeleteOnClose.
  e->setAccepted(MayDiscard());
}

bool TfrmSeqViewM::LoadFile(const std::string& FileName) {
  // The old content goes before any check, so a failed load leaves an empty window. FFileName
  // already names the refused file then, but FSaveInPlace stays false and Save asks for a name
  // instead of writing over it.
  mmoSeq->clear();
  FFileName = FileName;
  FSaveInPlace = false;
  FEightBit = false;
  setWindowTitle(Q(FileName));
  if (!FileExistsWithMsg(FileName)) return false;
  if (!IsPlainSequenceFile(FileName) && !IsGenBankFile(FileName)) {
    ShowError("Unsupported file type!\r\n" + FileName);
    return false;
  }
  const std::int64_t size = GetFileSize(FileName);
  if (size < 0) return false;
  // The limit is 83,886,080 bytes (80 MiB), and a file of exactly that size already asks.
  if (size >= kLargeFile &&
      !seams::Notifier().Ask(ExeNameNoExt(), "You are trying to load a large file. This may take a while.\r\n"
                                             "Do you want to continue?")) {
    // WA_DeleteOnClose frees the window only once the event loop runs again, so returning from
    // this method is still valid.
    close();
    return false;
  }
  std::string text;
  if (!ReadText(FileName, text)) return false;
  mmoSeq->SetText(Q(text));
  // Filling the memo must not count as an edit, or closing an untouched file would ask to save it.
  mmoSeq->document()->setModified(false);
  FSaveInPlace = true;
  return true;
}

bool TfrmSeqViewM::ReadText(const std::string& FileName, std::string& text) {
  std::string data, err;
  if (!ReadWholeFile(FileName, data, &err)) {
    ShowError(err);
    return false;
  }
  // Checked on the raw bytes, before any decoding, so a binary file is refused rather than shown
  // as converted text.
  if (HoldsNulBytes(data)) {
    ShowError(NotTextFileMessage(FileName));
    return false;
  }
  // A UTF-8 byte-order mark is dropped; 8-bit text of the original platform is converted.
  if (data.starts_with("\xEF\xBB\xBF")) data.erase(0, 3);
  // Must be settled before data is moved from below. Plain ASCII is valid UTF-8 and passes
  // unchanged; a lone byte 0xE9 between letters is not, so the whole file is read as code page
  // 1252, where it is "é".
  FEightBit = !IsValidUtf8(data);
  text = FEightBit ? Cp1252ToUtf8(data) : std::move(data);
  return true;
}

bool TfrmSeqViewM::Save() {
  KAssert(!FFileName.empty(), "FFileName is empty!");
  // Every line ends with CR LF; a text that already ends with a break gets no empty line.
  QString text = mmoSeq->Text();
  // "A\nB" is written as "A\r\nB\r\n" and "A\n" as "A\r\n"; an empty text stays an empty file.
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  const std::string out = SeqTextToFile(text.replace("\n", "\r\n"), FEightBit);
  std::string err;
  // On failure nothing below runs: the edits stay marked as unsaved and the window stays open if
  // it was closing.
  if (!WriteFileAtomic(FFileName, out, &err)) {
    ShowError("Cannot save " + FFileName + "\r\n" + err);
    return false;
  }
  FSaveInPlace = true;
  mmoSeq->document()->setModified(false);
  setWindowTitle(Q(FFileName));
  return true;
}

// FFileName goes in by reference and takes the chosen name before Save, which reads the member, is
// called.
void TfrmSeqViewM::SaveAs() { SaveSeqView(true, FSaveInPlace, FFileName, PromptSave, [this] { return Save(); }); }
void TfrmSeqViewM::SaveClick() { SaveSeqView(false, FSaveInPlace, FFileName, PromptSave, [this] { return Save(); }); }
void TfrmSeqViewM::CopyClick() { CopySeqViewText(mmoSeq->Text().toStdString()); }
void TfrmSeqViewM::PasteClick() { mmoSeq->paste(); }
void TfrmSeqViewM::SelectAllClick() { mmoSeq->selectAll(); }
