// Where a trace display puts things: which trace positions are in view and at which x,
// the cursor and view rules, the info line, the peak scale, the cursor band, QV bars,
// trimmed-end shading and letter colours. Plain integer arithmetic without Qt.
// Trace position s is drawn at x = s + ChromaShift; letters at x = s + ChromaShift - 3.
#pragma once
#include <cstdint>
#include <functional>

using TArgb = std::uint32_t;  // 0xAARRGGBB, as a 32-bit image keeps it

// A rectangle [Left, Right) x [Top, Bottom).
struct RPixRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const RPixRect&) const = default;
};

struct RChromaView {
  int SampleStart = 0;    // first trace position drawn; -1 when the view starts beyond the trace
  int SampleEnd = 0;      // last trace position drawn
  int SmplDeviation = 0;  // blank pixels left of position 1 when the view starts before the trace
  int ChromaShift = 0;    // x of position s is s + ChromaShift
};

// The view starting at trace position V on a panel `width` pixels wide.
RChromaView ViewFrom(int V, int width, int traceLen, int smplDeviation);

struct RCursorPlace {
  bool InsideSeq = false;
  int CursPos = 0;     // the cursor base, clamped to the sequence
  int CursAtSmpl = 0;  // its peak position
  int SampleStart = 1; // where the view starts (never below 1)
  int SmplDeviation = 0;
};
// The cursor base V centred on the panel; beyond either end of the sequence the view
// moves on by 12 pixels per base. peakOf(b) is the peak position of base b.
RCursorPlace PlaceCursor(int V, int width, int baseCount, int traceLen, const std::function<int(int)>& peakOf);

// The trace position under pixel X of the surface, or -1 off the trace.
int TracePosAtX(int X, const RChromaView& view, int traceLen);

// height x percent / 100 to the nearest integer, ties to even.
int InfoLinePixel(int height, int percent);
// Pixels per trace height unit: an average peak reaches a fifth of the height.
float PeakScaleFor(int clientHeight, int averagePeakHeight);
// y of a trace height on the base line gnd: gnd - R(height x scale), ties to even.
int TraceY(int gnd, int height, float scale);
int RoundTiesEven(double v);

// Letter x of trace position s.
inline int LetterX(int s, int chromaShift) { return s + chromaShift - 3; }
// The cursor band under the traces for the cursor base's peak position.
RPixRect CursorRect(int cursAtSmpl, int chromaShift, int infoLinePix, int gnd);
// The QV bar above the info line at letter x X; empty for QVs below 9.
RPixRect QvBarRect(int X, int infoLinePix, int qv);

// Trimmed-end shading and the hatched areas beyond the trace, all as x ranges over the
// whole height; Empty() when the rule does not apply.
struct RTrimInfo {
  int TraceLen = 0, BaseCount = 0;
  int GoodQVStart = 0, LastGoodBase = 0;  // bases
  int GoodQVStartS = 0, GoodQVEndS = 0;   // their peak positions
};
bool TraceStartInView(const RChromaView& v, const RTrimInfo& t);
RPixRect LeftTrimShade(const RChromaView& v, const RTrimInfo& t, int height);
RPixRect RightTrimShade(const RChromaView& v, const RTrimInfo& t, int height);
// x0 of the hatch after the trace end, -1 when the trace end is not in view.
int EndHatchLeft(const RChromaView& v, int traceLen);

// The four trace toggles, A, C, G, T.
struct RTraceToggles {
  bool A = true, C = true, G = true, T = true;
};
// A, C, G, T only while their trace is shown (either case); every other letter always.
bool IsBaseShown(char ch, const RTraceToggles& shown);
bool IsAmbiguityLetter(char ch);  // B D H K M R S V W Y, either case

struct RLetterColors {
  TArgb A = 0, C = 0, G = 0, T = 0, N = 0;
};
struct RLetterStyle {
  TArgb Color = 0;
  bool Box = false;  // written black on a purple box (highlight mode)
};
inline constexpr TArgb kMutationPurple = 0xFFFF55F2;  // RGB 255, 85, 242
RLetterStyle LetterStyle(char ch, bool hilightSNP, const RLetterColors& colors);
