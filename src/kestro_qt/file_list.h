// The list of files of one folder. It keeps its selection across re-reads, moves the
// current file to the trash on the Delete key (after asking), reports moves of the
// selection with the old and the new position and shows the name under the mouse as
// its tool tip. Positions are 0-based rows.
#pragma once
#include <QListWidget>
#include <QString>

class TKestroFileList : public QListWidget {
  Q_OBJECT
public:
  explicit TKestroFileList(QWidget* parent = nullptr);

  bool DelDeletesFile = true;  // false: Delete only removes the list item
  bool DelShowConfirm = true;  // ask before moving a file to the trash
  bool HintItemAuto = true;

  // The folder read and the name patterns (";" between them, "*" for all files).
  // Hidden files (names starting with ".") are listed only while ShowHidden is on.
  QString Directory() const { return directory_; }
  void SetDirectory(const QString& folder);
  QString Mask() const { return mask_; }
  void SetMask(const QString& mask);
  bool ShowHidden() const { return showHidden_; }
  void SetShowHidden(bool on);
  // Full path of the current file; empty when there is none.
  QString FileName() const;

  void SelectItem(int itemPos);
  void SelectItem(const QString& itemName);
  void SelectFirstItem();
  void SelectItemClick(int itemPos);
  void SimulateClickCurItem();
  void SimulateClickCurItemForce();
  QString SelectedItem() const;
  int SelectionCount() const;
  void DeselectAll();
  void InvertSelection();
  bool MoveSelectionUp();
  bool MoveSelectionDwn();
  void DeleteCurrentFile();
  // Re-reads the folder and selects the file that was current, by name.
  void ReadFileNames();
  void Update() { ReadFileNames(); }

  // The hint text as last set from the item under the mouse.
  QString HintText() const { return hint_; }

signals:
  void Change();                                  // the current item changed
  void ChangeEx(int currentItem, int previousItem);
  void Click();
  void BeforeDelete(TKestroFileList* sender, const QString& fileName);
  // The Delete key moved the file to the trash and the list was read again.
  void FileDeleted(TKestroFileList* sender, const QString& fileName);
  void DeleteItem(TKestroFileList* sender, const QString& itemName, int itemPos);

protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  void ReportChange();
  void ClickHandling();
  void SetCurrent(int row);
  void RemoveSelectedItems();

  QString directory_;
  QString mask_ = "*";
  bool showHidden_ = false;
  int lastReported_ = -1;
  bool programmatic_ = false;
  QString hint_;
};
