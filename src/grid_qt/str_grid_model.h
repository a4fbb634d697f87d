// The grid's cells as a Qt item model. The first fixed row and column are the view's
// headers; further fixed rows and columns are shown as disabled cells, which the cursor
// never reaches.
// View row r is grid row r + HeaderRows(), view column c is grid column c + HeaderCols().
#pragma once
#include <QAbstractTableModel>

#include "assembler/str_grid.h"

class TStrGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TStrGridModel(TBaseStrGrid& grid, QObject* parent = nullptr);

  int HeaderRows() const { return grid_.FixedRows() > 0 ? 1 : 0; }
  int HeaderCols() const { return grid_.FixedCols() > 0 ? 1 : 0; }
  // Re-reads the grid's size and texts.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  QString Text(int col, int row) const;
  TBaseStrGrid& grid_;
};
