// The single-sequence window's reaction to edits: the count line at once, the re-wrap
// 900 ms after the last change.
#include <QCheckBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>

#include "kestro_qt/memo.h"
#include "viewer/seq_view_single.h"
#include "viewer/seq_view_text.h"

bool TfrmSeqViewS::Wrapped() const { return btnWrap->isChecked(); }

void TfrmSeqViewS::SeqChanged() {
  Timer->stop();
  if (chkCount->isChecked()) StatusBar->showMessage(SeqCountLine(mmoSeq->Text()));
  Timer->start();
}

void TfrmSeqViewS::TimerFired() {
  Timer->stop();
  if (Wrapped()) ApplyWrap();
}

void TfrmSeqViewS::WrapToggled() {
  mmoSeq->setHorizontalScrollBarPolicy(Wrapped() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  ApplyWrap();
}

void TfrmSeqViewS::CountToggled() {
  SeqChanged();
  if (!chkCount->isChecked()) StatusBar->clearMessage();
}

// Setting the same text again is no edit; a changed text keeps the caret on the same base.
void TfrmSeqViewS::ApplyWrap() {
  const QString before = mmoSeq->Text();
  const QString after = TKestroMemo::NormaliseBreaks(Wrapped() ? SeqWrapped(before) : SeqOneLine(before));
  if (after == before) return;
  const int caret = SeqMapPosition(before, mmoSeq->textCursor().position(), after);
  const bool edited = mmoSeq->document()->isModified();
  mmoSeq->SetText(after);
  mmoSeq->document()->setModified(edited);
  QTextCursor c = mmoSeq->textCursor();
  c.setPosition(std::min<int>(caret, static_cast<int>(after.size())));
  mmoSeq->setTextCursor(c);
}
