// The display's sample, its view and cursor rules, and the mouse.
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "kestro/assertion.h"
#include "kestro/message_boxes.h"
#include "kestro/number_text.h"
#include "kestro_qt/sample_pictures.h"
#include "sanger/trace_view.h"
#include "viewer/chroma_display.h"
#include "viewer/chroma_surface.h"

namespace {
constexpr int kMinTracePositions = 50;
constexpr int kMinBases = 5;
constexpr TArgb kNavy = 0xFF000080u;
}  // namespace

// Resets the view, cursor and highlights; the sample, its change handler and the toggles stay as
// they are.
void TChromaDisplay::Clear() {
  FActive = false;
  FHighlightBase = 0;
  FCrossAtSmpl = 0;
  FCursPos = 0;
  FView.SampleStart = 0;
  FView.SmplDeviation = 0;
  FCursAtSmpl = 0;
  FHilightFrom = FHilightTo = 0;
  ClearBitmap();
}

void TChromaDisplay::ClearBitmap() {
  FBitmap.fill(FColorBckgrnd);
  FStale = FWrittenOver = false;
  FDisplay->update();
}

void TChromaDisplay::UnhookVyre() {
  // The pointer is kept and ReleaseVyre() uses it again, so the sample must still exist when the
  // display is destroyed or takes another.
  if (FVyr) FVyr->OnChange = nullptr;
}

// Lets go of the shown sample: unbound, and freed when the display owns it.
void TChromaDisplay::ReleaseVyre() {
  if (!FVyr) return;
  UnhookVyre();
  if (FOwnVyre) delete FVyr;
  FVyr = nullptr;
  FOwnVyre = false;
}

void TChromaDisplay::AssignVyre(TVyreObj* sample, bool OwnVyre) {
  Clear();
  // A taken sample is painted when on screen; only a display left without one shows the
  // black surface (with the refusal written on it).
  const bool traced = sample && sample->HasChroma();
  // The limits themselves are accepted: 50 positions with 5 bases pass, 49 or 4 do not. Testing
  // traced first keeps a null sample from being read.
  const bool taken = traced && sample->NoOfSamples() >= kMinTracePositions && sample->NoOfBases() >= kMinBases;
  if (!taken) SetUpSurface(0xFF000000u);
  // Placed after the surface is reset, so a null sample still leaves the display cleared.
  KAssert(sample != nullptr, "TChromaDisplay.Obj is NIL!");
  if (!taken) {
    // SetUpSurface() cleared FStale, so the text lands on the black surface and not on a fresh
    // paint of an earlier sample.
    if (traced) WriteOnSurface("This chromatogram is too short.", 50, 20, 8, 0xFF00007Fu);
    return;
  }
  // The previous sample goes by its own ownership, never by the new one's.
  if (sample != FVyr) ReleaseVyre();
  FVyr = sample;
  // When the same sample is given again it was not released above, as that could free it; its
  // ownership is simply renewed here.
  FOwnVyre = OwnVyre;
  ReleasePicture();  // painted at the display's size once it is on screen
  FVyr->OnChange = [this](TVyreAbstract&) { VyrChanged(); };
  // The bar's range must fit the new length before ShowFromStart() sets its value.
  if (FScrollBar) SetScrollBar(FScrollBar);
  UpdateMetrics();
  ShowFromStart();
}

std::string TChromaDisplay::getVyrFullName() const {
  KAssert(FVyr != nullptr);
  return FVyr ? FVyr->FileName() : std::string();
}

void TChromaDisplay::SetScrollBar(QScrollBar* V) {
  // Cut before the range and value change, or the old connection would scroll the view during the
  // setup. For the same reason the new one is made last.
  if (FScrollConn) disconnect(FScrollConn);
  FScrollConn = {};
  FScrollBar = V;
  // The bar is remembered even without a sample; AssignVyre() calls this again to set its range.
  if (!V || !FVyr) return;
  const int len = FVyr->NoOfSamples();
  V->setRange(1, len);
  V->setValue(1);
  V->setSingleStep(5);
  V->setPageStep(len / 20);
  FScrollConn = connect(V, &QScrollBar::valueChanged, this, [this](int pos) { SetSampleStart(pos); });
}

void TChromaDisplay::UpdateMetrics() {
  // The 14 pixels below the ground line hold the lower row of letters. A height of 86 gives FGnd
  // 72 and FGnd40 28.8.
  FGnd = height() - 14;
  FGnd40 = FGnd * 0.4;
  if (!FVyr) return;
  FView.SampleEnd = std::min(FView.SampleStart + width(), FVyr->NoOfSamples());
  FPeakScale = PeakScaleFor(height(), FVyr->AveragePeakHeight());
  // Taken from the automatic scale and not from the current one, so the user's steps stay equal: a
  // scale of 2.0 gives steps of 0.25, and eight steps down reach 0.
  FPeakScaleIncrmnt = FPeakScale / 8;
}

void TChromaDisplay::ShowFromStart() {
  if (!FVyr) return;
  if (FScrollBar) FScrollBar->setValue(1);
  // Puts the cursor on the base near the sample half a width in, for example sample 100 in a
  // display 200 wide.
  SetCursPos(FVyr->Sample2BaseApprox(std::max(1, width() / 2)));
}

void TChromaDisplay::ApplyView(int V) {
  FView = ViewFrom(V, width(), FVyr->NoOfSamples(), FView.SmplDeviation);
  DrawChroma();
}

void TChromaDisplay::SetSampleStart(int V) {
  if (FVyr) ApplyView(V);
}

int TChromaDisplay::PeakOf(int base) const {
  // Bases count from 1; one outside the sequence gives 0.
  return base >= 1 && base <= FVyr->NoOfBases() ? FVyr->getPtr2Smpl(base) : 0;
}

void TChromaDisplay::SetCursPos(int V) {
  if (!FVyr) return;
  const RCursorPlace c = PlaceCursor(V, width(), FVyr->NoOfBases(), FVyr->NoOfSamples(),
                                     [this](int b) { return PeakOf(b); });
  FCursorInsideSeq = c.InsideSeq;
  FCursPos = c.CursPos;
  FCursAtSmpl = c.CursAtSmpl;
  // Must be stored before ApplyView(), which passes the deviation held in FView on to ViewFrom().
  FView.SmplDeviation = c.SmplDeviation;
  ApplyView(c.SampleStart);
}

void TChromaDisplay::VyrChanged() {
  // An edit can leave fewer bases than the cursor's number. With the cursor at 120 and 100 bases
  // left, it moves to 100; otherwise a redraw is enough.
  if (FVyr->NoOfBases() >= FCursPos)
    DrawChroma();
  else
    SetCursPos(FVyr->NoOfBases());
}

void TChromaDisplay::SetHighlightBase(int V) {
  FHighlightBase = V;
  if (FVyr) {
    if (V < 1 || V > FVyr->NoOfBases()) {
      FHilightFrom = FHilightTo = 0;
    } else {
      PeakMargins(V);
      // PaintOn() uses the difference as a width, so the lower sample has to come first.
      if (FHilightTo < FHilightFrom) std::swap(FHilightFrom, FHilightTo);
    }
  }
  DrawChroma();
}

// The peak of an N or ambiguity base is taken in the channel highest at its position,
// as such a letter has no trace of its own.
void TChromaDisplay::PeakMargins(int base) {
  const int peak = FVyr->getPtr2Smpl(base);
  // A base without a position on the trace has no peak to mark, so the highlight is cleared.
  if (peak < 1) {
    FHilightFrom = FHilightTo = 0;
    return;
  }
  char letter = FVyr->getBase(base);
  if (ChannelOfLetter(letter) < 0) {
    const RSample r = FVyr->getSample(peak);
    int best = 0;
    // The comparison is strict, so on a tie the earlier channel wins.
    for (int ch = 1; ch < 4; ++ch)
      if (ChannelHeight(r, ch) > ChannelHeight(r, best)) best = ch;
    letter = kChannelLetters[best];
  }
  const RTrace channel = ExtractChannel(FVyr->Trace(), letter);
  FHilightFrom = FVyr->GetDomeStart(peak, channel);
  FHilightTo = FVyr->GetDomeEnd(peak, channel);
}

void TChromaDisplay::SetShowCursor(bool V) {
  // Stays off while no cursor bitmap is ready, so the bitmap has to be in place before this is
  // called with true.
  FCursorVisib = V && CursorBitmapReady();
  DrawChroma();
}

int TChromaDisplay::getBaseAtMousePos(int X) const {
  if (!FVyr) return -1;
  const int pos = TracePosAtX(X, FView, FVyr->NoOfSamples());
  return pos < 1 ? -1 : FVyr->Sample2BaseApprox(pos);
}

bool TChromaDisplay::IsOnTrace(int X) const {
  return FVyr && FView.SampleStart >= 0 && TracePosAtX(X, FView, FVyr->NoOfSamples()) >= 1;
}

void TChromaDisplay::DisplayMouseDown(int X, int Y) {
  setToolTip(QString());
  if (!FVyr) return;
  // The handler may destroy the display or take its sample away. The guard turns null in the first
  // case, and FVyr is tested again for the second.
  const QPointer<TChromaDisplay> alive(this);
  if (OnChromaMseDwn && IsOnTrace(X)) {
    OnChromaMseDwn(this);
    if (!alive || !FVyr) return;
  }
  // A base is picked below the ground line alone: at a height of 86, rows 73 to 85.
  if (!FAllowClick || Y <= FGnd) return;
  int B = getBaseAtMousePos(X);
  if (B <= 0) return;
  // Set directly and not through SetCursPos(), which would scroll the view away from under the
  // mouse.
  FCursPos = B;
  FCursAtSmpl = FVyr->getPtr2Smpl(B);
  FCursorInsideSeq = true;  // a chosen base is inside the sequence, so its cursor shows
  DrawChroma();
  WriteOnSurface(FVyr->CellProperties(B), 20, 1, 9, kNavy);
  if (OnSelectBase) OnSelectBase(this, B);
}

void TChromaDisplay::DisplayDblClick() {
  if (FVyr) ShowInfo(FVyr->PropertiesWithName());
}

void TChromaDisplay::UpDownChangingEx(bool Up) {
  if (!FUpDownUsed) {
    FUpDownUsed = true;
    if (FUpDown) FUpDown->setToolTip(QString());
  }
  // Stops at 0, as a negative scale would turn the peaks upside down.
  FPeakScale = Up ? FPeakScale + FPeakScaleIncrmnt : std::max(0.0f, FPeakScale - FPeakScaleIncrmnt);
  DrawChroma();
  WriteOnSurface("Scale " + FloatToDotStr(3, FPeakScale) + "x", 20, 8, 8, kNavy);
}

QImage TChromaDisplay::ChromaAsBitmapAll() {
  if (!FVyr) return {};
  QImage picture(FVyr->NoOfSamples(), std::max(1, height()), QImage::Format_RGB32);
  picture.fill(FColorBckgrnd);
  const int cursor = FCursPos;
  ShowFromStart();
  // Position 1 at x 0: a short trace centred in a wide panel keeps no blank area here.
  FView.SmplDeviation = 0;
  SetSampleStart(1);
  // SetSampleStart() ends the view at the display's width, so the end is moved out to the last
  // sample for a picture one pixel wide per sample.
  FView.SampleEnd = FVyr->NoOfSamples();
  FCursorInsideSeq = false;
  // DrawChroma(picture) returns without painting while the display counts as off screen.
  SetScrnVisible(true);
  DrawChroma(picture);
  // Places the saved cursor again, which also works out the view anew and undoes the settings made
  // for the picture.
  SetCursPos(cursor);
  return picture;
}

void TChromaDisplay::ChromaAsBitmapVis(const std::string& FullFileName) { SaveImageAsBmp(Surface(), FullFileName); }

void TChromaDisplay::ChromaAsBitmapVisClpbrd() { QApplication::clipboard()->setImage(Surface()); }
