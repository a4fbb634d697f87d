// Pictures of a sample's trace for diagnosis, drawn on QImage and written as BMP files.
// Failures (no trace, a picture too wide, a file that cannot be written) throw.
#pragma once
#include <QImage>
#include <string>

class TVyreAbstract;

// The widest picture drawn (one pixel column per trace position, or more).
inline constexpr int kMaxPictureWidth = 100000;

// Black picture XMultiplier x trace length + 20 wide and 300 high: the four channels as
// points (height / YDivider above a base line 14 pixels from the bottom), the called
// letters of the trace positions, the row of cells, and with ShowLinks a line from each
// position that carries a base to that base's cell.
QImage DebugToBmp(const TVyreAbstract& sample, bool ShowLinks, int YDivider, int XMultiplier);
// DebugToBmp saved to SaveTo, or beside the sample's file with the extension ".bmp".
void DebugToBmpSave(const TVyreAbstract& sample, const std::string& SaveTo, bool ShowLinks,
                    int YDivider, int XMultiplier);
// White picture as wide as the trace and 300 high: each channel as a line at
// 230 - height div 30 (A green, C blue, G black, T red), and under each position that
// carries a base its letter at 250 and its number at 265.
QImage ChromaPicture(const TVyreAbstract& sample);
void SaveChromaAsBmp(const TVyreAbstract& sample, const std::string& Nume);

// Writes the image as a BMP file through a temporary file and a rename.
void SaveImageAsBmp(const QImage& image, const std::string& path);
