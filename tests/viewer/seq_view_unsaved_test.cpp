// Typed edits in a sequence window are never lost without a question: closing the
// window, closing the main window and loading another file ask save / discard / cancel.
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <type_traits>

#include "kestro/seams.h"
#include "kestro_qt/long_text_edit.h"
#include "kestro_qt/memo.h"
#include "main_form_fixture.h"
#include "seq_view_fixture.h"
#include "viewer/open_sequence_file.h"
#include "viewer/seq_view_multi.h"
#include "viewer/seq_view_single.h"

namespace {
// Answers the save question as told and counts the questions.
class TSaveAnswering : public INotifier {
public:
  // The counter is borrowed, so it has to outlive the notifier. Several notifiers may share one
  // counter, and the count then runs on across them.
  TSaveAnswering(TSaveAnswer answer, int* asked) : answer_(answer), asked_(asked) {}
  void Show(TMsgKind, const std::string&, const std::string&, const std::string&) override {}
  // A plain yes/no question is answered with no and leaves the count as it is; only AskSave
  // counts.
  bool Ask(const std::string&, const std::string&) override { return false; }
  TSaveAnswer AskSave(const std::string&, const std::string&) override {
    ++*asked_;
    return answer_;
  }

private:
  TSaveAnswer answer_;
  int* asked_;
};

const char* Name(TSaveAnswer a) {
  return a == TSaveAnswer::Save ? "save" : a == TSaveAnswer::Discard ? "discard" : "cancel";
}

class SeqViewUnsaved : public seqview::SeqViewFixture {
protected:
  // Swaps the answer but keeps the count, so a test that needs a fresh count sets asked to 0
  // itself.
  void Answer(TSaveAnswer a) { seams::SetNotifier(std::make_unique<TSaveAnswering>(a, &asked)); }
  // A window showing a FASTA file, then "GG" typed at the start of its sequence.
  template <class TWindow>
  TWindow* EditedWindow(const std::string& file) {
    auto* w = new TWindow;
    w->show();
    w->LoadFile(file);
    // The two windows' editors place the caret through different calls. With if constexpr the
    // branch not taken is dropped for each window type, so it need not compile there.
    if constexpr (std::is_same_v<TWindow, TfrmSeqViewS>) w->mmoSeq->SetCaret(0);
    else w->mmoSeq->moveCursor(QTextCursor::Start);
    // Sent as key events, so the text arrives the way a user's typing does and not through
    // SetText.
    QTest::keyClicks(w->mmoSeq, "GG");
    return w;
  }
  int asked = 0;
};
}  // namespace

TEST_F(SeqViewUnsaved, ClosingTheWindowAsks) {
  for (TSaveAnswer a : {TSaveAnswer::Cancel, TSaveAnswer::Discard, TSaveAnswer::Save}) {
    SCOPED_TRACE(Name(a));
    // Written anew in each round, so that every answer starts from the same contents on disk.
    const std::string file = Write("x.fasta", ">x\nACGTACGTACGTACGT\n");
    asked = 0;
    Answer(a);
    // The QPointer turns null once the window is destroyed, which is how the test tells an
    // accepted close from a refused one.
    QPointer<TfrmSeqViewS> w = EditedWindow<TfrmSeqViewS>(file);
    // A re-wrap after the edit leaves it unsaved.
    w->Timer->setInterval(1);
    // Runs the event loop so that the 1 ms timer can fire before the close.
    QTest::qWait(50);
    w->close();
    FlushDeletes();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.isNull(), a != TSaveAnswer::Cancel);
    const std::string kept = testdata::ReadAll(file);
    // The file starts as ACGTACGT..., which has no GG in it; GGACGT can appear only if the typed
    // text was written.
    EXPECT_EQ(kept.find("GGACGT") != std::string::npos, a == TSaveAnswer::Save) << kept;
    if (w) {
      EXPECT_EQ(w->mmoSeq->Text().left(4), "GGAC");
    }
    // Only the Cancel round still has a window here; in the others the pointer is null and the
    // delete does nothing.
    delete w;
  }
  // Nothing typed: nothing asked.
  asked = 0;
  // The notifier of the last round is still installed, so an unexpected question would show up in
  // the count.
  auto* quiet = new TfrmSeqViewS;
  quiet->show();
  quiet->LoadFile(Write("y.fasta", ">y\nACGTACGTACGTACGT\n"));
  QPointer<TfrmSeqViewS> gone = quiet;
  quiet->close();
  FlushDeletes();
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(asked, 0);
}

TEST_F(SeqViewUnsaved, TheMultiRecordWindowAsksToo) {
  const std::string file = Write("m.txt", ">a\nACGT\n>b\nTTTT\n");
  Answer(TSaveAnswer::Cancel);
  QPointer<TfrmSeqViewM> w = EditedWindow<TfrmSeqViewM>(file);
  w->close();
  FlushDeletes();
  EXPECT_EQ(asked, 1);
  ASSERT_FALSE(w.isNull());
  // The refused close left the edit unsaved, so the same window can be closed again with another
  // answer.
  Answer(TSaveAnswer::Discard);
  w->close();
  FlushDeletes();
  EXPECT_TRUE(w.isNull());
}

TEST_F(SeqViewUnsaved, LoadingAnotherFileAsksAndACancelChangesNothing) {
  const std::string first = Write("a.fasta", ">a\nACGTACGTACGTACGT\n");
  const std::string second = Write("b.fasta", ">b\nTTTTTTTTTTTTTTTT\n");
  Answer(TSaveAnswer::Cancel);
  auto* w = EditedWindow<TfrmSeqViewS>(first);
  // Supplies the chosen path for both clicks. It captures second by reference, so that string has
  // to live as long as the clicks.
  w->PromptOpen = [&](const std::string&) { return second; };
  w->btnLoad->click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(w->FileName(), first);
  EXPECT_EQ(w->mmoSeq->Text().left(4), "GGAC");
  Answer(TSaveAnswer::Discard);
  w->btnLoad->click();
  EXPECT_EQ(w->FileName(), second);
  EXPECT_EQ(w->mmoSeq->Text().left(4), "TTTT");
  EXPECT_EQ(testdata::ReadAll(first), ">a\nACGTACGTACGTACGT\n");
  delete w;
}

// The main window asks for every sequence window; a cancel keeps the program open.
TEST_F(MainFormFixture, ClosingTheMainWindowAsksForUnsavedSequences) {
  Start();
  const std::string file = (root / "data" / "s.fasta").string();
  // The temporary stream is closed at the end of this statement, so the contents are written
  // before the file is opened below.
  std::ofstream(file) << ">s\nACGTACGTACGTACGT\n";
  int asked = 0;
  seams::SetNotifier(std::make_unique<TSaveAnswering>(TSaveAnswer::Cancel, &asked));
  QPointer<TfrmSeqViewS> w = qobject_cast<TfrmSeqViewS*>(OpenSequenceFile(file));
  ASSERT_FALSE(w.isNull());
  w->mmoSeq->SetCaret(0);
  QTest::keyClicks(w->mmoSeq, "GG");
  EXPECT_FALSE(form->close());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(form->Saved());
  // Gives a close or other posted work the chance to run before the window is checked to be still
  // there.
  QCoreApplication::processEvents();
  ASSERT_FALSE(w.isNull());

  // The same counter goes on from 1, so the 2 expected at the end is one Cancel plus one Discard.
  seams::SetNotifier(std::make_unique<TSaveAnswering>(TSaveAnswer::Discard, &asked));
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(form->Saved());
  QCoreApplication::processEvents();
  // processEvents() does not by itself carry out deleteLater() requests made outside a running
  // event loop, so they are sent explicitly before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(asked, 2);  // asked once: the window's own close found nothing to ask
}
