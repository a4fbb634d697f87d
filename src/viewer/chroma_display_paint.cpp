// Painting a sample: background, hatches beyond the trace, trimmed-end shading, the
// highlighted peak, the cursor band, the traces, the cross, letters, links and QV bars.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <span>

#include "sanger/letters.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_surface.h"

namespace {
const QColor kCanvasPen(192, 192, 192);  // the pen of outlines and links
const QColor kHatch(128, 128, 128);
const QColor kNameBack(255, 255, 153);
const QColor kNavy(0, 0, 128);

// Right and Bottom lie just outside the rectangle, while QRect takes a width and a height: Left 10
// and Right 18 give a width of 8, pixels 10 to 17.
QRect ToQRect(const RPixRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

void SetFontSize(QPainter& p, int points) {
  QFont f = p.font();
  f.setPointSize(points);
  p.setFont(f);
}

// Text with its top left at (x, y), as a canvas writes it.
void TextAt(QPainter& p, int x, int y, const QString& text) {
  // drawText() places the baseline, so the font's ascent is added. The font size must therefore be
  // set before this call.
  p.drawText(QPoint(x, y + p.fontMetrics().ascent()), text);
}

// Outlined rectangle from (l, t) to (r, b), the right and bottom edges left out.
void Rectangle(QPainter& p, int l, int t, int r, int b) { p.drawRect(QRect(l, t, r - l - 1, b - t - 1)); }

char UpLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

void TChromaDisplay::DrawChroma() {
  // Without a sample there is nothing to paint later, so the background goes in at once; on a null
  // image the fill does nothing.
  if (!FVyr) {
    FBitmap.fill(FColorBckgrnd);
    FWrittenOver = false;
    FDisplay->update();
    return;
  }
  FStale = true;
  // Off screen the flag is enough: SetScrnVisible(true) finds the picture stale and asks for the
  // update then.
  if (FVisible) FDisplay->update();
}

void TChromaDisplay::DrawChroma(QImage& B) {
  if (!FVyr) return DrawChroma();
  // FStale and FPaints stay as they are, since they describe the own picture. The ground line and
  // scale come from the display's height, so the image should have that height too.
  if (!FVisible || B.width() < 2 || B.height() < 2) return;
  PaintOn(B);
}

const QImage& TChromaDisplay::Surface() {
  PaintIfStale();
  return FBitmap;
}

// The one paint of any number of changes, at the surface's present size.
void TChromaDisplay::PaintIfStale() {
  // A display off screen stays stale, so the change is not lost but painted once it is visible
  // again.
  if (!FStale || !FVyr || !FVisible) return;
  // The new paint wipes out any name or scale text, so FWrittenOver goes down together with
  // FStale.
  FStale = FWrittenOver = false;
  ++FPaints;
  const QSize size(std::max(1, SurfaceWidth()), std::max(1, height()));
  if (FBitmap.size() != size) FBitmap = QImage(size, QImage::Format_RGB32);
  if (size.width() < 2 || size.height() < 2) FBitmap.fill(FColorBckgrnd);
  else PaintOn(FBitmap);
}

void TChromaDisplay::PaintOn(QImage& B) {
  // Each layer covers those before it, so the solid fills for trimmed ends and the highlighted
  // peak must come ahead of the traces and letters.
  B.fill(FColorBckgrnd);
  const int W = B.width(), H = B.height();
  const RTrimInfo t{FVyr->NoOfSamples(), FVyr->NoOfBases(), FVyr->GoodQVStart(), FVyr->LastGoodBase(),
                    FVyr->GoodQVStartS(), FVyr->GoodQVEndS()};
  QPainter p(&B);
  p.setPen(kCanvasPen);
  if (TraceStartInView(FView, t)) {
    p.setBrush(QBrush(kHatch, Qt::FDiagPattern));
    // The outline starts at -1 and ends at H, so its left, top and bottom edges fall outside the
    // image. What remains is the right edge, at x = SmplDeviation.
    Rectangle(p, -1, -1, FView.SmplDeviation + 1, H + 1);
    PaintNameBefore(p);
    const RPixRect shade = LeftTrimShade(FView, t, H);
    if (!shade.Empty()) p.fillRect(ToQRect(shade), QColor::fromRgb(FBadEndsClr));
  }
  const int x0 = EndHatchLeft(FView, t.TraceLen);
  if (x0 >= 0) {
    p.setPen(kCanvasPen);
    p.setBrush(QBrush(kHatch, Qt::BDiagPattern));
    // The mirror case: the edge that shows is the left one, at x0 - 1, and the right one falls on
    // column W, just outside.
    Rectangle(p, x0 - 1, -1, W + 1, H + 1);
  }
  const RPixRect right = RightTrimShade(FView, t, H);
  if (!right.Empty()) p.fillRect(ToQRect(right), QColor::fromRgb(FBadEndsClr));
  // FHilightFrom is 0 when no peak is highlighted. With samples 100 to 112 and a shift of -50, the
  // band starts at x 50 and is 12 pixels wide.
  if (FHilightFrom > 0 && FView.SampleStart <= FHilightFrom && FHilightFrom <= FView.SampleEnd)
    p.fillRect(QRect(FHilightFrom + FView.ChromaShift, 0, FHilightTo - FHilightFrom, FGnd),
               QColor::fromRgb(FSelColor));
  // Clear() leaves SampleStart at 0; with such a view the background layers are all that is
  // painted.
  if (FView.SampleStart < 1) return;

  const QImage* cursor = CursorBitmap();
  // ChromaAsBitmapAll() turns FCursorInsideSeq off to keep this band out of its picture.
  if (cursor && FCursorVisib && FCursorInsideSeq && FView.SampleStart <= FCursAtSmpl &&
      FCursAtSmpl <= FView.SampleEnd) {
    const RPixRect r = CursorRect(FCursAtSmpl, FView.ChromaShift, FInfoLinePix, FGnd);
    if (!r.Empty()) p.drawImage(ToQRect(r), *cursor);
  }
  PaintTraces(p);
  if (FCrossAtSmpl > 0 && FView.SampleStart <= FCrossAtSmpl && FCrossAtSmpl <= FView.SampleEnd) {
    const int x = FCrossAtSmpl + FView.ChromaShift;
    // Centred 8 pixels above the highest trace; the lower arm reaches y + 5, which leaves the
    // cross 3 pixels clear of the peak.
    const int y = TraceY(FGnd, FVyr->HighestTrace(FCrossAtSmpl), FPeakScale) - 8;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(127, 0, 127));
    p.drawLine(x - 6, y, x + 5, y);
    p.drawLine(x, y - 6, x, y + 5);
    p.setPen(QColor(0, 95, 0));
    p.drawPoint(x, y);
  }
  PaintLetters(p);
}

void TChromaDisplay::PaintTraces(QPainter& p) {
  const RTraceToggles shown = Toggles();
  const bool dots = ShowAsDots();
  const bool on[4] = {shown.A, shown.C, shown.G, shown.T};
  const TArgb colors[4] = {FTraceCol32A, FTraceCol32C, FTraceCol32G, FTraceCol32T};
  // Dots land on whole pixels, so smoothing is used for the lines alone.
  p.setRenderHint(QPainter::Antialiasing, !dots);
  const AChromaMX& trace = FVyr->Trace();
  // With the lower bound of 1 in the loop, this keeps the index within the sample's positions even
  // if the view's end lies beyond them.
  const int last = std::min(FView.SampleEnd, FVyr->NoOfSamples());
  for (int ch = 0; ch < 4; ++ch) {
    if (!on[ch]) continue;
    p.setPen(QColor::fromRgb(colors[ch]));
    // Each channel starts afresh on the ground line at the trace's left edge, so its first segment
    // rises from there to the first visible point.
    QPointF pen(FView.SmplDeviation, FGnd);
    for (int s = std::max(FView.SampleStart, 1); s <= last; ++s) {
      const RTracePoint& r = trace[static_cast<size_t>(s)];
      const int h = ch == 0 ? r.HeightA : ch == 1 ? r.HeightC : ch == 2 ? r.HeightG : r.HeightT;
      const QPointF next(s + FView.ChromaShift, TraceY(FGnd, h, FPeakScale));
      if (dots)
        p.drawPoint(next.toPoint());
      else
        p.drawLine(pen, next);
      pen = next;
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

void TChromaDisplay::PaintLetters(QPainter& p) {
  const RTraceToggles shown = Toggles();
  const RLetterColors colors{FTraceCol32A, FTraceCol32C, FTraceCol32G, FTraceCol32T, FTraceCol32N};
  const bool links = ShowLinks();
  const bool hasQVs = FVyr->QVExist();
  const QImage* qvBar = QvBitmap();
  // Bars need the info line to lie in the top 40 percent of the space above the ground line. At a
  // height of 86 the limit is 28.8, so a line at pixel 28 gets bars and one at 29 does not.
  const bool bars = FShowQvBars && hasQVs && qvBar && FInfoLinePix < FGnd40;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBackgroundMode(Qt::TransparentMode);
  SetFontSize(p, 6);
  // Only the positions that carry a base get a letter.
  const std::span<const RTraceLink> carried = FVyr->Trace().Links();
  const int last = std::min(FView.SampleEnd, FVyr->NoOfSamples());
  // Starting at the first link in view keeps the cost to the visible part. Stopping at the first
  // position past the end relies on the links being in rising order.
  for (size_t k = FirstLinkFrom(carried, FView.SampleStart); k < carried.size() && carried[k].Pos <= last; ++k) {
    const int s = carried[k].Pos, b = carried[k].Base;
    if (b <= 0 || b > FVyr->NoOfBases()) continue;
    const int X = LetterX(s, FView.ChromaShift);
    char ch = UpLetter(FVyr->getBase(b));
    if (links && IsBaseShown(ch, shown)) {
      const int x = s + FView.ChromaShift;
      p.setPen(kCanvasPen);
      // Runs from 2 pixels above the peak to 12 below the info line's top, which leaves room for
      // the text written there.
      p.drawLine(x, TraceY(FGnd, FVyr->HighestTrace(s), FPeakScale) - 2, x, FInfoLinePix + 12);
    }
    // The letter may change here, after the link was decided on the present base, so IsBaseShown()
    // is asked again below.
    if (!FShowSNP && FVyr->getCellIsSNP(b)) ch = UpLetter(FVyr->getSnpOrig(b));
    const RLetterStyle style = LetterStyle(ch, FHilightSNP, colors);
    if (style.Box) {
      p.setPen(kCanvasPen);
      p.setBrush(QColor::fromRgb(kMutationPurple));
      // Drawn before the letter, which is written inside it at FGnd + 2. The outline spans X - 2
      // to X + 7 and ends at FGnd + 11, within the 14 pixels below the ground line.
      Rectangle(p, X - 2, FGnd + 1, X + 8, FGnd + 12);
    }
    p.setPen(QColor::fromRgb(style.Color));
    const QString letter(QChar::fromLatin1(ch));
    const bool visible = IsBaseShown(ch, shown);
    if (visible) {
      switch (FInfoLineType) {
        case TInfoLnType::ltBase:
          SetFontSize(p, 7);
          TextAt(p, X, FInfoLinePix, letter);
          break;
        case TInfoLnType::ltQVs:
          SetFontSize(p, 6);
          // A '-' gets neither a number here nor a bar below.
          if (hasQVs && ch != '-') TextAt(p, X, FInfoLinePix, QString::number(FVyr->getQV(b)));
          break;
        case TInfoLnType::ltBasePos:
          SetFontSize(p, 6);
          // Odd positions are left out, so the numbers run 2, 4, 6 and have twice the room.
          if (b % 2 == 0) TextAt(p, X, FInfoLinePix, QString::number(b));
          break;
      }
    }
    // Not tied to the trace toggles: a base whose trace is hidden keeps its letter in this lower
    // row.
    if (FBasesTwice) TextAt(p, X, FGnd + 2, letter);
    if (bars && ch != '-' && visible) {
      const RPixRect r = QvBarRect(X, FInfoLinePix, FVyr->getQV(b));
      if (!r.Empty()) p.drawImage(ToQRect(r), *qvBar);
    }
  }
}

void TChromaDisplay::PaintNameBefore(QPainter& p) {
  SetFontSize(p, 8);
  const QString text = QString::fromStdString("File: " + FVyr->ShortName());
  const int w = p.fontMetrics().horizontalAdvance(text);
  // A name too wide for the blank area is pushed left, so its start is cut off and its end stays
  // readable. With a width of 90 and a deviation of 60, x is -40 and the text ends at 50.
  const int x = w + 10 < FView.SmplDeviation ? 0 : FView.SmplDeviation - w - 10;
  p.setPen(kNavy);
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(kNameBack);
  TextAt(p, x, 1, text);
  // Put back because PaintOn() goes on with this painter after the name.
  p.setBackgroundMode(Qt::TransparentMode);
  p.setPen(kCanvasPen);
}

void TChromaDisplay::DrawSampleNameBeforeChroma() {
  if (!FVyr) return;
  PaintIfStale();
  if (FBitmap.isNull()) return;  // off screen: the next paint would remove it anyway
  QPainter p(&FBitmap);
  PaintNameBefore(p);
  p.end();
  // Makes the next SetScrnVisible(true) repaint the picture, which removes the name, instead of
  // taking it as current.
  FWrittenOver = true;
  FDisplay->update();
}

void TChromaDisplay::DrawSampleNameInChroma() {
  if (!FVyr) return;
  PaintIfStale();
  if (FBitmap.isNull()) return;
  QPainter p(&FBitmap);
  SetFontSize(p, 7);
  const std::string name = "File: " + FVyr->ShortName();
  // Writes over the trace just when the name would not fit in the blank area before it.
  if (p.fontMetrics().horizontalAdvance(QString::fromStdString(name)) > FView.SmplDeviation) {
    p.setPen(kNavy);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(kNameBack);
    TextAt(p, 20, 0, QString::fromStdString("File: " + FVyr->ScreenName()));
  }
  p.end();
  FWrittenOver = true;
  FDisplay->update();
}

void TChromaDisplay::WriteOnSurface(const std::string& text, int x, int y, int pointSize, TArgb color) {
  // Callers may have asked for a redraw just before. It is painted now, because a later paint
  // would erase the text.
  PaintIfStale();
  if (FBitmap.isNull()) return;
  QPainter p(&FBitmap);
  SetFontSize(p, pointSize);
  p.setPen(QColor::fromRgb(color));
  TextAt(p, x, y, QString::fromStdString(text));
  p.end();
  FWrittenOver = true;
  FDisplay->update();
}
