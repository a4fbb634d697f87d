// The single-sequence window's reaction to edits: the count line at once, the re-wrap
// 900 ms after the last change; both cost what the edit touched, not the whole text.
#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "kestro_qt/long_text_edit.h"
#include "viewer/seq_view_single.h"
#include "viewer/seq_view_text.h"

bool TfrmSeqViewS::Wrapped() const { return btnWrap->isChecked(); }

// Our own re-wrap changes only line breaks and TABs, which leave the counts as they are.
void TfrmSeqViewS::SeqEdited(qsizetype position, const QString& removed, const QString& inserted) {
  if (!FRewrapping) {
    FCounts -= CountSeqText(removed);
    FCounts += CountSeqText(inserted);
    FDirtyFrom = std::min(FDirtyFrom, position);
  }
  SeqChanged();
}

// The timer does not restart after our own re-wrap, which is no edit.
void TfrmSeqViewS::SeqChanged() {
  Timer->stop();
  if (chkCount->isChecked()) StatusBar->showMessage(SeqCountLine(FCounts));
  if (!FRewrapping) Timer->start();
}

void TfrmSeqViewS::TimerFired() {
  Timer->stop();
  if (Wrapped()) ApplyWrap();
}

void TfrmSeqViewS::WrapToggled() {
  mmoSeq->setHorizontalScrollBarPolicy(Wrapped() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  FDirtyFrom = 0;
  ApplyWrap();
}

void TfrmSeqViewS::CountToggled() {
  SeqChanged();
  if (!chkCount->isChecked()) StatusBar->clearMessage();
}

// Only the text from the first changed line on is wrapped again, in one layout edit, across
// which the typed edits stay undoable. Setting the same text again is no edit; a changed
// text keeps the caret on the same base.
void TfrmSeqViewS::ApplyWrap() {
  const TIndexedText& text = mmoSeq->Lines();
  const qsizetype from = Wrapped() ? std::min(FDirtyFrom, text.Size()) : 0;
  const qsizetype start = text.LineStart(text.LineOf(from));
  FDirtyFrom = std::numeric_limits<qsizetype>::max();
  const QStringView before = QStringView(text.Text()).mid(start);
  const QString after = Wrapped() ? SeqWrapped(before, kSeqWrapLength, u"\n") : SeqOneLine(before);
  if (after == before) return;
  const qsizetype pos = mmoSeq->CaretPos();
  const qsizetype caret = pos < start ? pos : start + SeqMapPosition(before, pos - start, after);
  FRewrapping = true;
  mmoSeq->Replace(start, before.size(), after, TLongTextEdit::TEdit::Layout);
  FRewrapping = false;
  mmoSeq->SetCaret(caret);
  mmoSeq->EnsureCaretVisible();
}
