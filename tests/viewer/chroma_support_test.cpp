#include "viewer/chroma_support.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestro/assertion.h"
#include "kestro/ram_log.h"
#include "kestro_qt/splitter.h"
#include "sanger/vyre_obj.h"
#include "test_data.h"
#include "viewer/chroma_display.h"

namespace {
// Real traces of Biopython's test files.
const char* const kTraces[] = {"310.ab1.gz", "3100.ab1.gz", "3730.ab1.gz", "A6_1-DB3.ab1.gz"};

// Counts the samples alive, to see the owned ones freed with their displays.
class TCountedVyre : public TVyreObj {
public:
  explicit TCountedVyre(TRamLog* log) : TVyreObj(log) { ++Alive; }
  ~TCountedVyre() override { --Alive; }
  static inline int Alive = 0;
};

class ChromaSupportTest : public ::testing::Test {
protected:
  ChromaSupportTest() {
    stack_.resize(400, 250);
    stack_.show();
  }

  // A new sample of the n-th trace; the caller decides who owns it.
  TCountedVyre* Trace(int n) {
    auto* s = new TCountedVyre(&log_);
    const std::string path = testdata::RealFile(testdata::kBioDoc + "/Abi/" + kTraces[n % 4]);
    EXPECT_TRUE(s->ImportChromatogram(path)) << log_.Text();
    return s;
  }
  std::vector<TChromaDisplay*> Fill(int n) {
    std::vector<TChromaDisplay*> out;
    for (int i = 0; i < n; ++i) out.push_back(stack_.CreateNewViewer(Trace(i), true));
    return out;
  }
  int ActiveCount() const {
    int n = 0;
    for (int i = 0; i < stack_.NrOfDisplays(); ++i) n += stack_.GetChroma(i)->IsActive();
    return n;
  }

  TRamLog log_;
  TChromaSupport stack_;
};
}  // namespace

TEST_F(ChromaSupportTest, NewViewersAlternateWithSplittersTopToBottom) {
  stack_.Clear();
  EXPECT_FALSE(stack_.isVisible());  // an empty stack hides
  EXPECT_EQ(stack_.LastSplitterBotom(), 0);
  const auto d = Fill(3);
  EXPECT_TRUE(stack_.isVisible());
  EXPECT_EQ(stack_.height(), 250);  // a window of its own scrolls
  ASSERT_EQ(stack_.NrOfDisplays(), 3);
  EXPECT_EQ(stack_.Count(), 3);
  const auto& children = stack_.Children();
  ASSERT_EQ(children.size(), 6u);
  int y = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    QWidget* w = children[i];
    EXPECT_EQ(w->parentWidget(), stack_.Column());
    EXPECT_EQ(w->y(), y);  // packed, no gaps
    if (i % 2 == 0) {
      EXPECT_EQ(w, d[i / 2]);
      EXPECT_EQ(stack_.GetChroma(static_cast<int>(i / 2)), d[i / 2]);
      EXPECT_EQ(w->height(), 100);
    } else {
      auto* s = qobject_cast<TKestroSplitter*>(w);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(stack_.SplitterOf(d[i / 2]), s);
      EXPECT_EQ(s->height(), 4);
      EXPECT_EQ(s->Align(), TAlign::alTop);
      EXPECT_EQ(s->Color, QColor(255, 120, 0));
      EXPECT_FALSE(s->AutoSnap);
      EXPECT_EQ(s->toolTip(), "Resize chromatogram");
    }
    y += w->height();
  }
  EXPECT_EQ(stack_.LastSplitterBotom(), 3 * 104);
  EXPECT_EQ(stack_.LastChromaBottom(), 3 * 104 - 4);
  EXPECT_EQ(stack_.Column()->height(), 3 * 104);
  EXPECT_NE(d[1]->toolTip().indexOf("Chromatogram viewer"), -1);
  EXPECT_NE(d[1]->toolTip().indexOf("3100.ab1"), -1);

  int longest = 0;
  for (TChromaDisplay* x : d) longest = std::max(longest, x->Vyr()->NoOfBases());
  EXPECT_EQ(stack_.LongestChromatogram(), longest);
  EXPECT_EQ(stack_.GetChroma(d[2]->Vyr()), d[2]);
  // Placed freely in a parent, the stack takes the height of its content.
  QWidget parent;
  parent.resize(400, 600);
  auto* inner = new TChromaSupport(&parent);
  parent.show();
  inner->CreateNewViewer(Trace(0), true);
  inner->CreateNewViewer(Trace(1), true);
  EXPECT_EQ(inner->height(), 2 * 104 + 1);

  try {
    stack_.GetChroma(3);
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Invalid index in TChromaSupport.GetChroma - 3");
  }
}

TEST_F(ChromaSupportTest, ClearFreesEveryDisplayAndUnbindsTheSamples) {
  // Samples the stack does not own stay alive and are no longer bound to a display.
  std::vector<std::unique_ptr<TCountedVyre>> kept;
  for (int i = 0; i < 3; ++i) {
    kept.emplace_back(Trace(i));
    stack_.CreateNewViewer(kept.back().get(), false);
    EXPECT_TRUE(kept.back()->OnChange);
  }
  // A too short sample (no trace at all) leaves its display empty; it stays ours.
  auto empty = std::make_unique<TCountedVyre>(&log_);
  TChromaDisplay* blank = stack_.CreateNewViewer(empty.get(), true);
  EXPECT_EQ(blank->Vyr(), nullptr);
  EXPECT_EQ(stack_.NrOfDisplays(), 4);
  EXPECT_EQ(stack_.LongestChromatogram(), std::max({kept[0]->NoOfBases(), kept[1]->NoOfBases(), kept[2]->NoOfBases()}));

  std::vector<QPointer<QWidget>> children(stack_.Children().begin(), stack_.Children().end());
  stack_.Clear();
  EXPECT_EQ(stack_.NrOfDisplays(), 0);
  EXPECT_TRUE(stack_.Children().empty());
  EXPECT_FALSE(stack_.isVisible());
  for (const auto& c : children) EXPECT_TRUE(c.isNull());
  for (auto& s : kept) {
    EXPECT_FALSE(s->OnChange);
    s->Reverse();  // a change now reaches no freed display
  }
  EXPECT_EQ(TCountedVyre::Alive, 4);

  // Owned samples go with their displays.
  kept.clear();
  empty.reset();
  Fill(2);
  EXPECT_EQ(TCountedVyre::Alive, 2);
  stack_.FreeAllViewers(false);
  EXPECT_EQ(TCountedVyre::Alive, 0);
}

TEST_F(ChromaSupportTest, RemoveTakesTheDisplayWithItsSplitter) {
  const auto d = Fill(3);
  QPointer<TKestroSplitter> splitter = stack_.SplitterOf(d[1]);
  stack_.Remove(d[1]);
  EXPECT_TRUE(splitter.isNull());
  ASSERT_EQ(stack_.NrOfDisplays(), 2);
  EXPECT_EQ(stack_.GetChroma(1), d[2]);
  EXPECT_EQ(d[2]->y(), 104);  // moved up into the gap
  EXPECT_EQ(TCountedVyre::Alive, 2);

  stack_.Remove(d[0]->Vyr());
  EXPECT_EQ(stack_.NrOfDisplays(), 1);
  EXPECT_EQ(d[2]->y(), 0);

  TChromaDisplay stranger;
  try {
    stack_.Remove(&stranger);
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
  EXPECT_EQ(stack_.NrOfDisplays(), 1);
}

TEST_F(ChromaSupportTest, OneDisplayIsActiveAtATime) {
  const auto d = Fill(3);
  std::vector<TChromaDisplay*> activated;
  for (TChromaDisplay* x : d)
    x->OnActivate = [&](TChromaDisplay* sender) {
      activated.push_back(sender);
      EXPECT_EQ(stack_.GetActiveChroma(), sender);  // the others are passive already
    };
  EXPECT_EQ(stack_.GetActiveChroma(), nullptr);
  stack_.SetActiveChroma(d[2]);
  stack_.SetActiveChroma(d[0]);
  EXPECT_EQ(ActiveCount(), 1);
  EXPECT_EQ(stack_.ActiveChroma(), d[0]);
  stack_.SetActiveChroma(d[0]);  // already active: nothing
  EXPECT_EQ((std::vector<TChromaDisplay*>{d[2], d[0]}), activated);

  stack_.SetActiveChromaByNo(1);
  EXPECT_EQ(stack_.GetActiveChroma(), d[1]);
  EXPECT_EQ(ActiveCount(), 1);

  std::string upper = d[2]->getVyrFullName();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_NE(upper, d[2]->getVyrFullName());
  EXPECT_TRUE(stack_.SetActiveChromaByName(upper));
  EXPECT_EQ(stack_.GetActiveChroma(), d[2]);
  EXPECT_FALSE(stack_.SetActiveChromaByName("/no/such/file.ab1"));
  EXPECT_EQ(stack_.GetActiveChroma(), d[2]);
  EXPECT_EQ(ActiveCount(), 1);

  stack_.SetActiveChroma(nullptr);
  EXPECT_EQ(ActiveCount(), 0);
  stack_.SetActiveChroma(d[1]);
  stack_.DeactivateAll();
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(ChromaSupportTest, APressFiresTheActiveChangeOnlyOnAChange) {
  const auto d = Fill(2);
  int changes = 0;
  stack_.OnActChromChng = [&](TChromaSupport* sender) {
    EXPECT_EQ(sender, &stack_);
    ++changes;
  };
  const auto press = [&](TChromaDisplay* x) {
    QWidget* surface = x->Display();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(surface->width() / 2, 5));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(surface->width() / 2, 5));
  };
  press(d[1]);
  EXPECT_EQ(stack_.GetActiveChroma(), d[1]);
  EXPECT_EQ(changes, 1);
  press(d[1]);
  EXPECT_EQ(changes, 1);
  press(d[0]);
  EXPECT_EQ(stack_.GetActiveChroma(), d[0]);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(ChromaSupportTest, OnScreenFlagsFollowScrolling) {
  // 250 pixels show displays 0 to 2 (tops 0, 104, 208); 3 and 4 lie below.
  const auto d = Fill(5);
  const auto flags = [&] {
    std::vector<bool> f;
    for (TChromaDisplay* x : d) f.push_back(x->ScrnVisible());
    return f;
  };
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, false, false}));
  QScrollBar* bar = stack_.verticalScrollBar();
  QCoreApplication::processEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 5 * 104 - stack_.viewport()->height());
  bar->setValue(bar->maximum());  // tops now -270, -166, -62, 42, 146
  EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, true, true}));

  // A display off screen skips painting; scrolling it back repaints it.
  const QImage before = d[0]->Surface().copy();
  d[0]->SetShowTraceA(false);
  EXPECT_TRUE(d[0]->Surface() == before);
  bar->setValue(0);
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_FALSE(d[0]->Surface() == before);

  // Activating a display below the view scrolls it in.
  stack_.SetActiveChroma(d[4]);
  EXPECT_TRUE(d[4]->ScrnVisible());
  EXPECT_GT(bar->value(), 0);

  stack_.ResizeAllChromas(0);
  for (TChromaDisplay* x : d) EXPECT_EQ(x->height(), 100);
  stack_.ResizeAllChromas(40);
  bar->setValue(0);
  for (TChromaDisplay* x : d) EXPECT_EQ(x->height(), 40);
  EXPECT_EQ(d[4]->y(), 4 * 44);
  EXPECT_EQ(flags(), (std::vector<bool>(5, true)));
  EXPECT_EQ(stack_.Column()->height(), 5 * 44);
}

TEST_F(ChromaSupportTest, DraggingASplitterResizesItsDisplayAndMovesTheRest) {
  const auto d = Fill(2);
  TKestroSplitter* s = stack_.SplitterOf(d[0]);
  QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, 2));
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 32), s->mapToGlobal(QPointF(10, 32)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &move);
  QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(10, 32));
  EXPECT_EQ(d[0]->height(), 130);
  EXPECT_EQ(s->y(), 130);
  EXPECT_EQ(d[1]->y(), 134);
  EXPECT_EQ(stack_.LastSplitterBotom(), 134 + 104);
}

TEST_F(ChromaSupportTest, StackWideSettingsReachEveryDisplay) {
  stack_.SetDefViewerHeight(70);
  const auto d = Fill(2);
  EXPECT_EQ(d[0]->height(), 70);
  stack_.SetShowToolBox(false);
  stack_.SetInfoLinePos(40);
  stack_.SetInfoLineType(TInfoLnType::ltBase);
  stack_.HighlightMutationsAll(true);
  TChromaDisplay* later = stack_.CreateNewViewer(Trace(2), true);
  for (TChromaDisplay* x : {d[0], d[1], later}) {
    EXPECT_FALSE(x->ShowToolBox());
    EXPECT_EQ(x->InfoLinePos(), 40);
    EXPECT_EQ(x->InfoLineType(), TInfoLnType::ltBase);
  }
  EXPECT_TRUE(d[0]->HilightSNPs());
  EXPECT_TRUE(d[1]->HilightSNPs());

  // Every new display reports selected bases to the stack's receiver.
  int selected = 0;
  stack_.OnSelectBase = [&](TChromaDisplay*, int&) { ++selected; };
  TChromaDisplay* fourth = stack_.CreateNewViewer(Trace(3), true);
  ASSERT_TRUE(fourth->OnSelectBase);
  int base = 1;
  fourth->OnSelectBase(fourth, base);
  EXPECT_EQ(selected, 1);
}

TEST_F(ChromaSupportTest, HintsCanBeSwitchedOffForEveryChild) {
  const auto d = Fill(1);
  // A widget that shows its hint replaces the tip on screen.
  const auto tipShown = [](QWidget* w) {
    QToolTip::showText(QPoint(5, 5), "placeholder");
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &help);
    return QToolTip::text() != "placeholder";
  };
  QWidget* button = d[0]->ToolButton('A');
  ASSERT_TRUE(tipShown(button));
  ASSERT_TRUE(tipShown(stack_.SplitterOf(d[0])));
  stack_.DisableAllHints();
  TChromaDisplay* later = stack_.CreateNewViewer(Trace(1), true);
  const std::vector<QWidget*> all = {button, stack_.SplitterOf(d[0]), later->ToolButton('G'), d[0]};
  for (QWidget* w : all)
    EXPECT_FALSE(tipShown(w));
}

namespace {
// Counts the move and resize events a widget gets.
class TGeometryEvents : public QObject {
public:
  explicit TGeometryEvents(QWidget* w) { w->installEventFilter(this); }
  int moves = 0, resizes = 0;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    moves += e->type() == QEvent::Move;
    resizes += e->type() == QEvent::Resize;
    return false;
  }
};
}  // namespace

// A display keeps no picture until it comes on screen, and lets it go when it is far from
// the view; what it shows once on screen is what a display shown all along shows.
TEST_F(ChromaSupportTest, PicturesArePaintedOnScreenAndLetGoFarFromIt) {
  QImage cursor, qv;
  TChromaDisplay::SetCursor(&cursor);
  TChromaDisplay::SetQvBitmap(&qv);
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();
  const auto d = Fill(12);  // tops 0, 104, ... 1144 in a view of 250 pixels
  QCoreApplication::processEvents();  // the scroll bar takes its width from the displays
  for (TChromaDisplay* x : d) {
    x->SetCursPos(40);
    x->SetInfoLineType(TInfoLnType::ltBase);
  }
  QCoreApplication::processEvents();
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i]->HasPicture(), i < 3) << i;
    EXPECT_EQ(d[i]->HasToolPanel(), i < 3) << i;  // built on screen, with the toggles set before
  }
  d[11]->SetShowTraceG(false);
  d[11]->SetShowTraceG(true);
  d[11]->SetShowLinks(true);

  // The same sample in a display shown on its own, all its settings made while on screen.
  const auto reference = [&](TChromaDisplay* x) {
    auto* s = Trace(static_cast<int>(std::find(d.begin(), d.end(), x) - d.begin()));
    auto alone = std::make_unique<TChromaDisplay>();
    alone->resize(x->size());
    alone->SetInfoLinePos(25);
    alone->AssignVyre(s, true);
    alone->show();
    alone->SetCursPos(40);
    alone->SetInfoLineType(TInfoLnType::ltBase);
    alone->SetShowLinks(x->ShowLinks());
    return alone->Surface().copy();
  };
  const auto onScreen = [](TChromaDisplay* x) { return x->Display()->grab().toImage().convertToFormat(QImage::Format_RGB32); };

  QScrollBar* bar = stack_.verticalScrollBar();
  bar->setValue(bar->maximum());  // 11 is on screen now, 0 to 5 are more than a view away
  QCoreApplication::processEvents();
  ASSERT_TRUE(d[11]->ScrnVisible());
  ASSERT_TRUE(d[11]->HasToolPanel());
  EXPECT_TRUE(d[11]->RightPnl()->isVisible());
  EXPECT_TRUE(d[11]->ToolButton('G')->isChecked());
  EXPECT_TRUE(d[11]->ToolButton('L')->isChecked());
  EXPECT_FALSE(d[11]->ToolButton('S')->isChecked());
  const QImage shown = onScreen(d[11]);
  EXPECT_EQ(shown, reference(d[11]));
  EXPECT_EQ(shown, d[11]->Surface());
  for (size_t i = 0; i <= 5; ++i) EXPECT_FALSE(d[i]->HasPicture()) << i;

  bar->setValue(0);  // back: painted anew, the same pixels as before
  QCoreApplication::processEvents();
  EXPECT_EQ(onScreen(d[0]), reference(d[0]));
  EXPECT_EQ(onScreen(d[2]), reference(d[2]));
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
}

// A stack-wide height change places the column once: the bottom display moves once and
// the column is resized once, whatever the number of displays.
TEST_F(ChromaSupportTest, AHeightChangeRestacksOnce) {
  const auto d = Fill(6);
  TGeometryEvents last(d.back()), column(stack_.Column());
  stack_.ResizeAllChromas(60);
  EXPECT_EQ(last.moves, 1);
  EXPECT_EQ(column.resizes, 1);
  EXPECT_EQ(d.back()->y(), 5 * 64);
  EXPECT_EQ(stack_.Column()->height(), 6 * 64);

  // A drag on a splitter still moves every display below it.
  TGeometryEvents moved(d[3]);
  d[1]->resize(d[1]->width(), 90);
  EXPECT_EQ(d[3]->y(), 3 * 64 + 30);
  EXPECT_GE(moved.moves, 1);
}

// Any number of settings cost a display on screen one paint; displays off screen paint
// nothing; activating one display repaints it alone.
TEST_F(ChromaSupportTest, SettingsCostOnePaintOnScreen) {
  const auto d = Fill(5);  // 0 to 2 on screen
  for (TChromaDisplay* x : d) {
    x->SetTraceColorA(RGBColor(0, 160, 0));
    x->SetTraceColorN(RGBColor(90, 90, 90));
    x->SetInfoLinePos(30);
    x->SetShowAsDots(false);
    x->SetColorPasiveBkg(RGBColor(240, 240, 250));
    x->SetColorBadEnds(RGBColor(150, 150, 150));
    x->SetCursPos(30);
  }
  QCoreApplication::processEvents();
  const auto paints = [&] {
    std::vector<int> n;
    for (TChromaDisplay* x : d) n.push_back(x->PaintCount());
    return n;
  };
  EXPECT_EQ(paints(), (std::vector<int>{1, 1, 1, 0, 0}));
  stack_.SetActiveChroma(d[1]);
  QCoreApplication::processEvents();
  EXPECT_EQ(paints(), (std::vector<int>{1, 2, 1, 0, 0}));
  // A picture with a base's description written on it is painted anew by the next check
  // of the screen, which takes the text away.
  QTest::mouseClick(d[2]->Display(), Qt::LeftButton, {}, QPoint(200, 95));  // activates it too
  const QImage written = d[2]->Surface().copy();
  const int before = d[2]->PaintCount();
  stack_.UpdateScreenVisibility();
  EXPECT_FALSE(d[2]->Surface() == written);
  EXPECT_EQ(d[2]->PaintCount(), before + 1);
  EXPECT_EQ(d[0]->PaintCount(), 1);
}
