// A captioned box for one file or folder path: an edit with a browse button inside it,
// a button that shows the path in the file manager and an Apply button that creates a
// missing folder. The edit turns light green while the path exists, light red otherwise.
#pragma once
#include <QGroupBox>
#include <QString>

class QLineEdit;
class QPushButton;
class QAction;

enum class TInputType { itFile, itFolder };

class TKestroPathEdit : public QGroupBox {
  Q_OBJECT
public:
  explicit TKestroPathEdit(QWidget* parent = nullptr);

  // itFolder: trimmed and ended with one "/" (empty stays empty); itFile: as typed.
  QString Path() const;
  void SetPath(const QString& path);
  TInputType InputType() const { return inputType_; }
  void SetInputType(TInputType t);
  bool ShowApplyBtn() const { return showApply_; }
  void SetShowApplyBtn(bool on);

  // While a form restores itself, paths are taken unchanged and not validated.
  void SetLoading(bool on) { loading_ = on; }

  QLineEdit* Edit() const { return edit_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* ExploreButton() const { return explore_; }
  QAction* BrowseAction() const { return browse_; }

  // The edit's background: light green, light red, or the normal base colour.
  static QColor ExistsColor();
  static QColor MissingColor();
  QColor EditColor() const;

  void Validate();
  void Apply();
  void Browse();
  void Explore();

signals:
  void PathChanged(TKestroPathEdit* sender);
  void PressEnter(TKestroPathEdit* sender);

private:
  void TextChanged();
  void SetEditColor(const QColor& c);

  QLineEdit* edit_;
  QPushButton* apply_;
  QPushButton* explore_;
  QAction* browse_;
  TInputType inputType_ = TInputType::itFolder;
  bool showApply_ = true;
  bool loading_ = false;
};
