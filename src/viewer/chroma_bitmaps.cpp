// The cursor and QV-bar pictures every trace display shares; the main window owns them.
#include <QPainter>

#include "viewer/chroma_display.h"

namespace {
// Both pointers are borrowed and null until set; the Create methods do nothing before that.
QImage* CursorBmp = nullptr;
QImage* QvBmp = nullptr;

// Each colour fills one row, from top to bottom, so five colours at width 1 give a 1 by 5 picture.
// The image is replaced in place, which keeps the shared pointer valid.
void PaintColumn(QImage& image, int width, std::initializer_list<QRgb> rows) {
  image = QImage(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
  int y = 0;
  for (QRgb c : rows) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, c);
    ++y;
  }
}
}  // namespace

void TChromaDisplay::SetCursor(QImage* Bitmap) { CursorBmp = Bitmap; }
void TChromaDisplay::SetQvBitmap(QImage* Bitmap) { QvBmp = Bitmap; }

// A set pointer is not enough: the image stays null until it has been painted.
bool TChromaDisplay::CursorBitmapReady() { return CursorBmp && !CursorBmp->isNull(); }

void TChromaDisplay::CreateCursorBitmap() {
  if (CursorBmp)
    PaintColumn(*CursorBmp, 1, {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(224, 0, 0), qRgb(208, 0, 0), qRgb(192, 0, 0)});
}

void TChromaDisplay::CreateQvBitmap() {
  if (QvBmp)
    PaintColumn(*QvBmp, 1,
                {qRgb(0, 255, 0), qRgb(0, 240, 0), qRgb(0, 232, 0), qRgb(0, 224, 0), qRgb(0, 216, 0), qRgb(0, 208, 0),
                 qRgb(0, 200, 0), qRgb(0, 192, 0)});
}

// Paints the same image as CreateQvBitmap, so the later call decides which picture is shown.
void TChromaDisplay::CreateQvBitmapFilled() {
  if (QvBmp)
    PaintColumn(*QvBmp, 7, {qRgb(0, 255, 0), qRgb(0, 255, 0), qRgb(0, 224, 0), qRgb(0, 208, 0), qRgb(0, 192, 0)});
}

// Callers must expect nullptr until the picture is set and painted.
const QImage* TChromaDisplay::CursorBitmap() { return CursorBitmapReady() ? CursorBmp : nullptr; }
const QImage* TChromaDisplay::QvBitmap() { return QvBmp && !QvBmp->isNull() ? QvBmp : nullptr; }
