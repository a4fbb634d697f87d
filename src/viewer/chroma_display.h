// The trace display: one sample's four traces, its letters, QV bars, trimmed ends, a
// cursor and a highlighted peak, drawn on a 32-bit image, with a tool panel of trace
// toggles and a peak-height control on its right. The display binds the sample's change
// event; whoever frees a display with a sample it does not own unbinds it first
// (UnhookVyre), and the display unbinds itself when it is destroyed.
#pragma once
#include <QImage>
#include <QMetaObject>
#include <QWidget>
#include <string>

#include "sanger/vyre_obj.h"
#include "viewer/chroma_layout.h"
#include "viewer/chroma_types.h"

class QFrame;
class QPainter;
class QMenu;
class QScrollBar;
class QToolButton;
class TChromaSurface;
class TChromaUpDown;

class TChromaDisplay : public QWidget {
  Q_OBJECT
public:
  explicit TChromaDisplay(QWidget* Owner = nullptr);
  ~TChromaDisplay() override;

  // The sample. A sample without a trace is only cleared for; one with fewer than 50
  // trace positions or 5 bases is refused ("This chromatogram is too short.") and stays
  // the caller's. A taken sample is freed with the display when OwnVyre.
  void AssignVyre(TVyreObj* sample, bool OwnVyre);
  TVyreObj* Vyr() const { return FVyr; }  // FVyr: none until a sample is taken
  bool OwnsVyre() const { return FOwnVyre; }
  // Unbinds the sample's change event (the stack does this before freeing a display).
  void UnhookVyre();
  void Clear();
  void ClearBitmap();
  std::string getVyrFullName() const;
  int getBaseAtMousePos(int X) const;  // -1 off the trace
  bool IsOnTrace(int X) const;

  // Painting. DrawChroma() marks the own picture out of date; it is painted once, when
  // the surface is next shown or the picture is read, and only while the display is on
  // screen, so any number of settings cost one paint. DrawChroma(Bitmap) paints a given
  // 32-bit image of the caller's size at once.
  void DrawChroma();
  void DrawChroma(QImage& Bitmap);
  void DrawSampleNameBeforeChroma();
  void DrawSampleNameInChroma();
  QImage ChromaAsBitmapAll();  // the whole trace in one picture
  void ChromaAsBitmapVis(const std::string& FullFileName);  // BMP of the current picture
  void ChromaAsBitmapVisClpbrd();
  // The current picture, painted first when it is out of date and the display is on
  // screen. A display off screen keeps its last picture, or none (a null image) when it
  // was never on screen, was resized meanwhile or the stack let its picture go.
  const QImage& Surface();
  bool HasPicture() const { return !FBitmap.isNull(); }
  int PaintCount() const { return FPaints; }  // paints of the own picture so far
  void ReleasePicture();

  // The two bitmaps all displays share, owned by the main window.
  static void SetCursor(QImage* Bitmap);
  static void SetQvBitmap(QImage* Bitmap);
  static void CreateCursorBitmap();
  static void CreateQvBitmap();
  static void CreateQvBitmapFilled();
  static const QImage* CursorBitmap();  // none when not set or empty
  static const QImage* QvBitmap();

  // Properties
  bool ShowTraceA() const;
  void SetShowTraceA(bool V);
  bool ShowTraceC() const;
  void SetShowTraceC(bool V);
  bool ShowTraceG() const;
  void SetShowTraceG(bool V);
  bool ShowTraceT() const;
  void SetShowTraceT(bool V);
  bool ShowAsDots() const;
  void SetShowAsDots(bool V);
  bool ShowLinks() const;
  void SetShowLinks(bool V);
  bool ShowQvBars() const { return FShowQvBars; }
  void SetShowQvBars(bool V) { FShowQvBars = V; }  // no redraw
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool V);
  bool ShowMutations() const { return FShowSNP; }
  void SetShowMutations(bool V);
  bool HilightSNPs() const { return FHilightSNP; }
  void SetHilightSNPs(bool V);
  void SetShowSnpBtn(bool V);
  bool ShowCursor() const { return FCursorVisib; }
  void SetShowCursor(bool V);
  int CursPos() const { return FCursPos; }
  void SetCursPos(int V);
  int SampleStart() const { return FView.SampleStart; }
  void SetSampleStart(int V);
  bool AllowSelBase() const { return FAllowClick; }
  void SetAllowSelBase(bool V) { FAllowClick = V; }
  bool IsActive() const { return FActive; }
  void SetIsActive(bool V);
  bool ScrnVisible() const { return FVisible; }
  void SetScrnVisible(bool V);
  int InfoLinePos() const { return FInfoLineProc; }
  void SetInfoLinePos(int P);
  TInfoLnType InfoLineType() const { return FInfoLineType; }
  void SetInfoLineType(TInfoLnType V);
  bool ShowBasesBelow() const { return FBasesTwice; }
  void SetShowBasesBelow(bool V) { FBasesTwice = V; }
  int HighlightBase() const { return FHighlightBase; }
  void SetHighlightBase(int V);
  int HighlightSmpl() const { return FCrossAtSmpl; }
  void SetHighlightSmpl(int V);
  float PeakScaleFactor() const { return FPeakScale; }
  void SetPeakScaleFactor(float V) { FPeakScale = V; }
  QScrollBar* ScrollBar() const { return FScrollBar; }
  void SetScrollBar(QScrollBar* V);
  int Bottom() const { return y() + height(); }
  void SetBottom(int V);
  void SetPopupMenu(QMenu* Menu);  // shown on a right click on the surface

  // Colours as 0x00BBGGRR values (red in the low byte); stored opaque.
  TColor TraceColorA() const;
  void SetTraceColorA(TColor V);
  TColor TraceColorC() const;
  void SetTraceColorC(TColor V);
  TColor TraceColorG() const;
  void SetTraceColorG(TColor V);
  TColor TraceColorT() const;
  void SetTraceColorT(TColor V);
  TColor TraceColorN() const;
  void SetTraceColorN(TColor V);
  TColor SelectionColor() const;
  void SetSelectionColor(TColor V);
  TColor ColorPasiveBkg() const;
  void SetColorPasiveBkg(TColor V);
  TColor ColorActiveBkg() const;
  void SetColorActiveBkg(TColor V);
  TColor ColorBadEnds() const;
  void SetColorBadEnds(TColor V);
  TArgb ColorBckgrnd() const { return FColorBckgrnd; }

  // Events: OnActivate when the display becomes active (FOnActivate), OnSelectBase when a
  // click below the base line picks a base, OnChromaMseDwn on any press on the trace
  // (FChromaMouseDwn). A handler that frees the display should do so from a queued call.
  TDisplayEvent OnActivate;
  TOnSelectBase OnSelectBase;
  TDisplayEvent OnChromaMseDwn;

  // State read by tests and the main window.
  bool CursorInsideSeq() const { return FCursorInsideSeq; }
  int CursAtSmpl() const { return FCursAtSmpl; }
  int SampleEnd() const { return FView.SampleEnd; }
  int SmplDeviation() const { return FView.SmplDeviation; }
  int ChromaShift() const { return FView.ChromaShift; }
  int Gnd() const { return FGnd; }
  int InfoLinePix() const { return FInfoLinePix; }
  float PeakScaleIncrmnt() const { return FPeakScaleIncrmnt; }
  int HilightFromSample() const { return FHilightFrom; }
  int HilightToSample() const { return FHilightTo; }
  // The tool panel is built when the display first shows it on screen (or when asked
  // for here); until then its toggles live in the display's own fields.
  QWidget* RightPnl() const;
  TChromaUpDown* UpDown() const;
  QToolButton* ToolButton(char Caption) const;  // 'A', 'C', 'G', 'T', 'L', 'S', 'M'
  bool HasToolPanel() const { return FRightPnl != nullptr; }
  QWidget* Display() const;
  // Swallows the hints of the tool panel's buttons once they are built (the stack's
  // filter while its hints are off).
  QObject* HintFilter = nullptr;

  // The surface's mouse rules (also reached by the surface's own events).
  void DisplayMouseDown(int X, int Y);
  void DisplayDblClick();
  void UpDownChangingEx(bool Up);
  void RightPnlDblClick() { SetShowToolBox(false); }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildToolPanel();
  void ToolPanelIfShown();
  void TakeToggles();
  void LayoutChildren();
  void SetUpSurface(TArgb fill);
  void SurfaceChanged();
  void PaintIfStale();
  void UpdateMetrics();
  void ShowFromStart();
  void VyrChanged();
  void ToolButtonClick();
  void ReleaseVyre();
  void ApplyView(int V);
  int PeakOf(int base) const;
  void PeakMargins(int base);
  int SurfaceWidth() const;
  void WriteOnSurface(const std::string& text, int x, int y, int pointSize, TArgb color);
  RTraceToggles Toggles() const;
  void PaintOn(QImage& B);
  void PaintLetters(QPainter& p);
  void PaintTraces(QPainter& p);
  void PaintNameBefore(QPainter& p);
  static bool CursorBitmapReady();

  TVyreObj* FVyr = nullptr;
  bool FOwnVyre = false;
  QScrollBar* FScrollBar = nullptr;
  QMetaObject::Connection FScrollConn;
  TChromaUpDown* FUpDown = nullptr;
  TChromaSurface* FDisplay = nullptr;
  QFrame* FRightPnl = nullptr;
  QToolButton *ShowA = nullptr, *ShowC = nullptr, *ShowG = nullptr, *ShowT = nullptr;
  QToolButton *btnHighlightSNP = nullptr, *btnShowSamples = nullptr, *btnShowLinks = nullptr;
  QImage FBitmap;
  bool FShowTrace[4] = {true, true, true, true};  // A, C, G, T
  bool FShowLinks = false, FShowDots = false, FSnpBtnVisible = true;
  TArgb FPanelColor = 0xFFF1F0F9u;  // the tool panel's: RGB 241, 240, 249 while passive
  bool FStale = false;  // the picture does not show the display's state yet
  int FPaints = 0;
  bool FWrittenOver = false;  // a name, a base's description or the scale is written on it

  bool FHilightSNP = false;
  bool FShowSNP = true;
  TArgb FBadEndsClr, FColorPasiveBkg, FColorActiveBkg, FColorBckgrnd;
  TArgb FTraceCol32C, FTraceCol32G, FTraceCol32A, FTraceCol32T, FTraceCol32N;
  TArgb FSelColor;
  int FHighlightBase = 0;
  bool FCursorInsideSeq = true;
  bool FCursorVisib = true;
  int FCrossAtSmpl = 0;
  double FGnd40 = 0;
  bool FAllowClick = true;
  bool FBasesTwice = true;
  bool FActive = false;
  bool FShowToolBox = true;
  bool FShowQvBars = true;
  bool FVisible = true;
  RChromaView FView;
  int FGnd = 0;
  int FCursPos = 0;
  int FCursAtSmpl = 0;
  int FInfoLineProc = 0;
  int FInfoLinePix = 0;
  TInfoLnType FInfoLineType = TInfoLnType::ltQVs;
  float FPeakScaleIncrmnt = 0;
  float FPeakScale = 0;
  int FHilightFrom = 0, FHilightTo = 0;
  bool FUpDownUsed = false;
};
