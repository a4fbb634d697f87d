// Trace displays on real traces: a shown display with the shared bitmaps painted, and
// samples imported from Biopython's ABIF files.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <string>

#include "kestro/ram_log.h"
#include "sanger/vyre_obj.h"
#include "test_data.h"
#include "viewer/chroma_display.h"

namespace chroma {

inline TVyreObj* LoadReal(TRamLog& log, const std::string& name = "310.ab1") {
  auto* s = new TVyreObj(&log);
  EXPECT_TRUE(s->ImportChromatogram(testdata::RealFile(testdata::kBioDoc + "/Abi/" + name + ".gz"))) << log.Text();
  return s;
}

inline constexpr TArgb Rgb(int r, int g, int b) {
  return 0xFF000000u | static_cast<TArgb>(r) << 16 | static_cast<TArgb>(g) << 8 | static_cast<TArgb>(b);
}
inline constexpr TArgb kQvTop = Rgb(0, 255, 0);

inline int CountPixels(const QImage& image, TArgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

// A 600 x 100 display on screen with the shared cursor and QV-bar pictures.
class DisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    TChromaDisplay::SetCursor(&cursorBmp);
    TChromaDisplay::SetQvBitmap(&qvBmp);
    TChromaDisplay::CreateCursorBitmap();
    TChromaDisplay::CreateQvBitmap();
    d = std::make_unique<TChromaDisplay>();
    d->resize(600, 100);
    d->SetInfoLinePos(25);  // the pixel line follows the height only when set
    d->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    d.reset();
    TChromaDisplay::SetCursor(nullptr);
    TChromaDisplay::SetQvBitmap(nullptr);
  }
  // A real trace, owned by the display.
  TVyreObj* ShowReal(const std::string& name = "310.ab1") {
    TVyreObj* s = LoadReal(log, name);
    d->AssignVyre(s, true);
    EXPECT_EQ(d->Vyr(), s);
    return s;
  }
  void TracesOff() {
    d->SetShowTraceA(false), d->SetShowTraceC(false), d->SetShowTraceG(false), d->SetShowTraceT(false);
  }
  TArgb Px(int x, int y) const { return d->Surface().pixel(x, y); }

  TRamLog log;
  QImage cursorBmp, qvBmp;
  std::unique_ptr<TChromaDisplay> d;
};

}  // namespace chroma
