/*
 * Turns a cursor base or start position, the panel width and the trace length into pixel positions
 * for a trace display. PlaceCursor picks the view start and the blank pixels left of the trace;
 * ViewFrom takes such a pair and yields the RChromaView from which the shading, hatch and hit-test
 * functions derive their x values. Nothing here keeps state between calls.
 */
#include "viewer/chroma_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

RChromaView ViewFrom(int V, int width, int traceLen, int smplDeviation) {
  RChromaView v;
  v.SmplDeviation = smplDeviation;
  v.SampleStart = V;
  v.SampleEnd = std::min(V + width, traceLen);
  if (traceLen < V) v.SampleStart = -1;
  // The first position in view lands at x = smplDeviation: V = 101 without deviation gives a shift
  // of -101, so position 151 is drawn at x = 50.
  v.ChromaShift = smplDeviation - v.SampleStart;
  return v;
}

RCursorPlace PlaceCursor(int V, int width, int baseCount, int traceLen, const std::function<int(int)>& peakOf) {
  RCursorPlace c;
  const int H = width / 2;
  int start = 0;
  if (V <= 0) {
    c.CursPos = 1;
    c.CursAtSmpl = peakOf(1);
    start = c.CursAtSmpl - H - 12 * std::abs(V);
    if (start < 1)
      c.SmplDeviation = std::abs(start);
    else if (start > traceLen)
      start = traceLen - H;
  } else if (V > baseCount) {
    c.CursPos = baseCount;
    c.CursAtSmpl = peakOf(baseCount);
    // Not capped at traceLen: with peak 990, width 200 and 10 bases past the end, start is 990 -
    // 100 + 120 = 1010, and ViewFrom marks a start beyond the trace with -1.
    start = c.CursAtSmpl - H + 12 * (V - baseCount);
  } else {
    c.InsideSeq = true;
    c.CursPos = V;
    c.CursAtSmpl = peakOf(V);
    start = c.CursAtSmpl - H;
    if (start < 1) {
      c.SmplDeviation = std::abs(start);
      start = 1;
    } else if (start > traceLen) {
      start = traceLen - H;
    }
  }
  // Also catches traceLen - H, which drops below 1 when the trace is no longer than half the
  // panel.
  c.SampleStart = start >= 1 ? start : 1;
  return c;
}

int TracePosAtX(int X, const RChromaView& view, int traceLen) {
  if (view.ChromaShift > 0 && X < view.ChromaShift) return -1;
  const int pos = view.ChromaShift <= 0 ? X + view.SampleStart : X + view.SampleStart - view.ChromaShift;
  return pos >= 1 && pos <= traceLen ? pos : -1;
}

int RoundTiesEven(double v) { return static_cast<int>(std::nearbyint(v)); }

int InfoLinePixel(int height, int percent) {
  const long long n = static_cast<long long>(height) * percent;
  long long q = n / 100, r = n % 100;
  // Moves the remainder into 0 to 99 so that the tie test also holds for negative products: -1250
  // gives q = -13, r = 50, and the odd q rounds up to -12.
  if (r < 0) r += 100, --q;
  if (r > 50 || (r == 50 && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

float PeakScaleFor(int clientHeight, int averagePeakHeight) {
  const int avg = averagePeakHeight == 0 ? 1 : averagePeakHeight;
  return static_cast<float>(clientHeight / (5.0 * avg));
}

int TraceY(int gnd, int height, float scale) { return gnd - RoundTiesEven(static_cast<double>(height) * scale); }

RPixRect CursorRect(int cursAtSmpl, int chromaShift, int infoLinePix, int gnd) {
  const int left = LetterX(cursAtSmpl, chromaShift) - 2;
  return {left, infoLinePix + 12, left + 10, gnd + 12};
}

// The bar is qv / 3 - 2 pixels high: QV 30 gives 8, while QV 8 gives 0 and so an empty rectangle.
RPixRect QvBarRect(int X, int infoLinePix, int qv) { return {X, infoLinePix - 2 - qv / 3, X + 7, infoLinePix - 4}; }

bool TraceStartInView(const RChromaView& v, const RTrimInfo& t) {
  return t.GoodQVStartS > v.SampleStart && v.SampleStart >= 0;
}

RPixRect LeftTrimShade(const RChromaView& v, const RTrimInfo& t, int height) {
  if (!TraceStartInView(v, t) || t.GoodQVStart <= 1) return {};
  return {v.SmplDeviation, 0, t.GoodQVStartS + v.ChromaShift - 6, height};
}

RPixRect RightTrimShade(const RChromaView& v, const RTrimInfo& t, int height) {
  if (t.BaseCount <= t.LastGoodBase || t.GoodQVEndS > v.SampleEnd) return {};
  return {t.GoodQVEndS + v.ChromaShift + 6, 0, v.SampleEnd + v.ChromaShift + 6, height};
}

int EndHatchLeft(const RChromaView& v, int traceLen) {
  if (v.SampleEnd < traceLen) return -1;
  return v.SampleStart < 0 ? 0 : v.SampleEnd + v.ChromaShift;
}

bool IsBaseShown(char ch, const RTraceToggles& shown) {
  switch (ch) {
    case 'A': case 'a': return shown.A;
    case 'C': case 'c': return shown.C;
    case 'G': case 'g': return shown.G;
    case 'T': case 't': return shown.T;
    default: return true;
  }
}

bool IsAmbiguityLetter(char ch) {
  switch (ch) {
    case 'B': case 'D': case 'H': case 'K': case 'M': case 'R': case 'S': case 'V': case 'W': case 'Y':
    case 'b': case 'd': case 'h': case 'k': case 'm': case 'r': case 's': case 'v': case 'w': case 'y':
      return true;
    default:
      return false;
  }
}

RLetterStyle LetterStyle(char ch, bool hilightSNP, const RLetterColors& colors) {
  if (hilightSNP) {
    if (IsAmbiguityLetter(ch)) return {0xFF000000u, true};
    return {colors.N, false};
  }
  // Only capitals have a colour of their own here; a lower-case a falls to the purple default.
  switch (ch) {
    case 'A': return {colors.A, false};
    case 'C': return {colors.C, false};
    case 'G': return {colors.G, false};
    case 'T': return {colors.T, false};
    case 'N': return {colors.N, false};
    default: return {kMutationPurple, false};
  }
}
