// The multi-record text window: a multi-FASTA or multi-record GenBank file shown and
// edited as plain text.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class TKestroMemo;

class TfrmSeqViewM : public QWidget {
  Q_OBJECT
public:
  // A top-level window that frees itself when closed; its bounds live in the settings
  // file, section "frmSeqViewM".
  explicit TfrmSeqViewM(QWidget* parent = nullptr);
  ~TfrmSeqViewM() override;

  // True when the file's text is shown. A missing file shows an information box, any
  // other failure an error box; the window then stays empty.
  bool LoadFile(const std::string& FileName);
  // Writes the memo's lines to FileName(), which must be set; false (with an error box)
  // when the file cannot be written, the old file then intact.
  bool Save();
  const std::string& FileName() const { return FFileName; }
  // As in the single-sequence window: edits since the last load or save, and the
  // question before they go.
  bool HasUnsavedEdits() const;
  bool MayDiscard();

  void SaveAs();
  void SaveClick();
  void CopyClick();
  void PasteClick();
  void SelectAllClick();

  std::function<std::string(const std::string& current)> PromptSave;

  // Files of this size or more are loaded only after the user agrees.
  static constexpr std::int64_t kLargeFile = 0x5000000;

  TKestroMemo* mmoSeq = nullptr;
  QLabel* lblMulti = nullptr;
  QPushButton* btnSelAll = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnPaste = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnSave = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

private:
  void BuildControls();
  bool ReadText(const std::string& FileName, std::string& text);

  std::string FFileName;
  // "Save" may write over FFileName: its text is shown or this window saved it. A file
  // the window refused or could not read is kept.
  bool FSaveInPlace = false;
  bool FEightBit = false;  // the file's text was 8-bit, not UTF-8: saved so again where it can be
};
