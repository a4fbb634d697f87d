// Loading, saving and the clipboard buttons of the single-sequence window.
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QStatusBar>

#include "kestro/assertion.h"
#include "kestro/code_page.h"
#include "kestro/folder_utils.h"
#include "kestro/message_boxes.h"
#include "kestro/system_utils.h"
#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/rich_log.h"
#include "sanger/fasta_obj.h"
#include "sanger/file_types.h"
#include "sanger/universal_importer.h"
#include "viewer/seq_view_single.h"
#include "viewer/seq_view_controls.h"
#include "viewer/seq_view_text.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

bool TfrmSeqViewS::HasUnsavedEdits() const {
  return mmoSeq->IsModified() || mmoComments->document()->isModified();
}

// The sequence control and the comments document each supply a modified test and a way to clear
// the mark, so one question covers both. The last callback routes saving through SaveClick.
bool TfrmSeqViewS::MayDiscard() {
  const std::string name = FFileName.empty() ? std::string("the new sequence") : "\"" + FFileName + "\"";
  const TEditMark seq{[this] { return mmoSeq->IsModified(); }, [this] { mmoSeq->SetModified(false); }};
  return MayDiscardEdits(name, {seq, EditMark(mmoComments->document())}, [this] { SaveClick(); });
}

void TfrmSeqViewS::closeEvent(QCloseEvent* e) {
  // An event that is not accepted leaves the window open, so a false answer from MayDiscard keeps
  // the edits on screen.
  e->setAccepted(MayDiscard());
}

void TfrmSeqViewS::ClearWindow() {
  mmoSeq->Clear();
  mmoComments->clear();
  mmoComments->document()->setModified(false);
  FCommentBytes.clear();
  FCommentShown.clear();
  Log->Clear();
}

// Returns -1 when a check refuses the file, else the importer's result; text is filled in only for
// result 1. Present edits are dropped without asking, so a caller has to run MayDiscard first, as
// LoadSample does. The window is cleared and renamed before the checks, so a refused file leaves
// it empty under the new name.
int TfrmSeqViewS::LoadFile(const std::string& FileName) {
  ClearWindow();
  FFileName = FileName;
  FSaveInPlace = false;
  setWindowTitle(Q(FileName));
  if (!FileExistsWithMsg(FileName)) return -1;
  if (!IsRegularFile(FileName)) {  // a FIFO would hold us in open
    RamLog.AddError("Cannot read " + FileName + ": not a regular file");
    return -1;
  }
  if (!IsPlainSequenceFile(FileName)) {
    ShowError("Unsupported file type!\r\n" + FileName);
    return -1;
  }
  TUniversalImporter importer(&RamLog);
  importer.BuildVyres = btNone;
  const int result = importer.ImportSamples(FileName, false);
  if (result == 1) {
    if (importer.Records() != 1) RamLog.AddError("This seems to be a MULTI-fasta file!");
    if (importer.Records() > 0) {
      const TFastaRec rec = importer.GetRecord(0);
      // Wrapped at once when Wrap is down: the timer would wrap it anyway, and the edit
      // control lays out one very long line many times slower than short ones.
      const QString bases = Q(rec.Bases);
      mmoSeq->SetText(Wrapped() ? SeqWrapped(bases, kSeqWrapLength, u"\n") : bases);
      // The raw bytes and their shown form are kept as a pair, so that CommentToSave can tell an
      // untouched comment from an edited one.
      FCommentBytes = rec.Comment;
      FCommentShown = SeqTextFromFile(rec.Comment);
      mmoComments->setPlainText(FCommentShown);
      mmoComments->document()->setModified(false);
    }
    // With three records the first is shown and this stays false, since a save writes just the one
    // record on screen.
    FSaveInPlace = importer.Records() == 1;
  }
  return result;
}

// FFileName must be set. The modified marks are cleared only after the write succeeds, so a failed
// save still counts as unsaved edits.
bool TfrmSeqViewS::Save() {
  KAssert(!FFileName.empty(), "FFileName is empty!");
  TFastaObj fasta(&RamLog);
  fasta.SetFileName(FFileName);
  // Line breaks of the display are taken out here; SaveAsFasta gets the wrap choice separately.
  fasta.SetBases(SeqOneLine(mmoSeq->Text()).toStdString());
  if (mmoComments->toPlainText() != kCommentsPlaceholder) fasta.SetComment(CommentToSave());
  try {
    fasta.SaveAsFasta(FFileName, Wrapped());
  } catch (const std::exception& e) {
    RamLog.AddError("Cannot save " + FFileName + ": " + e.what());
    // Takes away an earlier message, so that a past success does not stand beside this failure.
    StatusBar->clearMessage();
    return false;
  }
  FSaveInPlace = true;
  mmoSeq->SetModified(false);
  mmoComments->document()->setModified(false);
  setWindowTitle(Q(FFileName));
  StatusBar->showMessage(Q("File saved as " + FFileName));
  return true;
}

// An edited header of an 8-bit file stays 8-bit where it can.
std::string TfrmSeqViewS::CommentToSave() const {
  const QString comment = mmoComments->toPlainText();
  // Untouched text goes back as the very bytes that were read, with no conversion in between.
  if (comment == FCommentShown) return FCommentBytes;
  // A lone byte E9 is not valid UTF-8, so such a comment counts as 8-bit and its é is written as
  // one byte again.
  return SeqTextToFile(comment, !IsValidUtf8(FCommentBytes));
}

// A cancelled prompt, or a cancel when asked about unsaved edits, changes nothing.
void TfrmSeqViewS::LoadSample() {
  const std::string name = PromptOpen ? PromptOpen(FFileName) : std::string();
  // MayDiscard comes before LoadFile, which clears both texts, and after the prompt, so no
  // question appears when no file was picked.
  if (name.empty() || !MayDiscard()) return;
  LoadFile(name);
}

// Save runs as a callback and asserts a name, so FFileName must be filled by the time it is
// called.
void TfrmSeqViewS::SaveAs() { SaveSeqView(true, FSaveInPlace, FFileName, PromptSave, [this] { return Save(); }); }
void TfrmSeqViewS::SaveClick() { SaveSeqView(false, FSaveInPlace, FFileName, PromptSave, [this] { return Save(); }); }
void TfrmSeqViewS::CopyClick() { CopySeqViewText(mmoSeq->Text().toStdString()); }
void TfrmSeqViewS::PasteClick() { mmoSeq->Paste(); }
void TfrmSeqViewS::SelectAllClick() { mmoSeq->SelectAll(); }

void TfrmSeqViewS::ShowConversionInfo() {
  ShowInfoTitled(
      "You can easily convert between multiFASTA and FASTA format using the 'Conversion' tool in 'Tasks'.",
      "File conversion");
}
