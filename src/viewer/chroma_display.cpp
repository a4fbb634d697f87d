/*
 * Builds the trace widget out of a drawing surface and a tool panel, and holds the settings that
 * the painting reads. With a sample taken, a setter stores its value and calls DrawChroma(), which
 * just marks the picture stale, so the paint comes later, when the surface is shown or read. The
 * toggles live in the display's fields and the buttons mirror them once BuildToolPanel() has run:
 * setters write to both, and a click is read back through TakeToggles(). A change of size lays out
 * the children first, because the picture takes its width from the room left beside the panel, and
 * then goes through SurfaceChanged().
 */
#include "viewer/chroma_display.h"

#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QToolButton>

#include "sanger/image32.h"
#include "viewer/chroma_surface.h"

namespace {
constexpr int kToolPanelWidth = 33;

// Each channel must be 0 to 255, as nothing masks it and a larger value would spill into its
// neighbour. Argb(255, 255, 0) gives 0xFFFFFF00.
TArgb Argb(int r, int g, int b) { return 0xFF000000u | static_cast<TArgb>(r) << 16 | static_cast<TArgb>(g) << 8 | b; }
// Drops the alpha and turns the byte order round: opaque blue, 0xFF0000FF, comes back as
// 0x00FF0000.
TColor ColorOf(TArgb argb) { return RGBColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// Changes the Window role alone, which Qt fills in for a child widget when autoFillBackground is
// on, so callers switch that on too.
void SetPanelColor(QWidget* w, TArgb argb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(argb));
  w->setPalette(pal);
}

// A double click on the tool panel hides it.
class TToolPanel : public QFrame {
public:
  TToolPanel(TChromaDisplay* display) : QFrame(display), FDisplay(display) {}

protected:
  // This ends in SetShowToolBox(false), which hides the panel but does not delete it, so the event
  // handler still has a live object to return to.
  void mouseDoubleClickEvent(QMouseEvent*) override { FDisplay->RightPnlDblClick(); }

private:
  TChromaDisplay* FDisplay;
};

QToolButton* MakeToggle(QWidget* parent, const char* caption, int left, int top, int w, int h, bool down,
                        const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setCheckable(true);
  b->setChecked(down);
  b->setGeometry(left, top, w, h);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}
}  // namespace

// Members are initialised in the order the header declares them. FColorBckgrnd can copy
// FColorPasiveBkg because it is declared after it.
TChromaDisplay::TChromaDisplay(QWidget* Owner)
    : QWidget(Owner),
      FBadEndsClr(Argb(192, 192, 192)),
      FColorPasiveBkg(Argb(241, 240, 249)),
      FColorActiveBkg(Argb(238, 254, 239)),
      FColorBckgrnd(FColorPasiveBkg),
      FTraceCol32C(Argb(0, 0, 255)),
      FTraceCol32G(Argb(0, 0, 0)),
      FTraceCol32A(Argb(0, 192, 0)),
      FTraceCol32T(Argb(255, 0, 0)),
      FTraceCol32N(Argb(128, 128, 128)),
      FSelColor(Argb(255, 255, 0)) {
  // The widget is still hidden, so Qt holds the resize event back until it is shown. An event at
  // this point would reach LayoutChildren() before FDisplay exists.
  resize(200, 86);
  setAutoFillBackground(true);
  SetPanelColor(this, Argb(255, 255, 255));
  FDisplay = new TChromaSurface(this);
  FBitmap = QImage(1, 1, QImage::Format_RGB32);
  // The picture becomes 167 by 86 pixels: the width of 200 less the panel's 33, which is set aside
  // although the panel is not built yet.
  SetUpSurface(0xFF000000u);
  LayoutChildren();
  // No sample is taken yet, so the DrawChroma() inside replaces the black fill with the passive
  // background at once.
  SetInfoLinePos(25);
}

TChromaDisplay::~TChromaDisplay() {
  if (FScrollConn) disconnect(FScrollConn);
  // A sample that is not owned can outlive the display, and its change handler captures this, so
  // the handler has to be removed here.
  ReleaseVyre();
}

// A stack of hundreds of displays shows only a few: their panels (nine widgets each) are
// built when they first come on screen.
void TChromaDisplay::BuildToolPanel() {
  if (FRightPnl) return;
  FRightPnl = new TToolPanel(this);
  FRightPnl->setAutoFillBackground(true);
  SetPanelColor(FRightPnl, FPanelColor);
  // FShowTrace runs A, C, G, T while the buttons stand as A G over C T, hence index 2 for G and 1
  // for C.
  ShowA = MakeToggle(FRightPnl, "A", 2, 1, 15, 16, FShowTrace[0], "Show/hide A trace");
  ShowG = MakeToggle(FRightPnl, "G", 17, 1, 15, 16, FShowTrace[2], "Show/hide G trace");
  ShowC = MakeToggle(FRightPnl, "C", 2, 17, 15, 16, FShowTrace[1], "Show/hide C trace");
  ShowT = MakeToggle(FRightPnl, "T", 17, 17, 15, 16, FShowTrace[3], "Show/hide T trace");
  FUpDown = new TChromaUpDown(FRightPnl, -1000, 1000);
  FUpDown->setGeometry(9, 38, 15, 25);
  FUpDown->setToolTip("Peak height (resize the peaks vertically)");
  FUpDown->OnChanging = [this](bool up) { UpDownChangingEx(up); };
  btnShowLinks = MakeToggle(FRightPnl, "L", 9, 65, 18, 18, FShowLinks, "Show the links between peaks and bases");
  btnShowSamples = MakeToggle(FRightPnl, "S", 9, 82, 18, 18, FShowDots, "Show the actual sample points");
  btnHighlightSNP = MakeToggle(FRightPnl, "M", 9, 99, 18, 18, FHilightSNP,
                               "Highlight mutations\nShow mutations in purple, all other bases in gray");
  btnHighlightSNP->setVisible(FSnpBtnVisible);
  // Qt emits clicked for a click but not for setChecked(), so a setter that updates a button does
  // not come back through ToolButtonClick().
  for (QToolButton* b : {ShowA, ShowC, ShowG, ShowT, btnShowLinks, btnShowSamples, btnHighlightSNP})
    connect(b, &QToolButton::clicked, this, [this] { ToolButtonClick(); });
  if (HintFilter)
    for (QWidget* w : FRightPnl->findChildren<QWidget*>()) w->installEventFilter(HintFilter);
  // A child made after its parent was shown stays hidden until it is told to show; this call both
  // places the panel and shows it.
  LayoutChildren();
}

void TChromaDisplay::ToolPanelIfShown() {
  // Three conditions must hold, and they can come true in any order, so showEvent(),
  // SetScrnVisible() and SetShowToolBox() all ask here.
  if (FShowToolBox && FVisible && isVisible()) BuildToolPanel();
}

void TChromaDisplay::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ToolPanelIfShown();
}

// The toggles' states as the buttons show them after a click.
void TChromaDisplay::TakeToggles() {
  // Reads the buttons without null tests, so the panel must exist. The one path here starts with a
  // click on one of them.
  FShowTrace[0] = ShowA->isChecked();
  FShowTrace[1] = ShowC->isChecked();
  FShowTrace[2] = ShowG->isChecked();
  FShowTrace[3] = ShowT->isChecked();
  FShowLinks = btnShowLinks->isChecked();
  FShowDots = btnShowSamples->isChecked();
  FHilightSNP = btnHighlightSNP->isChecked();
}

void TChromaDisplay::ToolButtonClick() {
  TakeToggles();
  DrawChroma();
}

// The setting decides the width, not whether the panel is built, so the surface does not jump when
// the panel arrives late. A display narrower than the panel gives 0, which the code that sizes the
// image raises to 1.
int TChromaDisplay::SurfaceWidth() const { return std::max(0, width() - (FShowToolBox ? kToolPanelWidth : 0)); }

void TChromaDisplay::LayoutChildren() {
  if (FRightPnl) {
    FRightPnl->setGeometry(width() - kToolPanelWidth, 0, kToolPanelWidth, height());
    FRightPnl->setVisible(FShowToolBox);
  }
  FDisplay->setGeometry(0, 0, SurfaceWidth(), height());
}

void TChromaDisplay::SetUpSurface(TArgb fill) {
  const QSize size(std::max(1, SurfaceWidth()), std::max(1, height()));
  if (FBitmap.size() != size) FBitmap = QImage(size, QImage::Format_RGB32);
  FBitmap.fill(fill);
  // With FStale cleared, PaintIfStale() leaves the plain fill alone until something calls
  // DrawChroma() again.
  FStale = FWrittenOver = false;
  FDisplay->update();
}

void TChromaDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
  if (FVyr) SurfaceChanged();
}

// A new surface size: the picture is painted anew at that size when it is next shown; a
// display off screen lets its old picture go, as it no longer fits.
void TChromaDisplay::SurfaceChanged() {
  if (!FVisible) ReleasePicture();
  // The ground line and peak scale follow the height, so they are renewed before the repaint. This
  // also replaces a peak scale the user had set with the up/down control.
  UpdateMetrics();
  DrawChroma();
}

void TChromaDisplay::ReleasePicture() {
  if (!FVyr) return;  // an empty display keeps its plain picture
  FBitmap = QImage();
  // An image without pixels has to count as stale, or PaintIfStale() would return early and leave
  // it null.
  FStale = true;
}

QWidget* TChromaDisplay::RightPnl() const {
  // RightPnl(), UpDown() and ToolButton() are const but create the panel on first use. Code that
  // must not create widgets should ask HasToolPanel() first.
  const_cast<TChromaDisplay*>(this)->BuildToolPanel();
  return FRightPnl;
}

TChromaUpDown* TChromaDisplay::UpDown() const {
  const_cast<TChromaDisplay*>(this)->BuildToolPanel();
  return FUpDown;
}

QWidget* TChromaDisplay::Display() const { return FDisplay; }

QToolButton* TChromaDisplay::ToolButton(char Caption) const {
  const_cast<TChromaDisplay*>(this)->BuildToolPanel();
  switch (Caption) {
    case 'A': return ShowA;
    case 'C': return ShowC;
    case 'G': return ShowG;
    case 'T': return ShowT;
    case 'L': return btnShowLinks;
    case 'S': return btnShowSamples;
    case 'M': return btnHighlightSNP;
    default: return nullptr;
  }
}

RTraceToggles TChromaDisplay::Toggles() const { return {FShowTrace[0], FShowTrace[1], FShowTrace[2], FShowTrace[3]}; }

namespace {
// Before the panel is built the button is null and the field alone keeps the value;
// BuildToolPanel() then starts the button from that field.
void Check(QToolButton* b, bool V) {
  if (b) b->setChecked(V);
}
}  // namespace

// ---- toggles

bool TChromaDisplay::ShowTraceA() const { return FShowTrace[0]; }
bool TChromaDisplay::ShowTraceC() const { return FShowTrace[1]; }
bool TChromaDisplay::ShowTraceG() const { return FShowTrace[2]; }
bool TChromaDisplay::ShowTraceT() const { return FShowTrace[3]; }
bool TChromaDisplay::ShowAsDots() const { return FShowDots; }
bool TChromaDisplay::ShowLinks() const { return FShowLinks; }

void TChromaDisplay::SetShowTraceA(bool V) { FShowTrace[0] = V, Check(ShowA, V), DrawChroma(); }
void TChromaDisplay::SetShowTraceC(bool V) { FShowTrace[1] = V, Check(ShowC, V), DrawChroma(); }
void TChromaDisplay::SetShowTraceG(bool V) { FShowTrace[2] = V, Check(ShowG, V), DrawChroma(); }
void TChromaDisplay::SetShowTraceT(bool V) { FShowTrace[3] = V, Check(ShowT, V), DrawChroma(); }
void TChromaDisplay::SetShowAsDots(bool V) { FShowDots = V, Check(btnShowSamples, V), DrawChroma(); }
void TChromaDisplay::SetShowLinks(bool V) { FShowLinks = V, Check(btnShowLinks, V), DrawChroma(); }

void TChromaDisplay::SetShowMutations(bool V) {
  // Unlike the highlight setting, this one has no button. While it is off, PaintLetters() writes
  // the original base in place of a mutated one.
  FShowSNP = V;
  DrawChroma();
}

void TChromaDisplay::SetHilightSNPs(bool V) {
  FHilightSNP = V;
  Check(btnHighlightSNP, V);
  DrawChroma();
}

void TChromaDisplay::SetShowSnpBtn(bool V) {
  FSnpBtnVisible = V;
  if (btnHighlightSNP) btnHighlightSNP->setVisible(V);
}

void TChromaDisplay::SetShowToolBox(bool V) {
  FShowToolBox = V;
  // The surface gains or loses the panel's 33 pixels here, so the picture no longer fits and
  // SurfaceChanged() must follow.
  LayoutChildren();
  ToolPanelIfShown();
  if (FVyr) SurfaceChanged();
}

// A display that stays on screen with a current picture and nothing written over it
// would paint the same pixels again: only the flag is set then.
void TChromaDisplay::SetScrnVisible(bool V) {
  const bool was = FVisible;
  FVisible = V;
  if (!V) return;
  ToolPanelIfShown();
  if (was && !FStale && !FWrittenOver && !FBitmap.isNull()) return;
  DrawChroma();
}

void TChromaDisplay::SetInfoLineType(TInfoLnType V) {
  FInfoLineType = V;
  DrawChroma();
}

void TChromaDisplay::SetInfoLinePos(int P) {
  FInfoLineProc = P;
  FInfoLinePix = InfoLinePixel(height(), P);
  DrawChroma();
}

void TChromaDisplay::SetHighlightSmpl(int V) {
  FCrossAtSmpl = V;
  DrawChroma();
}

// Moves the bottom edge by changing the height while the top stays: at y 100, V = 186 gives a
// height of 86. A V above the top gives 0.
void TChromaDisplay::SetBottom(int V) { resize(width(), std::max(0, V - y())); }

void TChromaDisplay::SetPopupMenu(QMenu* Menu) { FDisplay->PopupMenu = Menu; }

void TChromaDisplay::SetIsActive(bool V) {
  if (V == FActive) return;
  FActive = V;
  // Kept in a field because the panel may not exist yet; BuildToolPanel() applies it later.
  FPanelColor = V ? ColorToArgb(ScaleColor(RGBColor(238, 254, 239), 80)) : Argb(241, 240, 249);
  if (FRightPnl) SetPanelColor(FRightPnl, FPanelColor);
  FColorBckgrnd = V ? FColorActiveBkg : FColorPasiveBkg;
  DrawChroma();
  // Called last, so the handler finds the flag and colours already changed. Setting the same state
  // again returned above and raises no event.
  if (V && OnActivate) OnActivate(this);
}

// ---- colours

TColor TChromaDisplay::TraceColorA() const { return ColorOf(FTraceCol32A); }
TColor TChromaDisplay::TraceColorC() const { return ColorOf(FTraceCol32C); }
TColor TChromaDisplay::TraceColorG() const { return ColorOf(FTraceCol32G); }
TColor TChromaDisplay::TraceColorT() const { return ColorOf(FTraceCol32T); }
TColor TChromaDisplay::TraceColorN() const { return ColorOf(FTraceCol32N); }
TColor TChromaDisplay::SelectionColor() const { return ColorOf(FSelColor); }
TColor TChromaDisplay::ColorPasiveBkg() const { return ColorOf(FColorPasiveBkg); }
TColor TChromaDisplay::ColorActiveBkg() const { return ColorOf(FColorActiveBkg); }
TColor TChromaDisplay::ColorBadEnds() const { return ColorOf(FBadEndsClr); }

void TChromaDisplay::SetTraceColorA(TColor V) { FTraceCol32A = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetTraceColorC(TColor V) { FTraceCol32C = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetTraceColorG(TColor V) { FTraceCol32G = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetTraceColorT(TColor V) { FTraceCol32T = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetTraceColorN(TColor V) { FTraceCol32N = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetSelectionColor(TColor V) { FSelColor = ColorToArgb(V), DrawChroma(); }
void TChromaDisplay::SetColorBadEnds(TColor V) { FBadEndsClr = ColorToArgb(V), DrawChroma(); }

void TChromaDisplay::SetColorPasiveBkg(TColor V) {
  FColorPasiveBkg = ColorToArgb(V);
  // Painting reads FColorBckgrnd, so it is chosen anew here. While the display is active, a new
  // passive colour is stored but does not show.
  FColorBckgrnd = FActive ? FColorActiveBkg : FColorPasiveBkg;
  DrawChroma();
}

void TChromaDisplay::SetColorActiveBkg(TColor V) {
  FColorActiveBkg = ColorToArgb(V);
  FColorBckgrnd = FActive ? FColorActiveBkg : FColorPasiveBkg;
  DrawChroma();
}
