/*
 * Drives the trace display through its setters and simulated mouse input, and checks how base
 * number, trace position and pixel fit together. One pixel shows one trace position, so a base
 * lies at x = getPtr2Smpl(base) + ChromaShift(). SetCursPos() centres the view on a base, while a
 * click selects a base and leaves the view where it is. Tests on the fixture use its display d,
 * with the sample from ShowReal() or a synthetic one whose peaks lie at known places. Others check
 * who frees a sample and that OnChange is bound just while a display shows it. The cursor and
 * quality pictures are static, shared by all displays.
 */
#include "viewer/chroma_display.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "chroma_test_util.h"
#include "kestro/seam_fakes.h"
#include "sanger/synthetic_trace.h"
#include "viewer/chroma_surface.h"

using chroma::DisplayTest;

namespace {
using ChromaDisplayModel = DisplayTest;

// A sample that tells when it is freed.
struct TTrackedVyre : TVyreObj {
  // Belongs to the test and must outlive the sample, as the destructor writes through it. The
  // destructor is virtual, so the flag is also set when a display deletes the sample through its
  // base type.
  bool* gone;
  TTrackedVyre(TRamLog* log, bool* flag) : TVyreObj(log), gone(flag) {}
  ~TTrackedVyre() override { *gone = true; }
};
}  // namespace

TEST_F(ChromaDisplayModel, AssignedRealTraceStartsAtItsBeginningWithTheScaleOfItsPeaks) {
  TVyreObj* s = ShowReal();
  // The cursor goes to the base under the middle of the panel, which is centred.
  const int base = s->Sample2BaseApprox(300);
  EXPECT_EQ(d->CursPos(), base);
  EXPECT_TRUE(d->CursorInsideSeq());
  EXPECT_EQ(d->CursAtSmpl(), s->getPtr2Smpl(base));
  // The base should lie at pixel 300, half of the 600 wide panel. If that puts the start before
  // position 1, the view starts at 1 and the shortfall becomes blank space: a peak at 280 gives
  // start -20, so SampleStart() is 1 and SmplDeviation() is 20.
  const int start = s->getPtr2Smpl(base) - 300;
  EXPECT_EQ(d->SampleStart(), std::max(1, start));
  EXPECT_EQ(d->SmplDeviation(), start < 1 ? -start : 0);
  EXPECT_EQ(d->SampleEnd(), d->SampleStart() + 600);
  // The base line lies 14 pixels above the bottom: 86 of 100 here, 106 of 120 after the resize in
  // a later test.
  EXPECT_EQ(d->Gnd(), 86);
  EXPECT_EQ(d->InfoLinePix(), 25);
  // A peak of average height scales to a fifth of the panel height, here 20 of 100 pixels.
  EXPECT_FLOAT_EQ(d->PeakScaleFactor(), static_cast<float>(100 / (5.0 * s->AveragePeakHeight())));
}

// Positions before the first or after the last base scroll on in steps of 12 trace positions,
// while CursPos() stays at the nearest real base and CursorInsideSeq() turns false.
TEST_F(ChromaDisplayModel, CursorOutsideTheSequenceMovesTheViewWithoutACursor) {
  TVyreObj* s = ShowReal();
  const int n = s->NoOfBases();
  const int peak1 = s->getPtr2Smpl(1);
  d->SetCursPos(-2);
  EXPECT_FALSE(d->CursorInsideSeq());
  EXPECT_EQ(d->CursPos(), 1);
  EXPECT_EQ(d->SampleStart(), 1);
  // Two steps before the start make 2 x 12 = 24, so the first peak stands 24 pixels right of the
  // middle, at 324; the deviation is what is left after its own trace position.
  EXPECT_EQ(d->SmplDeviation(), 300 + 24 - peak1);

  d->SetCursPos(n);
  const int lastStart = d->SampleStart();
  EXPECT_EQ(lastStart, s->getPtr2Smpl(n) - 300);
  // The view would run 300 positions past the last peak, but its end stops at the last trace
  // position.
  EXPECT_EQ(d->SampleEnd(), s->NoOfSamples());
  d->SetCursPos(n + 5);
  // Five steps past the last base: 5 x 12 = 60.
  EXPECT_EQ(d->SampleStart(), lastStart + 60);
  EXPECT_EQ(d->CursPos(), n);
  EXPECT_FALSE(d->CursorInsideSeq());

  d->SetCursPos(400);
  EXPECT_TRUE(d->CursorInsideSeq());
  EXPECT_EQ(d->SampleStart(), s->getPtr2Smpl(400) - 300);
  EXPECT_EQ(d->ChromaShift(), -d->SampleStart());
}

TEST_F(ChromaDisplayModel, ClickBelowTheBaseLineSelectsTheBaseUnderTheMouse) {
  TVyreObj* s = ShowReal();
  d->SetCursPos(400);
  const int start = d->SampleStart();
  int selected = 0, presses = 0;
  // The handler receives the base by reference; this one just records it.
  d->OnSelectBase = [&](TChromaDisplay* sender, int& b) {
    EXPECT_EQ(sender, d.get());
    selected = b;
  };
  d->OnChromaMseDwn = [&](TChromaDisplay*) { ++presses; };
  QWidget* surface = d->Display();
  for (int target : {405, 396, 410}) {
    // Turns the trace position of the base into a pixel of the current view. The targets lie close
    // to base 400, which is centred, so they stay inside the panel.
    const int x = s->getPtr2Smpl(target) + d->ChromaShift();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(x, d->Gnd() + 5));
    EXPECT_EQ(d->CursPos(), target);
    EXPECT_EQ(d->CursAtSmpl(), s->getPtr2Smpl(target));
    EXPECT_EQ(selected, target);
    // If the view were centred again here, the trace would jump away under the mouse.
    EXPECT_EQ(d->SampleStart(), start);  // the view stays
  }
  EXPECT_EQ(presses, 3);

  // Above the base line only the press event fires.
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(s->getPtr2Smpl(420) + d->ChromaShift(), d->Gnd() - 10));
  EXPECT_EQ(d->CursPos(), 410);
  EXPECT_EQ(presses, 4);

  // With selection off nothing moves.
  d->SetAllowSelBase(false);
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(s->getPtr2Smpl(420) + d->ChromaShift(), d->Gnd() + 5));
  EXPECT_EQ(d->CursPos(), 410);
  d->SetAllowSelBase(true);

  // The blank area left of the trace is not on the trace.
  d->SetCursPos(-2);
  // Cleared after the cursor move, so that a selection made by the next click would be noticed.
  selected = 0;
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, d->Gnd() + 5));
  EXPECT_EQ(selected, 0);
  // The count rises by one over the last two clicks together, the one with selection switched off
  // and the one on the blank area.
  EXPECT_EQ(presses, 5);
  // Pixel 10 lies within the blank strip of SmplDeviation() pixels, where no base can be found: -1
  // instead of a base number.
  EXPECT_EQ(d->getBaseAtMousePos(10), -1);
  EXPECT_FALSE(d->IsOnTrace(10));
  // A click there after the blank selects a base, and its cursor shows.
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(d->SmplDeviation() + 40, d->Gnd() + 5));
  EXPECT_GT(selected, 0);
  EXPECT_TRUE(d->CursorInsideSeq());
}

TEST_F(ChromaDisplayModel, PressHandlerMayFreeTheDisplay) {
  TVyreObj* s = ShowReal();
  // Ownership leaves the fixture here because the handler deletes the display; keeping it in d
  // would free it twice. The click lies on a base below the base line, where a selection would
  // normally follow, so DisplayMouseDown() must not touch its members after the event.
  TChromaDisplay* raw = d.release();
  raw->OnChromaMseDwn = [](TChromaDisplay* sender) { delete sender; };
  // The display's own part ends at once (the surface's event handling has nothing after it).
  raw->DisplayMouseDown(s->getPtr2Smpl(raw->CursPos()) + raw->ChromaShift(), raw->Gnd() + 5);
  SUCCEED();
}

// The zoom by the arrows is relative to the scale the sample started with. A resize discards it
// and computes the scale afresh from the new height.
TEST_F(ChromaDisplayModel, UpArrowEightTimesDoublesTheScaleAndAResizeResetsIt) {
  ShowReal();
  const float s0 = d->PeakScaleFactor();
  QToolButton* up = d->UpDown()->UpButton();
  for (int i = 0; i < 8; ++i) QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_NEAR(d->PeakScaleFactor(), 2 * s0, 1e-6);
  EXPECT_TRUE(d->UpDown()->toolTip().isEmpty());
  // Far more steps down than the eight up: the scale may reach 0 but must not turn negative, which
  // would flip the trace.
  for (int i = 0; i < 40; ++i) d->UpDownChangingEx(false);
  EXPECT_GE(d->PeakScaleFactor(), 0.0f);
  EXPECT_LT(d->PeakScaleFactor(), s0);
  d->resize(600, 120);
  // Delivers pending events, so the display has handled its new size before the values are read.
  QApplication::processEvents();
  // The scale grows with the panel height: 120 instead of 100 pixels gives 1.2 times the first
  // scale, with nothing left of the zoom.
  EXPECT_FLOAT_EQ(d->PeakScaleFactor(), s0 * 120 / 100);
  EXPECT_EQ(d->Gnd(), 106);
  EXPECT_EQ(d->InfoLinePix(), 25);  // kept from when it was set
}

// The bar is linked before a sample exists, so its range must be set when the sample is assigned:
// 1 to the trace length, with a page of a twentieth of it.
TEST_F(ChromaDisplayModel, LinkedScrollBarCoversTheTraceAndMovesTheView) {
  QScrollBar bar(Qt::Horizontal);
  d->SetScrollBar(&bar);
  TVyreObj* s = ShowReal();
  const int len = s->NoOfSamples();
  EXPECT_EQ(bar.minimum(), 1);
  EXPECT_EQ(bar.maximum(), len);
  EXPECT_EQ(bar.singleStep(), 5);
  EXPECT_EQ(bar.pageStep(), len / 20);
  bar.setValue(2000);
  EXPECT_EQ(d->SampleStart(), 2000);
  EXPECT_EQ(d->SampleEnd(), 2600);
  // The last position is a valid start: the end would be 600 further on, but is held at the trace
  // length, so both are equal.
  bar.setValue(len);
  EXPECT_EQ(d->SampleStart(), len);
  EXPECT_EQ(d->SampleEnd(), len);
  // A start beyond the trace is not pulled back to its end; it becomes -1.
  d->SetSampleStart(len + 10);
  EXPECT_EQ(d->SampleStart(), -1);
  // After unlinking, moving the bar no longer moves the view. It also has to happen before the
  // test ends, since the bar is a local object and the display lives on in the fixture.
  d->SetScrollBar(nullptr);
  bar.setValue(100);
  EXPECT_EQ(d->SampleStart(), -1);
}

TEST_F(ChromaDisplayModel, SampleThatBecomesShorterPullsTheCursorBack) {
  TVyreObj* s = ShowReal();
  const int n = s->NoOfBases();
  d->SetCursPos(n);
  // Removed from the end backwards, so that n - 1 is still the number of the last base in the
  // second call.
  s->RemoveBase(n);
  s->RemoveBase(n - 1);
  s->Bases();  // the rebuilt text announces the change
  // The cursor stood at n, which no longer exists, and falls back to the new last base.
  EXPECT_EQ(d->CursPos(), n - 2);
  EXPECT_TRUE(d->CursorInsideSeq());
  EXPECT_EQ(d->CursAtSmpl(), s->getPtr2Smpl(n - 2));

  // A change that leaves the cursor inside only repaints.
  d->SetCursPos(100);
  s->setBase(50, 'N');
  s->Bases();
  EXPECT_EQ(d->CursPos(), 100);
}

// A sample needs at least 50 trace positions and 5 bases. The first case has enough bases but 49
// positions, the second enough positions but 4 bases, and the third meets both limits exactly.
TEST_F(ChromaDisplayModel, TooShortSamplesAreRefusedAndStayTheCallers) {
  struct Case {
    std::string letters;
    int spacing, samples;
    bool taken;
  } cases[] = {
      {"ACGTACG", 6, 49, false},  // 49 trace positions
      {"ACGT", 10, 100, false},   // 4 bases
      {"ACGTA", 9, 50, true},     // the smallest taken
  };
  for (const Case& c : cases) {
    auto display = std::make_unique<TChromaDisplay>();
    display->resize(600, 100);
    bool gone = false;
    auto* s = new TTrackedVyre(&log, &gone);
    synth::Regular(*s, c.letters, 200, c.spacing, 3, c.samples);
    // Makes sure the synthetic trace has the intended length, otherwise the case would not test
    // the limit.
    ASSERT_EQ(s->NoOfSamples(), c.samples);
    // The flag hands over ownership, but a refused sample is not taken and so remains with the
    // caller.
    display->AssignVyre(s, true);
    EXPECT_EQ(display->Vyr() != nullptr, c.taken) << c.letters;
    display.reset();
    // Destroying the display frees the sample it took. A refused one is still alive and is deleted
    // by the test below.
    EXPECT_EQ(gone, c.taken) << c.letters;
    if (!gone) delete s;
  }
}

TEST_F(ChromaDisplayModel, SampleWithoutTraceLeavesTheDisplayEmptyAndQuiet) {
  TVyreObj s(&log);
  // Builds a sample from letters alone: it has bases but no trace, so there is nothing to draw.
  s.BuildFromScratch("ACGTACGTACGTACGT", "/tmp/plain.fasta", "");
  ASSERT_FALSE(s.HasChroma());
  d->AssignVyre(&s, false);
  EXPECT_EQ(d->Vyr(), nullptr);
  d->DrawChroma();
  // Each pixel has the background colour, so drawing without a sample still clears the surface.
  EXPECT_EQ(chroma::CountPixels(d->Surface(), d->ColorBckgrnd()), d->Surface().width() * d->Surface().height());
  // The clicks and setters below must do nothing without a sample: no event, cursor at 0 and a
  // null picture.
  int presses = 0;
  d->OnChromaMseDwn = [&](TChromaDisplay*) { ++presses; };
  QTest::mouseClick(d->Display(), Qt::LeftButton, {}, QPoint(100, 95));
  QTest::mouseDClick(d->Display(), Qt::LeftButton, {}, QPoint(100, 95));
  d->SetCursPos(5);
  d->SetHighlightBase(3);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(d->CursPos(), 0);
  EXPECT_TRUE(d->ChromaAsBitmapAll().isNull());
}

TEST_F(ChromaDisplayModel, OwnershipDecidesWhoFreesTheSampleAndTheEventIsUnbound) {
  // Declared before the samples, so that goneC still exists when the destructor of c writes to it
  // at the end of the test.
  bool goneA = false, goneB = false, goneC = false;
  auto* a = new TTrackedVyre(&log, &goneA);
  auto* b = new TTrackedVyre(&log, &goneB);
  TTrackedVyre c(&log, &goneC);
  // The casts give the braced list a single element type; the pointers to the derived type would
  // not match the TVyreObj* loop variable's list on their own terms.
  for (TVyreObj* s : {static_cast<TVyreObj*>(a), static_cast<TVyreObj*>(b), static_cast<TVyreObj*>(&c)})
    synth::Regular(*s, std::string(60, 'A') + "CGT", 200, 10, 3);
  // An owned sample replaced by one the display does not own is freed; the new one is not.
  d->AssignVyre(a, true);
  // While shown, the sample reports its changes to the display through this handler.
  EXPECT_TRUE(static_cast<bool>(a->OnChange));
  d->AssignVyre(&c, false);
  EXPECT_TRUE(goneA);
  // A sample that was not owned is not freed when an owned one replaces it, but unbound.
  d->AssignVyre(b, true);
  EXPECT_FALSE(goneC);
  // A handler left behind would go on calling a display that no longer shows the sample, or no
  // longer exists.
  EXPECT_FALSE(static_cast<bool>(c.OnChange));
  d.reset();
  EXPECT_TRUE(goneB);

  // A display freed before the sample it shows leaves the sample unbound.
  auto other = std::make_unique<TChromaDisplay>();
  other->resize(600, 100);
  other->AssignVyre(&c, false);
  EXPECT_TRUE(static_cast<bool>(c.OnChange));
  other.reset();
  EXPECT_FALSE(static_cast<bool>(c.OnChange));
  // Changes the sample after its display is gone and rebuilds the text, which would call OnChange
  // if it were still bound.
  c.setBase(3, 'N');
  c.Bases();
  EXPECT_FALSE(goneC);
}

TEST_F(ChromaDisplayModel, HighlightedBaseTakesItsPeakMargins) {
  TVyreObj* s = ShowReal();
  d->SetHighlightBase(400);
  int from = 0, to = 0;
  // The display must take over the same margins the sample computes, and they must enclose the
  // base's own peak position.
  s->ComputeDomeMargins(400, from, to);
  EXPECT_EQ(d->HilightFromSample(), from);
  EXPECT_EQ(d->HilightToSample(), to);
  EXPECT_LE(from, s->getPtr2Smpl(400));
  EXPECT_GE(to, s->getPtr2Smpl(400));
  // A number past the last base is kept as set, but its range is reset to 0 instead of keeping
  // that of base 400.
  d->SetHighlightBase(s->NoOfBases() + 1);
  EXPECT_EQ(d->HilightFromSample(), 0);
  EXPECT_EQ(d->HighlightBase(), s->NoOfBases() + 1);
}

// OnActivate fires on the change from inactive to active. A repeated activation and a deactivation
// leave the count at 1.
TEST_F(ChromaDisplayModel, ActivationSwapsTheBackgroundAndFiresOnce) {
  ShowReal();
  int fired = 0;
  d->OnActivate = [&](TChromaDisplay*) { ++fired; };
  EXPECT_EQ(d->ColorBckgrnd(), chroma::Rgb(241, 240, 249));
  d->SetIsActive(true);
  d->SetIsActive(true);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(d->ColorBckgrnd(), chroma::Rgb(238, 254, 239));
  // Reads a corner of the painted picture, to see that activation also repaints and does not just
  // store the colour.
  EXPECT_EQ(d->Surface().pixel(d->Surface().width() - 1, 0), chroma::Rgb(238, 254, 239));
  EXPECT_EQ(d->RightPnl()->palette().color(QPalette::Window).rgb(), chroma::Rgb(190, 203, 191));
  d->SetIsActive(false);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(d->ColorBckgrnd(), chroma::Rgb(241, 240, 249));
  // Set while the display is inactive, so the new colour shows up as background at the next
  // activation.
  d->SetColorActiveBkg(RGBColor(10, 20, 30));
  EXPECT_EQ(d->ColorActiveBkg(), RGBColor(10, 20, 30));
  d->SetIsActive(true);
  EXPECT_EQ(d->ColorBckgrnd(), chroma::Rgb(10, 20, 30));
}

TEST_F(ChromaDisplayModel, DefaultsAndToolPanel) {
  TChromaDisplay fresh;
  EXPECT_EQ(fresh.width(), 200);
  EXPECT_EQ(fresh.height(), 86);
  EXPECT_EQ(fresh.InfoLinePos(), 25);
  EXPECT_EQ(fresh.InfoLinePix(), 22);  // 86 x 25 % = 21.5, to the even neighbour
  EXPECT_EQ(fresh.InfoLineType(), TInfoLnType::ltQVs);
  EXPECT_TRUE(fresh.ShowTraceA() && fresh.ShowTraceC() && fresh.ShowTraceG() && fresh.ShowTraceT());
  EXPECT_FALSE(fresh.ShowAsDots() || fresh.ShowLinks() || fresh.HilightSNPs());
  EXPECT_TRUE(fresh.ShowQvBars() && fresh.ShowToolBox() && fresh.ShowMutations() && fresh.ShowBasesBelow());
  EXPECT_TRUE(fresh.AllowSelBase() && fresh.ScrnVisible() && fresh.ShowCursor());
  EXPECT_EQ(fresh.TraceColorA(), RGBColor(0, 192, 0));
  EXPECT_EQ(fresh.TraceColorC(), RGBColor(0, 0, 255));
  EXPECT_EQ(fresh.TraceColorG(), RGBColor(0, 0, 0));
  EXPECT_EQ(fresh.TraceColorT(), RGBColor(255, 0, 0));
  EXPECT_EQ(fresh.TraceColorN(), RGBColor(128, 128, 128));
  EXPECT_EQ(fresh.SelectionColor(), RGBColor(255, 255, 0));
  EXPECT_EQ(fresh.ColorBadEnds(), RGBColor(192, 192, 192));

  ShowReal();
  // The tool panel takes 33 pixels of the width; once it is hidden, the drawing surface has the
  // full 600.
  EXPECT_EQ(d->Display()->width(), 600 - 33);
  EXPECT_EQ(d->Surface().width(), 600 - 33);
  // The "M" toggle switches highlight mode; a double click on the panel hides it.
  QTest::mouseClick(d->ToolButton('M'), Qt::LeftButton);
  EXPECT_TRUE(d->HilightSNPs());
  QTest::mouseDClick(d->RightPnl(), Qt::LeftButton, {}, QPoint(5, 120 - 40));
  EXPECT_FALSE(d->ShowToolBox());
  EXPECT_EQ(d->Surface().width(), 600);
  d->SetShowCursor(true);
  EXPECT_TRUE(d->ShowCursor());
  // The picture is static, so clearing it affects each display. Without it, asking for the cursor
  // leaves ShowCursor() false.
  TChromaDisplay::SetCursor(nullptr);
  d->SetShowCursor(true);  // takes effect only with a cursor picture
  EXPECT_FALSE(d->ShowCursor());
}

TEST_F(ChromaDisplayModel, DoubleClickShowsTheSamplePropertiesOnlyWithASample) {
  // Records the message boxes, so the test can check their number, kind and text.
  fakes::Boxes boxes;
  QTest::mouseDClick(d->Display(), Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_TRUE(boxes.shown.empty());
  TVyreObj* s = ShowReal();
  QTest::mouseDClick(d->Display(), Qt::LeftButton, {}, QPoint(100, 20));
  // Stops the test when no box was shown, since the next lines read the first entry.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, TMsgKind::Info);
  EXPECT_EQ(boxes.shown[0].text, s->PropertiesWithName());
}

// Needs no display object, as the pictures are reached through static functions. SetCursor() and
// SetQvBitmap() register an image owned by the caller, and the Create functions paint into it.
// With nothing registered they do nothing.
TEST(ChromaDisplayBitmaps, SharedCursorAndQvPicturesArePaintedOnlyWhenSet) {
  using chroma::Rgb;
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
  TChromaDisplay::CreateCursorBitmap();  // nothing to paint, nothing happens
  TChromaDisplay::CreateQvBitmap();
  EXPECT_EQ(TChromaDisplay::CursorBitmap(), nullptr);

  QImage cursor, qv;
  TChromaDisplay::SetCursor(&cursor);
  TChromaDisplay::SetQvBitmap(&qv);
  EXPECT_EQ(TChromaDisplay::CursorBitmap(), nullptr);  // still empty
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();
  ASSERT_EQ(cursor.size(), QSize(1, 5));
  const TArgb reds[] = {Rgb(255, 0, 0), Rgb(255, 0, 0), Rgb(224, 0, 0), Rgb(208, 0, 0), Rgb(192, 0, 0)};
  for (int y = 0; y < 5; ++y) EXPECT_EQ(cursor.pixel(0, y), reds[y]) << y;
  ASSERT_EQ(qv.size(), QSize(1, 8));
  const int greens[] = {255, 240, 232, 224, 216, 208, 200, 192};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(qv.pixel(0, y), Rgb(0, greens[y], 0)) << y;
  // Paints the same registered image again in another size: it was 1 x 8 and becomes 7 x 5, each
  // row in one shade.
  TChromaDisplay::CreateQvBitmapFilled();
  ASSERT_EQ(qv.size(), QSize(7, 5));
  const int filled[] = {255, 255, 224, 208, 192};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(qv.pixel(x, y), Rgb(0, filled[y], 0)) << x << "," << y;
  // The static pointers refer to the local images above and must be cleared before those go out of
  // scope.
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
}

// N and R name no single channel, so the margins come from the highest channel at that place. With
// peaks 10 positions apart, base 5 lies at 50 and its range must enclose 50.
TEST_F(ChromaDisplayModel, HighlightedNOrAmbiguityBaseTakesThePeakOfItsHighestChannel) {
  auto* s = new TVyreObj(&log);
  synth::Regular(*s, "ACGTNACGTRACGTACGTACGTAC", 300, 10, 4);  // base 5 peaks at 50, base 10 at 100
  synth::AddDome(*s, 2, 50, 300, 4);                          // a G peak under the N
  d->AssignVyre(s, true);
  ASSERT_EQ(d->Vyr(), s);
  ASSERT_NO_THROW(d->SetHighlightBase(5));
  EXPECT_GT(d->HilightFromSample(), 0);
  EXPECT_LE(d->HilightFromSample(), 50);
  EXPECT_GE(d->HilightToSample(), 50);
  // Narrower than the spacing of 10, so the range covers one peak and does not run into the
  // neighbours.
  EXPECT_LT(d->HilightToSample() - d->HilightFromSample(), 10);
  // An ambiguity letter over a flat trace still gives a range, if an empty one.
  ASSERT_NO_THROW(d->SetHighlightBase(10));
  EXPECT_LE(d->HilightFromSample(), d->HilightToSample());
  ASSERT_NO_THROW(d->SetHighlightBase(4));  // a plain T as before
  // For a plain letter the display must agree with the margins the sample computes itself.
  int from = 0, to = 0;
  s->ComputeDomeMargins(4, from, to);
  EXPECT_EQ(d->HilightFromSample(), from);
  EXPECT_EQ(d->HilightToSample(), to);
}
