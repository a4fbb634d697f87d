// Conversions between the values the settings file keeps (colours as 0x00BBGGRR with
// system colours as 0xFF0000nn, fonts as five keys) and Qt's colours and fonts.
#pragma once
#include <QColor>
#include <QFont>

#include "kestro/ini_file.h"
#include "kestro/ini_values.h"

// A plain colour as it is; a system colour resolved through the application palette.
QColor ToQColor(TKestroColor color);
// The plain 0x00BBGGRR value of a colour (alpha dropped).
TKestroColor FromQColor(const QColor& color);

// The font's name, size in points and style bits; the character set is 1 (the
// system's default), since Qt chooses glyphs per character.
TIniFont IniFontOf(const QFont& font, TKestroColor color = 0);
// Name, size and style of the stored font applied to a Qt font.
void ApplyIniFont(const TIniFont& stored, QFont& font);
