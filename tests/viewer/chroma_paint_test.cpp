// The painted picture, checked by colour at positions computed from the sample: fills,
// stretched bitmaps and single points, never the shapes of letters.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <set>

#include "chroma_test_util.h"
#include "sanger/synthetic_trace.h"
#include "viewer/chroma_surface.h"

using chroma::CountPixels;
using chroma::DisplayTest;
using chroma::kQvTop;
using chroma::Rgb;

namespace {
using ChromaDisplayPaint = DisplayTest;
constexpr TArgb kBadEnds = Rgb(192, 192, 192);
constexpr TArgb kHatch = Rgb(128, 128, 128);
}  // namespace

TEST_F(ChromaDisplayPaint, LeftTrimmedEndIsShadedUpToSixPixelsBeforeTheFirstGoodPeak) {
  TVyreObj* s = ShowReal();
  ASSERT_GT(s->GoodQVStart(), 1);
  TracesOff();
  d->SetShowCursor(false);
  d->SetCursPos(20);
  ASSERT_GT(d->SmplDeviation(), 0);
  const int y = d->Gnd() - 1;  // between the traces' letters and the base line
  const int end = s->GoodQVStartS() + d->ChromaShift() - 6;
  ASSERT_LT(end, 560);
  for (int x = d->SmplDeviation(); x < end; ++x) ASSERT_EQ(Px(x, y), kBadEnds) << x;
  EXPECT_EQ(Px(end, y), d->ColorBckgrnd());
  EXPECT_EQ(Px(end + 20, y), d->ColorBckgrnd());
  // Left of the trace only the forward hatch.
  for (int x = 0; x < d->SmplDeviation(); ++x) {
    const TArgb p = Px(x, y);
    ASSERT_TRUE(p == kHatch || p == d->ColorBckgrnd() || p == kBadEnds) << x;
  }
  EXPECT_GT(CountPixels(d->Surface().copy(0, 20, d->SmplDeviation(), 60), kHatch), 0);

  // A sample whose first base is good gets no left shading.
  s->SetGoodQVStart(1);
  d->DrawChroma();
  EXPECT_EQ(Px(d->SmplDeviation() + 5, y), d->ColorBckgrnd());
}

TEST_F(ChromaDisplayPaint, RightTrimmedEndIsShadedFromSixPixelsAfterTheLastGoodPeakToPastTheTraceEnd) {
  TVyreObj* s = ShowReal();
  ASSERT_LT(s->LastGoodBase(), s->NoOfBases());
  TracesOff();
  d->SetShowCursor(false);
  // View the last good base on the left of the panel so the trace end is in view too.
  d->SetSampleStart(s->GoodQVEndS() - 100);
  ASSERT_EQ(d->SampleEnd(), std::min(d->SampleStart() + 600, s->NoOfSamples()));
  const int y = d->Gnd() - 1;
  const int from = s->GoodQVEndS() + d->ChromaShift() + 6;
  EXPECT_EQ(Px(from - 1, y), d->ColorBckgrnd());
  for (int x = from; x < std::min(d->SampleEnd() + d->ChromaShift() + 6, 567); ++x) ASSERT_EQ(Px(x, y), kBadEnds) << x;
}

TEST_F(ChromaDisplayPaint, ShortTraceWithBlankAreasOnBothSidesIsShadedSixPixelsBeyondItsEnd) {
  auto* s = new TVyreObj(&log);
  synth::Regular(*s, "ACGTACGTACGTACGTACGTACGT", 300, 10, 4);  // 250 positions
  for (int b = 1; b <= s->NoOfBases(); ++b) s->setQV(b, 40);
  s->SetQVExist(true);
  s->SetLastGoodBase(20);
  d->AssignVyre(s, true);
  TracesOff();
  d->SetShowCursor(false);
  d->SetCursPos(12);
  ASSERT_GT(d->SmplDeviation(), 0);
  ASSERT_EQ(d->SampleEnd(), 250);
  const int y = d->Gnd() - 1;
  const int traceEnd = 250 + d->ChromaShift();
  for (int x = 200 + d->ChromaShift() + 6; x < traceEnd + 6; ++x) ASSERT_EQ(Px(x, y), kBadEnds) << x;
  // Past the shading the backward hatch runs to the right edge.
  std::set<TArgb> seen;
  for (int x = traceEnd + 6; x < 567; ++x) seen.insert(Px(x, y));
  EXPECT_TRUE(seen.count(kHatch));
  for (TArgb p : seen) EXPECT_TRUE(p == kHatch || p == d->ColorBckgrnd()) << std::hex << p;
}

TEST_F(ChromaDisplayPaint, QvBarsRiseAboveTheInfoLineOnlyInItsUpperPart) {
  TVyreObj* s = ShowReal("3730.ab1");
  d->SetCursPos(600);
  const std::set<TArgb> greens = {Rgb(0, 255, 0), Rgb(0, 240, 0), Rgb(0, 232, 0), Rgb(0, 224, 0),
                                  Rgb(0, 216, 0), Rgb(0, 208, 0), Rgb(0, 200, 0), Rgb(0, 192, 0)};
  int checked = 0, tall = 0, below = 0;
  for (int pos = d->SampleStart(); pos <= d->SampleEnd(); ++pos) {
    const int b = s->Sample2BaseI(pos);
    if (b == 0) continue;
    const int X = LetterX(pos, d->ChromaShift());
    const RPixRect bar = QvBarRect(X, d->InfoLinePix(), s->getQV(b));
    if (bar.Empty() || X < 0 || bar.Right > 560) continue;
    ASSERT_GE(bar.Top, 0) << "base " << b;  // every probe lies inside the picture
    // Green from top to bottom, bright green at the top of a bar of eight rows or more.
    ASSERT_TRUE(greens.count(Px(X + 3, bar.Top))) << "base " << b;
    ASSERT_TRUE(greens.count(Px(X + 3, bar.Bottom - 1))) << "base " << b;
    // The row above a bar that ends below the picture's top is not part of the bar.
    if (bar.Top > 0) {
      ASSERT_FALSE(greens.count(Px(X + 3, bar.Top - 1))) << "base " << b;
      ++below;
    }
    if (bar.Bottom - bar.Top >= 8) {
      ASSERT_EQ(Px(X + 3, bar.Top), kQvTop) << "base " << b;
      ++tall;
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
  EXPECT_GT(tall, 5);
  EXPECT_GT(below, 20);

  d->SetInfoLinePos(50);  // below 40 % of the base line
  EXPECT_EQ(CountPixels(d->Surface(), kQvTop), 0);
  d->SetInfoLinePos(25);
  d->SetShowQvBars(false);
  d->DrawChroma();
  EXPECT_EQ(CountPixels(d->Surface(), kQvTop), 0);
}

TEST_F(ChromaDisplayPaint, WithAllTracesHiddenOnlyAmbiguousLettersKeepTheirBars) {
  TVyreObj* s = ShowReal();
  d->SetCursPos(400);
  s->setBase(400, 'R');
  s->setBase(402, 'N');
  for (int b = 398; b <= 404; ++b) s->setQV(b, 60);
  TracesOff();
  for (int b = 398; b <= 404; ++b) {
    const int X = LetterX(s->getPtr2Smpl(b), d->ChromaShift());
    const RPixRect bar = QvBarRect(X, d->InfoLinePix(), 60);
    const bool shown = b == 400 || b == 402;
    EXPECT_EQ(Px(X + 3, bar.Top) == kQvTop, shown) << "base " << b;
  }
  // Highlight mode puts the ambiguity letter on a purple box under the base line.
  d->SetHilightSNPs(true);
  const int X = LetterX(s->getPtr2Smpl(400), d->ChromaShift());
  EXPECT_EQ(Px(X - 1, d->Gnd() + 3), kMutationPurple);
  EXPECT_EQ(Px(X + 6, d->Gnd() + 10), kMutationPurple);
  const int X2 = LetterX(s->getPtr2Smpl(401), d->ChromaShift());
  EXPECT_NE(Px(X2 - 1, d->Gnd() + 3), kMutationPurple);
  // A double-peak cell shows its ambiguity letter, or with mutations off the letter it had.
  s->setBase(400, 'a');
  s->setCellIsSNP(400, true);
  s->setBase(400, 'R');
  d->SetShowMutations(false);
  EXPECT_NE(Px(X - 1, d->Gnd() + 3), kMutationPurple);
  d->SetShowMutations(true);
  EXPECT_EQ(Px(X - 1, d->Gnd() + 3), kMutationPurple);
}

TEST_F(ChromaDisplayPaint, LinksRunFromEachPeakUpToTheInfoLine) {
  TVyreObj* s = ShowReal();
  d->SetShowCursor(false);
  d->SetCursPos(400);
  const int row = d->InfoLinePix() + 14;
  auto linked = [&] {
    int n = 0;
    for (int pos = d->SampleStart(); pos <= d->SampleEnd(); ++pos) {
      const int x = pos + d->ChromaShift();
      if (s->Sample2BaseI(pos) == 0 || x >= 567) continue;
      if (TraceY(d->Gnd(), s->HighestTrace(pos), d->PeakScaleFactor()) - 2 <= row) continue;
      n += Px(x, row) == kBadEnds && Px(x, d->InfoLinePix() + 12) == kBadEnds;
    }
    return n;
  };
  EXPECT_EQ(linked(), 0);
  d->SetShowLinks(true);
  int bases = 0;
  for (int pos = d->SampleStart(); pos <= d->SampleEnd(); ++pos)
    bases += s->Sample2BaseI(pos) != 0 && pos + d->ChromaShift() < 567 &&
             TraceY(d->Gnd(), s->HighestTrace(pos), d->PeakScaleFactor()) - 2 > row;
  EXPECT_GT(bases, 20);
  EXPECT_EQ(linked(), bases);
}

TEST_F(ChromaDisplayPaint, CursorBandIsDrawnOnlyInsideTheSequence) {
  TVyreObj* s = ShowReal();
  TracesOff();
  d->SetCursPos(400);
  const RPixRect band = CursorRect(d->CursAtSmpl(), d->ChromaShift(), d->InfoLinePix(), d->Gnd());
  EXPECT_EQ(band.Right - band.Left, 10);
  EXPECT_EQ(Px(band.Left, band.Top), Rgb(255, 0, 0));
  EXPECT_EQ(Px(band.Left, band.Top + 3), Rgb(255, 0, 0));
  EXPECT_EQ(Px(band.Left, band.Bottom - 1), Rgb(192, 0, 0));
  EXPECT_NE(Px(band.Left - 1, band.Top + 3), Rgb(255, 0, 0));
  EXPECT_NE(Px(band.Right, band.Top + 3), Rgb(255, 0, 0));

  // Beyond the sequence's end the view moves on but no cursor is drawn.
  d->SetCursPos(s->NoOfBases() + 5);
  const RPixRect last = CursorRect(d->CursAtSmpl(), d->ChromaShift(), d->InfoLinePix(), d->Gnd());
  EXPECT_NE(Px(last.Left, last.Top + 3), Rgb(255, 0, 0));
  // Without the shared cursor picture there is no band either.
  d->SetCursPos(400);
  TChromaDisplay::SetCursor(nullptr);
  d->DrawChroma();
  EXPECT_NE(Px(band.Left, band.Top + 3), Rgb(255, 0, 0));
}

TEST_F(ChromaDisplayPaint, TracePointsLandAtTheirScaledHeights) {
  TVyreObj* s = ShowReal();
  d->SetShowCursor(false);
  d->SetShowAsDots(true);
  d->SetCursPos(400);
  struct Channel {
    char letter;
    TArgb color;
  } channels[] = {{'A', Rgb(0, 192, 0)}, {'C', Rgb(0, 0, 255)}, {'G', Rgb(0, 0, 0)}, {'T', Rgb(255, 0, 0)}};
  for (const Channel& c : channels) {
    d->SetShowTraceA(c.letter == 'A'), d->SetShowTraceC(c.letter == 'C');
    d->SetShowTraceG(c.letter == 'G'), d->SetShowTraceT(c.letter == 'T');
    int checked = 0;
    for (int pos = d->SampleStart(); pos <= d->SampleEnd(); ++pos) {
      const int x = pos + d->ChromaShift();
      const int y = TraceY(d->Gnd(), s->Base2SampleHeight(c.letter, pos), d->PeakScaleFactor());
      if (x >= 567 || y <= d->InfoLinePix() + 12 || y >= d->Gnd()) continue;
      ASSERT_EQ(Px(x, y), c.color) << c.letter << " at " << pos;
      ++checked;
    }
    EXPECT_GT(checked, 30) << c.letter;
  }
  // Eight steps up double the scale, and the points follow (T alone is shown now).
  const float s0 = d->PeakScaleFactor();
  for (int i = 0; i < 8; ++i) QTest::mouseClick(d->UpDown()->UpButton(), Qt::LeftButton);
  ASSERT_NEAR(d->PeakScaleFactor(), 2 * s0, 1e-6);
  int checked = 0;
  for (int pos = d->SampleStart(); pos <= d->SampleEnd(); ++pos) {
    const int x = pos + d->ChromaShift();
    const int y = TraceY(d->Gnd(), s->getSample(pos).HeightT, d->PeakScaleFactor());
    if (x >= 567 || y <= d->InfoLinePix() + 12 || y >= d->Gnd()) continue;
    ASSERT_EQ(Px(x, y), Rgb(255, 0, 0)) << pos;
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

TEST_F(ChromaDisplayPaint, HighlightedPeakAndCrossMarkTheirPositions) {
  TVyreObj* s = ShowReal();
  TracesOff();
  d->SetShowCursor(false);
  d->SetCursPos(400);
  d->SetHighlightBase(401);
  const int from = d->HilightFromSample() + d->ChromaShift();
  const int to = d->HilightToSample() + d->ChromaShift();
  ASSERT_LT(from, to);
  for (int x = from; x < to; ++x) ASSERT_EQ(Px(x, d->Gnd() - 1), Rgb(255, 255, 0)) << x;
  EXPECT_NE(Px(to, d->Gnd() - 1), Rgb(255, 255, 0));
  EXPECT_NE(Px(from, d->Gnd()), Rgb(255, 255, 0));

  const int pos = s->getPtr2Smpl(395);
  d->SetHighlightSmpl(pos);
  const int x = pos + d->ChromaShift();
  const int y = TraceY(d->Gnd(), s->HighestTrace(pos), d->PeakScaleFactor()) - 8;
  ASSERT_GT(y, 6);
  EXPECT_EQ(Px(x, y), Rgb(0, 95, 0));
  EXPECT_EQ(Px(x - 6, y), Rgb(127, 0, 127));
  EXPECT_EQ(Px(x + 5, y), Rgb(127, 0, 127));
  EXPECT_EQ(Px(x, y - 6), Rgb(127, 0, 127));
}

TEST_F(ChromaDisplayPaint, ViewBeyondTheTraceShowsOnlyTheBackwardHatch) {
  TVyreObj* s = ShowReal();
  d->SetSampleStart(s->NoOfSamples() + 10);
  ASSERT_EQ(d->SampleStart(), -1);
  std::set<TArgb> seen;
  const QImage& img = d->Surface();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) seen.insert(img.pixel(x, y));
  EXPECT_TRUE(seen.count(kHatch));
  for (TArgb p : seen) EXPECT_TRUE(p == kHatch || p == d->ColorBckgrnd() || p == kBadEnds) << std::hex << p;
}

TEST_F(ChromaDisplayPaint, SampleWithoutQvsDrawsNoBars) {
  TVyreObj* s = ShowReal("3730.ab1");
  s->SetQVExist(false);
  d->SetCursPos(500);
  EXPECT_EQ(CountPixels(d->Surface(), kQvTop), 0);
  // ... and every other part still draws: the cursor band is there.
  const RPixRect band = CursorRect(d->CursAtSmpl(), d->ChromaShift(), d->InfoLinePix(), d->Gnd());
  EXPECT_EQ(Px(band.Left, band.Top), Rgb(255, 0, 0));
}

TEST_F(ChromaDisplayPaint, HiddenDisplaySkipsPaintingAndRepaintsWhenShown) {
  ShowReal();
  d->SetCursPos(400);
  const QImage before = d->Surface().copy();
  d->SetScrnVisible(false);
  d->SetCursPos(500);
  EXPECT_EQ(d->Surface(), before);
  d->SetScrnVisible(true);
  EXPECT_NE(d->Surface(), before);
}

TEST_F(ChromaDisplayPaint, WholeTracePictureIsAsWideAsTheTraceAndKeepsTheCursor) {
  TVyreObj* s = ShowReal();
  d->SetCursPos(400);
  const QImage all = d->ChromaAsBitmapAll();
  EXPECT_EQ(all.width(), s->NoOfSamples());
  EXPECT_EQ(all.height(), 100);
  EXPECT_EQ(d->CursPos(), 400);
  EXPECT_TRUE(d->CursorInsideSeq());
  // The right trimmed end is shaded up to the picture's end.
  const int right = s->GoodQVEndS() + 6 + (all.width() - s->NoOfSamples());
  EXPECT_GT(CountPixels(all.copy(right + 1, 0, all.width() - right - 1, 1), kBadEnds), 0);

  const auto dir = testdata::ScratchDir("chroma_vis");
  const std::string path = (dir / "visible.bmp").string();
  d->ChromaAsBitmapVis(path);
  const QImage saved(QString::fromStdString(path), "BMP");
  EXPECT_EQ(saved.size(), d->Surface().size());
}

TEST_F(ChromaDisplayPaint, FileNameIsWrittenOnTheActiveDisplayUntilTheNextRepaint) {
  ShowReal();
  d->SetCursPos(400);
  constexpr TArgb kNameBack = Rgb(255, 255, 153);
  ASSERT_EQ(CountPixels(d->Surface(), kNameBack), 0);
  d->DrawSampleNameInChroma();
  EXPECT_GT(CountPixels(d->Surface().copy(20, 0, 200, 14), kNameBack), 0);
  d->DrawChroma();
  EXPECT_EQ(CountPixels(d->Surface(), kNameBack), 0);
  // Before the trace's start the name sits in the blank area left of the trace.
  d->SetCursPos(-30);
  ASSERT_GT(d->SmplDeviation(), 300);
  EXPECT_GT(CountPixels(d->Surface().copy(0, 0, d->SmplDeviation(), 16), kNameBack), 0);
  EXPECT_EQ(CountPixels(d->Surface().copy(d->SmplDeviation(), 0, 100, 16), kNameBack), 0);
  // The picture goes to the clipboard as it is.
  d->ChromaAsBitmapVisClpbrd();
  EXPECT_EQ(QApplication::clipboard()->image().size(), d->Surface().size());
}

TEST_F(ChromaDisplayPaint, WholeTracePictureOfAShortTraceInAWidePanelShowsItsEnd) {
  auto* s = new TVyreObj(&log);
  synth::Regular(*s, "ACGTACGTACGTACGTACGTACGT", 300, 10, 4);  // 250 positions, last peak T at 240
  d->AssignVyre(s, true);
  ASSERT_GT(d->SmplDeviation(), 0);  // the panel is wider than twice the trace
  const int deviation = d->SmplDeviation();
  const QImage all = d->ChromaAsBitmapAll();
  ASSERT_EQ(all.width(), 250);
  // Position s lies at x s - 1: the last peak's red trace is in the picture.
  int red = 0;
  for (int y = 0; y < d->Gnd(); ++y)
    for (int x = 230; x < 250; ++x) {
      const QColor c = all.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 100 && c.blue() < 100;
    }
  EXPECT_GT(red, 0);
  EXPECT_EQ(d->SmplDeviation(), deviation);  // the view on screen comes back
}
