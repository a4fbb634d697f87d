/*
 * Serves the grid's texts to a Qt view without keeping a copy: each request shifts the view's
 * indexes by the header counts and reads the grid.
 */
#include "grid_qt/str_grid_model.h"

TStrGridModel::TStrGridModel(TBaseStrGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

void TStrGridModel::Reload() {
  // The reset makes attached views drop their indexes and ask for counts and texts again.
  beginResetModel();
  endResetModel();
}

int TStrGridModel::rowCount(const QModelIndex& parent) const {
  // Cells of a table have no children, so a valid parent gets 0.
  return parent.isValid() ? 0 : grid_.RowCount() - HeaderRows();
}

int TStrGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount() - HeaderCols();
}

QString TStrGridModel::Text(int col, int row) const {
  if (col < 0 || col >= grid_.ColCount() || row < 0 || row >= grid_.RowCount()) return {};
  const std::string& s = grid_.Cells(col, row);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QVariant TStrGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return Text(index.column() + HeaderCols(), index.row() + HeaderRows());
}

QVariant TStrGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return HeaderRows() ? Text(section + HeaderCols(), 0) : QString();
  return HeaderCols() ? Text(0, section + HeaderRows()) : QString();
}

Qt::ItemFlags TStrGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // With two fixed rows HeaderRows() is 1: view row 0 is grid row 1, still fixed, and gets no
  // flags.
  const bool fixed = index.row() + HeaderRows() < grid_.FixedRows() || index.column() + HeaderCols() < grid_.FixedCols();
  return fixed ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
