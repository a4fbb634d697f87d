// The single-sequence viewer and editor: the bases and comment of a plain sequence
// file's first record, counted and wrapped as the user edits, saved as FASTA.
#pragma once
#include <QWidget>
#include <functional>
#include <string>

#include "kestro/ram_log.h"
#include "viewer/seq_counts.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class TLongTextEdit;
class TRichLog;

class TfrmSeqViewS : public QWidget {
  Q_OBJECT
public:
  // A top-level window that frees itself when closed; its bounds come from the
  // settings file (section "frmSeqViewS") and go back there when it is destroyed.
  explicit TfrmSeqViewS(QWidget* parent = nullptr);
  ~TfrmSeqViewS() override;

  // 1 read, -1 missing or not a plain sequence file, else the importer's result.
  int LoadFile(const std::string& FileName);
  // Writes the window's content as FASTA to FileName(), which must be set. False (and
  // an error in the log) when the file cannot be written; the old file is then intact.
  bool Save();
  const std::string& FileName() const { return FFileName; }
  // Edits typed or pasted since the last load or save (re-wrapping is no edit).
  bool HasUnsavedEdits() const;
  // True when the content may go: nothing unsaved, or the user saved or discarded it
  // when asked. False when the user went back to it (or a save did not happen).
  bool MayDiscard();
  TRamLog& Ram() { return RamLog; }

  // The button handlers, reachable for the main window and the tests.
  void LoadSample();
  void SaveAs();
  void SaveClick();
  void CopyClick();
  void PasteClick();
  void SelectAllClick();
  void ShowConversionInfo();
  void RefreshCount() { SeqChanged(); }

  // The prompts behind "Load sample" and "Save as..."; they answer the chosen name or
  // empty on cancel. Tests replace them.
  std::function<std::string(const std::string& current)> PromptOpen;
  std::function<std::string(const std::string& current)> PromptSave;

  static inline const char* kNoFileCaption = "Sequence viewer  -  [No file loaded]";
  static inline const char* kCommentsPlaceholder = "Comments:";

  // Controls, named as the settings file and the tests know them.
  TLongTextEdit* mmoSeq = nullptr;
  QPlainTextEdit* mmoComments = nullptr;
  QLabel* lblComments = nullptr;
  QPushButton* btnWrap = nullptr;
  QCheckBox* chkCount = nullptr;
  QCheckBox* chkLog = nullptr;
  QPushButton* btnSelAll = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnPaste = nullptr;
  QPushButton* btnLoad = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnSave = nullptr;
  QStatusBar* StatusBar = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* tabSequence = nullptr;
  QWidget* tabLog = nullptr;
  TRichLog* Log = nullptr;
  QTimer* Timer = nullptr;

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void BuildControls();
  void SeqEdited(qsizetype position, const QString& removed, const QString& inserted);
  void SeqChanged();
  void TimerFired();
  void WrapToggled();
  void CountToggled();
  void ApplyWrap();
  void ClearWindow();
  bool Wrapped() const;
  std::string CommentToSave() const;

  RSeqCounts FCounts;
  // The first position changed since the text was last wrapped: lines before it still
  // hold 70 characters each, so a re-wrap starts there.
  qsizetype FDirtyFrom = 0;
  bool FRewrapping = false;
  std::string FFileName;
  // "Save" may write over FFileName: it was loaded whole or saved by this window. A file
  // that failed to load, or whose other records the window does not show, is kept.
  bool FSaveInPlace = false;
  // The loaded header's bytes and how they are shown: a header left as shown is written
  // back byte for byte, whatever code page it was in.
  std::string FCommentBytes;
  QString FCommentShown;
  TRamLog RamLog;
};
