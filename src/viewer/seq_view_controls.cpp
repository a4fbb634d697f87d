/*
 * Carries out the actions common to both windows without knowing either one: each passes in its
 * file name, prompt and save routine, and its texts as pairs of callbacks. Saving first settles
 * the name and then runs the routine. The question before edits go relies on the modified marks,
 * which a successful save has to clear.
 */
#include "viewer/seq_view_controls.h"

#include <QPushButton>
#include <QTextDocument>

#include "kestro/ini_file.h"
#include "kestro/message_boxes.h"
#include "kestro/system_utils.h"
#include "kestro_qt/file_dialogs.h"
#include "kestro_qt/form_ini.h"

QPushButton* NewSeqViewButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(hint);
  return b;
}

void RestoreSeqViewBounds(QWidget* window) {
  try {
    // The section is the object name, so the window must be named before its bounds are restored.
    TKestroIniFile ini(window->objectName().toStdString());
    Read(ini, window);
  } catch (const std::exception&) {
    // No settings file to read from: the window keeps its design bounds.
  }
}

void StoreSeqViewBounds(QWidget* window) {
  try {
    TKestroIniFile ini(window->objectName().toStdString());
    Write(ini, window);
  } catch (const std::exception&) {
    // The settings file cannot be written now; the window closes all the same.
  }
}

std::string AskSeqSaveName(const std::string& current) {
  return AskSaveFileName(current, "FASTA files|*.fasta", "FASTA", "Save sample as...");
}

void SaveSeqView(bool asNew, bool inPlace, std::string& fileName,
                 const std::function<std::string(const std::string&)>& prompt, const std::function<bool()>& save) {
  if (asNew || fileName.empty() || !inPlace) {
    const std::string name = prompt ? prompt(fileName) : std::string();
    // A cancelled or absent prompt leaves fileName as it was and writes nothing.
    if (name.empty()) return;
    fileName = name;
  }
  // The result is dropped here; MayDiscardEdits learns of a failed save from the mark that stays
  // set.
  save();
}

void CopySeqViewText(const std::string& text) { ClipboardPutText(text, 10); }

TEditMark EditMark(QTextDocument* doc) {
  // Both callbacks hold the bare pointer, so a mark must not outlive its document.
  return {[doc] { return doc->isModified(); }, [doc] { doc->setModified(false); }};
}

namespace {
bool AnyEdited(const std::vector<TEditMark>& texts) {
  for (const TEditMark& t : texts)
    if (t.edited()) return true;
  return false;
}
}  // namespace

bool MayDiscardEdits(const std::string& what, const std::vector<TEditMark>& texts,
                     const std::function<void()>& save) {
  if (!AnyEdited(texts)) return true;
  switch (AskSaveChanges("The changes to " + what + " are not saved.CRLFSave them?")) {
    case TSaveAnswer::Save:
      save();
      // Asks the marks again, since save() returns nothing: a cancelled name prompt or a failed
      // write leaves the text edited, and the answer is false.
      return !AnyEdited(texts);
    case TSaveAnswer::Discard:
      // With the marks cleared, closing the window later does not ask about the same edits again.
      for (const TEditMark& t : texts) t.forget();
      return true;
    case TSaveAnswer::Cancel: break;
  }
  return false;
}
