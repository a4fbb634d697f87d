// The single-sequence window's reaction to edits: the count line at once, the re-wrap
// 900 ms after the last change; both cost what the edit touched, not the whole text.
#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "kestro_qt/memo.h"
#include "viewer/seq_block_count.h"
#include "viewer/seq_view_single.h"
#include "viewer/seq_view_text.h"

bool TfrmSeqViewS::Wrapped() const { return btnWrap->isChecked(); }

// The count follows each edit block by block; the timer does not restart after our own
// re-wrap, which is no edit.
void TfrmSeqViewS::SeqChanged() {
  Timer->stop();
  if (chkCount->isChecked()) StatusBar->showMessage(FCount->CountLine());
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

// Only the text from the first changed line on is wrapped again, in one edit without
// undo (as a whole new text had none). Setting the same text again is no edit; a changed
// text keeps the caret on the same base.
void TfrmSeqViewS::ApplyWrap() {
  QTextDocument* doc = mmoSeq->document();
  const QTextBlock first = doc->findBlock(Wrapped() ? std::min(FDirtyFrom, doc->characterCount() - 1) : 0);
  const int start = first.isValid() ? first.position() : 0;
  FDirtyFrom = std::numeric_limits<int>::max();
  QTextCursor tail(doc);
  tail.setPosition(start);
  tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  const QString before = tail.selectedText().replace(QChar::ParagraphSeparator, u'\n');
  const QString after = TKestroMemo::NormaliseBreaks(Wrapped() ? SeqWrapped(before) : SeqOneLine(before));
  if (after == before) return;
  const int pos = mmoSeq->textCursor().position();
  const int caret = pos < start ? pos : start + SeqMapPosition(before, pos - start, after);
  const bool edited = doc->isModified();
  FRewrapping = true;
  doc->setUndoRedoEnabled(false);
  tail.beginEditBlock();
  tail.insertText(after);
  tail.endEditBlock();
  doc->setUndoRedoEnabled(true);
  FRewrapping = false;
  FDirtyFrom = std::numeric_limits<int>::max();
  doc->setModified(edited);
  QTextCursor c = mmoSeq->textCursor();
  c.setPosition(std::min(caret, doc->characterCount() - 1));
  mmoSeq->setTextCursor(c);
}
