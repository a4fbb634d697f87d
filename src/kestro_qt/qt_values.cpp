/*
 * Translates stored colour numbers and font records to Qt's types and back. A colour number is
 * either plain, with red in the lowest byte, or a system index, which ToQColor() looks up in the
 * application palette. FromQColor() gives only plain numbers, so a system colour sent through both
 * functions comes back as a fixed colour.
 */
#include "kestro_qt/qt_values.h"

#include <QApplication>
#include <QPalette>

namespace {
// The two keys QPalette needs to look up one colour.
struct TRole {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The palette entry that plays the part of each system colour index.
TRole RoleOf(unsigned index) {
  using P = QPalette;
  // An index without a case, such as 4 or 200, falls back to the window colour.
  switch (index) {
    case 2: case 13: case 27: case 29: return {P::Active, P::Highlight};
    case 3: case 28: return {P::Inactive, P::Highlight};
    case 5: return {P::Active, P::Base};
    case 6: case 21: return {P::Active, P::Shadow};
    case 7: case 8: return {P::Active, P::WindowText};
    case 9: case 14: return {P::Active, P::HighlightedText};
    case 12: case 16: return {P::Active, P::Dark};
    case 15: return {P::Active, P::Button};
    case 17: return {P::Disabled, P::Text};
    case 18: return {P::Active, P::ButtonText};
    case 19: return {P::Inactive, P::HighlightedText};
    case 20: return {P::Active, P::Light};
    case 22: return {P::Active, P::Midlight};
    case 23: return {P::Active, P::ToolTipText};
    case 24: return {P::Active, P::ToolTipBase};
    case 26: return {P::Active, P::Link};
    default: return {P::Active, P::Window};
  }
}
}  // namespace

QColor ToQColor(TKestroColor color) {
  // A top byte of FF marks a system colour, and the low byte is its index: 0xFF000005 takes the
  // palette's Base. The palette is read on each call, so a result obtained earlier does not follow
  // a change of theme.
  if ((color & 0xFF000000u) == 0xFF000000u) {
    const TRole r = RoleOf(color & 0xFFu);
    return QApplication::palette().color(r.group, r.role);
  }
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TKestroColor FromQColor(const QColor& color) {
  const QRgb c = color.rgb();
  return TKestroColor(qRed(c)) | (TKestroColor(qGreen(c)) << 8) | (TKestroColor(qBlue(c)) << 16);
}

TIniFont IniFontOf(const QFont& font, TKestroColor color) {
  TIniFont f;
  f.Name = font.family().toStdString();
  f.CharSet = 1;
  f.Color = color;
  // pointSize() is -1 for a font sized in pixels; 8 is stored then.
  f.Size = font.pointSize() > 0 ? font.pointSize() : 8;
  f.Style = (font.bold() ? TIniFont::kBold : 0) | (font.italic() ? TIniFont::kItalic : 0) |
            (font.underline() ? TIniFont::kUnderline : 0) |
            (font.strikeOut() ? TIniFont::kStrikeOut : 0);
  return f;
}

void ApplyIniFont(const TIniFont& stored, QFont& font) {
  font.setFamily(QString::fromStdString(stored.Name));
  // A stored size of 0 or less keeps the font's present size. The stored colour and character set
  // are not applied, as QFont holds neither.
  if (stored.Size > 0) font.setPointSize(stored.Size);
  font.setBold(stored.Style & TIniFont::kBold);
  font.setItalic(stored.Style & TIniFont::kItalic);
  font.setUnderline(stored.Style & TIniFont::kUnderline);
  font.setStrikeOut(stored.Style & TIniFont::kStrikeOut);
}
