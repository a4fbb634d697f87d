/*
 * Scales base numbers to the width and QVs of 0 to 100 to the height, then paints background, grey
 * ends and curve in that order, since each covers what lies beneath.
 */
#include "sanger/qv_graph.h"

#include <cmath>

#include "sanger/invariant.h"

namespace {
// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

TImage32 BuildQVGraph(const TVyreObj& sample, int ChromaWidth, int ChromaHeight) {
  if (!sample.HasChroma()) FailInvariant("TVyreObjEx.BuildQVGraph - Object has no chroma");
  Require(ChromaWidth >= 1 && ChromaHeight >= 1);
  TImage32 img(ChromaWidth, ChromaHeight);
  const int n = sample.NoOfBases();
  const double BasesPerPixel = static_cast<double>(n) / ChromaWidth;
  const double QVPerPixel = 100.0 / ChromaHeight;

  img.Fill(RGBColor(208, 255, 208));
  const TColor grey = RGBColor(192, 192, 192);
  img.FillRect(0, 0, RoundEven(sample.GoodQVStart() / BasesPerPixel), ChromaHeight, grey);
  img.FillRect(RoundEven(sample.LastGoodBase() / BasesPerPixel), 0, ChromaWidth, ChromaHeight, grey);

  img.PenColor = RGBColor(0, 0, 128);
  img.MoveTo(0, ChromaHeight);
  int x = 0;
  double p = 1.0;
  do {
    const int qv = sample.getQV(RoundEven(p));
    // y grows downwards, so the QV is subtracted: at height 50 a pixel spans 2 QVs, and QV 40
    // lands on y 30.
    img.LineTo(x, RoundEven(ChromaHeight - qv / QVPerPixel));
    ++x;
    p += BasesPerPixel;
  } while (p < n);
  return img;
}
