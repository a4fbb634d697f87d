// The folder tree of the file-browsing pane: the root, each folder on the way to the
// current one, the current folder, then its sub-folders sorted. Activating an item
// (double click or Enter) makes it the current folder. Hidden folders (names starting
// with ".") can be left out; "System Volume Information" is never listed.
#pragma once
#include <QListWidget>
#include <QString>

class TKestroFileList;

class TKestroDirListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TKestroDirListBox(QWidget* parent = nullptr);

  QString Directory() const { return directory_; }
  // Rebuilds the list and hands the folder to the linked file list.
  void SetDirectory(const QString& folder);
  // The current folder with a trailing "/" (empty stays empty).
  QString DirectoryTrail() const;

  bool ShowHidden() const { return showHidden_; }
  void SetShowHidden(bool on);
  // Linux has no system attribute; kept so forms can set it, it hides nothing.
  bool ShowSystem() const { return showSystem_; }
  void SetShowSystem(bool on);

  void SetFileList(TKestroFileList* list);
  // The folder an item stands for.
  QString ItemPath(int row) const;
  // Row of the current folder.
  int CurrentFolderRow() const { return currentRow_; }

  void BuildList();

signals:
  void Change(const QString& directory);

private:
  QStringList SubFolders() const;

  QString directory_;
  bool showHidden_ = true;
  bool showSystem_ = true;
  int currentRow_ = -1;
  QStringList paths_;  // the folder of each row
  TKestroFileList* fileList_ = nullptr;
};
