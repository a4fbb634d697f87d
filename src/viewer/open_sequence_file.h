// Where a double-clicked plain sequence file opens: a multi-FASTA file in the sibling
// analysis program, a multi-record GenBank file in the multi-record window, any other
// file in the single-sequence viewer.
#pragma once
#include <QWidget>
#include <string>

// Settings file section and key of the analysis program's path.
inline constexpr const char* kAnalyzerSection = "Sequence Analyzer";
inline constexpr const char* kAnalyzerKey = "Program";

// The analysis program's default path: its folder beside the viewer's program.
std::string DefaultAnalyzerProgram();
// The path from the settings file (written there with its default the first time).
std::string AnalyzerProgram();

// The new window (shown, in front), or nullptr when the file went to the analysis
// program or that program could not be started. Every call makes a new window, which
// frees itself when closed (also at once, when the user declines to load a very large
// file): keep it in a QPointer.
QWidget* OpenSequenceFile(const std::string& FileName);

// Asks every open sequence window with unsaved edits whether to save or discard them;
// false as soon as the user goes back to one (the program must then stay open).
bool SequenceWindowsMayClose();
