/*
 * Draws a sample's trace into an in-memory image, with the called letters beside it, and writes
 * images to disk as BMP. Both drawing functions begin in NewPicture, which refuses a missing trace
 * or an excessive width before anything is allocated, and both use BaseAt to skip positions
 * without a valid base. The save functions hand the finished image to SaveImageAsBmp. Samples and
 * bases count from 1, pixel columns from 0.
 */
#include "kestro_qt/sample_pictures.h"

#include <QBuffer>
#include <QPainter>
#include <stdexcept>

#include "kestro/whole_file.h"
#include "sanger/cell.h"
#include "sanger/vyre_abstract.h"
#include "sanger/vyre_import.h"

namespace {
constexpr int kHeight = 300;
constexpr int kDotsPerMeter96Dpi = 3780;  // point sizes as on a 96 dpi screen

QImage NewPicture(const TVyreAbstract& sample, std::int64_t width, const QColor& ground) {
  if (!sample.HasChroma()) throw std::invalid_argument("The sample has no trace to draw.");
  // The width arrives as 64 bits so that a large multiplier times the trace length cannot wrap
  // before this test; past it, the narrowing to int loses nothing.
  if (width > kMaxPictureWidth)
    throw std::invalid_argument("The trace is too long to draw (" + std::to_string(width) +
                                " pixels; at most " + std::to_string(kMaxPictureWidth) + ").");
  QImage image(static_cast<int>(width), kHeight, QImage::Format_RGB32);
  if (image.isNull()) throw std::runtime_error("Not enough memory for the picture.");
  // Text size follows the image's own resolution: at 96 dpi a 7 point font is about 9 pixels high,
  // whatever the screen.
  image.setDotsPerMeterX(kDotsPerMeter96Dpi);
  image.setDotsPerMeterY(kDotsPerMeter96Dpi);
  image.fill(ground);
  return image;
}

// The base a trace position carries, 0 when none (or when its link is out of range).
int BaseAt(const TVyreAbstract& sample, int s) {
  const int b = sample.Trace().Base(s);
  return b >= 1 && b <= sample.GetNoOfBases() ? b : 0;
}

QString LetterOf(const TVyreAbstract& sample, int base) {
  return QString(QChar::fromLatin1(CellLetter(sample.Cells()[base])));
}

std::uint16_t Height(const RTracePoint& s, int channel) {
  // The channel order A, C, G, T is also the order of both kColours tables; the three must change
  // together.
  switch (channel) {
    case 0: return s.HeightA;
    case 1: return s.HeightC;
    case 2: return s.HeightG;
    default: return s.HeightT;
  }
}

void TextAt(QPainter& p, int x, int y, const QString& text) {
  p.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}
}  // namespace

QImage DebugToBmp(const TVyreAbstract& sample, bool ShowLinks, int YDivider, int XMultiplier) {
  if (YDivider < 1 || XMultiplier < 1)
    throw std::invalid_argument("The Y divider and the X multiplier must be at least 1.");
  const int n = sample.NoOfSamples();
  QImage image = NewPicture(sample, static_cast<std::int64_t>(XMultiplier) * n + 20, Qt::black);
  QPainter p(&image);
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(7);
  p.setFont(font);
  p.setPen(Qt::white);
  TextAt(p, 2, 2, QStringLiteral("Y scale divided by %1").arg(YDivider));
  TextAt(p, 2, 14, QStringLiteral("X scale multipl by %1").arg(XMultiplier));
  TextAt(p, 160, 2, QStringLiteral("S = sample no. "));
  TextAt(p, 160, 14, QStringLiteral("P = ptr to base. "));
  constexpr int kChromaRow = 40, kLinkTop = 54, kLinkBottom = 84, kCellRow = 86;
  TextAt(p, 2, kChromaRow - 12, QStringLiteral("ChrmMX:"));
  TextAt(p, 2, kCellRow + 12, QStringLiteral("CellMX:"));

  auto xOfSample = [&](int s) { return 10 + (s - 1) * XMultiplier; };
  // Cells stand 12 multiplied columns apart, whatever the trace spacing: with XMultiplier 2, cell
  // 3 starts at 10 + 2 * 24 = 58. The 64-bit type keeps long samples from overflowing int.
  auto xOfCell = [&](std::int64_t b) { return 10 + (b - 1) * 12 * XMultiplier; };
  for (int b = 1; b <= sample.GetNoOfBases() && xOfCell(b) < image.width(); ++b)
    TextAt(p, static_cast<int>(xOfCell(b)), kCellRow, LetterOf(sample, b));
  for (int s = 1; s <= n; ++s) {
    const int b = BaseAt(sample, s);
    if (b == 0) continue;
    TextAt(p, xOfSample(s), kChromaRow, LetterOf(sample, b));
    if (!ShowLinks) continue;
    p.setPen(QColor(128, 128, 0));
    // A cell beyond the right edge has no letter drawn, so its link ends at most one pixel outside
    // the picture, which also keeps the cast in range.
    const std::int64_t cx = std::min<std::int64_t>(xOfCell(b), image.width() + 1);
    p.drawLine(xOfSample(s), kLinkTop, static_cast<int>(cx), kLinkBottom);
    p.setPen(Qt::white);
  }

  static const QColor kColours[4] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                     QColor(192, 192, 192)};
  const int ground = kHeight - 14;
  for (int s = 1; s <= n; ++s)
    for (int ch = 0; ch < 4; ++ch) {
      // With a divider of 10 a height of 1000 lands at 286 - 100 = 186. Points above the top edge
      // are dropped, since setPixelColor needs a valid coordinate.
      const int y = ground - Height(sample.Trace()[s], ch) / YDivider;
      if (y >= 0) image.setPixelColor(xOfSample(s), y, kColours[ch]);
    }
  return image;
}

void DebugToBmpSave(const TVyreAbstract& sample, const std::string& SaveTo, bool ShowLinks,
                    int YDivider, int XMultiplier) {
  const std::string path = SaveTo.empty() ? ChangeFileExt(sample.FileName(), ".bmp") : SaveTo;
  SaveImageAsBmp(DebugToBmp(sample, ShowLinks, YDivider, XMultiplier), path);
}

QImage ChromaPicture(const TVyreAbstract& sample) {
  const int n = sample.NoOfSamples();
  QImage image = NewPicture(sample, n, Qt::white);
  QPainter p(&image);
  static const QColor kColours[4] = {QColor(0, 128, 0), QColor(0, 0, 255), QColor(0, 0, 0),
                                     QColor(255, 0, 0)};
  // A height of 3000 gives y = 130; from 6930 up the curve leaves the top and the painter clips
  // it.
  auto yOf = [&](int s, int ch) { return 230 - Height(sample.Trace()[s], ch) / 30; };
  for (int ch = 0; ch < 4; ++ch) {
    p.setPen(kColours[ch]);
    // Segments join neighbouring positions, so a trace of one position would otherwise leave no
    // mark.
    if (n == 1) p.drawPoint(0, yOf(1, ch));
    for (int s = 2; s <= n; ++s) p.drawLine(s - 2, yOf(s - 1, ch), s - 1, yOf(s, ch));
  }
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(6);
  p.setFont(font);
  p.setPen(Qt::black);
  for (int s = 1; s <= n; ++s) {
    const int b = BaseAt(sample, s);
    if (b == 0) continue;
    TextAt(p, s - 1, 250, LetterOf(sample, b));
    TextAt(p, s - 1, 265, QString::number(b));
  }
  return image;
}

void SaveChromaAsBmp(const TVyreAbstract& sample, const std::string& Nume) {
  SaveImageAsBmp(ChromaPicture(sample), Nume);
}

void SaveImageAsBmp(const QImage& image, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding into memory first means that a failed encoding throws before the target file is
  // touched.
  if (!image.save(&buffer, "BMP")) throw std::runtime_error("Cannot encode the picture as BMP: " + path);
  std::string err;
  if (!WriteFileAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &err))
    throw std::runtime_error(err);
}
