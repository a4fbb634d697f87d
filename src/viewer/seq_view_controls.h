// What the two sequence viewer windows share: named buttons, their bounds in the
// settings file, the prompt of "Save as..." and the question before edits go.
#pragma once
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTextDocument;
class QWidget;

QPushButton* NewSeqViewButton(QWidget* parent, const char* name, const char* caption, const char* hint = "");
// The window's bounds from / to its section (the window's object name) of the settings
// file; without a usable settings file the window keeps its bounds.
void RestoreSeqViewBounds(QWidget* window);
void StoreSeqViewBounds(QWidget* window);
// The "Save as..." prompt of both windows: the chosen name, or empty on cancel.
std::string AskSeqSaveName(const std::string& current);
// The Save (asNew false) and "Save as..." (asNew true) buttons of both windows. "Save
// as...", and a Save the window may not do in place (no name yet, or inPlace false), ask
// prompt (none: no name) for a name and, unless that is cancelled, take it as fileName;
// then save writes the window to fileName.
void SaveSeqView(bool asNew, bool inPlace, std::string& fileName,
                 const std::function<std::string(const std::string&)>& prompt, const std::function<bool()>& save);
// The Copy button of both windows: the text to the clipboard.
void CopySeqViewText(const std::string& text);
// A text's mark of edits typed since its load or save, and how to forget them.
struct TEditMark {
  std::function<bool()> edited;
  std::function<void()> forget;
};
TEditMark EditMark(QTextDocument* doc);
// Before the typed edits of `texts` would go: asks save / discard / cancel about `what`.
// True when they may go (nothing edited, saved by `save`, or discarded).
bool MayDiscardEdits(const std::string& what, const std::vector<TEditMark>& texts,
                     const std::function<void()>& save);
