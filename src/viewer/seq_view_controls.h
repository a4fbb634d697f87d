// What the two sequence viewer windows share: named buttons, their bounds in the
// settings file, and the prompt of "Save as...".
#pragma once
#include <string>

class QPushButton;
class QWidget;

QPushButton* NewSeqViewButton(QWidget* parent, const char* name, const char* caption, const char* hint = "");
// The window's bounds from / to its section (the window's object name) of the settings
// file; without a usable settings file the window keeps its bounds.
void RestoreSeqViewBounds(QWidget* window);
void StoreSeqViewBounds(QWidget* window);
// The "Save as..." prompt of both windows: the chosen name, or empty on cancel.
std::string AskSeqSaveName(const std::string& current);
