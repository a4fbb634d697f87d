// The sequence text of the sequence viewer windows: its one-line form, its wrapped form,
// the count line of the status bar, and the 8-bit text of the files.
#pragma once
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Line length of a wrapped sequence.
inline constexpr int kSeqWrapLength = 70;

// The text without its line breaks, every TAB made a blank.
QString SeqOneLine(QStringView text);
// The one-line form broken by `lineBreak` after every `rowLength` characters, also after
// a last full line; no breaks for a `rowLength` of 0 or less.
QString SeqWrapped(QStringView text, int rowLength = kSeqWrapLength, QStringView lineBreak = u"\r\n");
// "<n> bases. GC percent: <gc>%": n counts every character of the one-line form, the GC
// percent is cut (not rounded) to two decimals; a text without bases shows 0.
QString SeqCountLine(const QString& text);
// The position in `after` of the character that stood at `pos` in `before`, when the two
// differ only in line breaks and TABs turned into blanks.
qsizetype SeqMapPosition(QStringView before, qsizetype pos, QStringView after);

// A file's text as shown: valid UTF-8 as it is, anything else read as Windows-1252.
QString SeqTextFromFile(std::string_view bytes);
// A shown text as bytes for a file: Windows-1252 when the file's text was 8-bit (not
// UTF-8) and every character has a byte there, else UTF-8.
std::string SeqTextToFile(const QString& text, bool eightBit);
