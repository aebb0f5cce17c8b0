/*
 * Presents a dataset, which has one current record at a time, as a table for a Qt view. The row
 * count and visible fields are cached at each model reset, while a cell's text is read on demand:
 * data finds the field by column, and WithRecord moves the dataset to the row, runs the reader and
 * moves back. Moves made here run under moving_, which onDataSetChanged checks; other changes
 * rebuild the cache through Refresh.
 */
#include "host/DataSetModel.h"

#include <QColor>

namespace host {

namespace {

// Restores a flag to false at the end of the scope, also on an error.
class MovingScope {
 public:
  // Keeps the earlier value, so a scope nested in another leaves the flag true for the outer one,
  // as when a reader calls WithRecord again.
  explicit MovingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~MovingScope() { flag_ = was_; }
  MovingScope(const MovingScope&) = delete;
  MovingScope& operator=(const MovingScope&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetModel::SetDataSet(TDataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  QObject::disconnect(changed_);
  beginResetModel();
  dataSet_ = dataSet;
  // The first reset publishes an empty table, so no view can reach the former dataset's fields
  // through fields_ before Refresh fills it again.
  fields_.clear();
  rows_ = 0;
  if (dataSet != nullptr) {
    changed_ = connect(dataSet, &TDataSet::dataChanged, this, &DataSetModel::onDataSetChanged);
  }
  endResetModel();
  Refresh();
}

void DataSetModel::Refresh() {
  beginResetModel();
  fields_ = VisibleFieldsOf(dataSet_);
  rows_ = dataSet_ != nullptr ? dataSet_->RecordCount() : 0;
  endResetModel();
}

std::vector<TField*> DataSetModel::VisibleFieldsOf(const TDataSet* dataSet) {
  std::vector<TField*> fields;
  if (dataSet == nullptr) return fields;
  for (std::size_t i = 0; i < dataSet->FieldCount(); ++i) {
    // These are addresses of the dataset's own fields, and hidden ones leave no gap: with the
    // second of three hidden, column 1 is the third field.
    if (dataSet->Fields(i).Visible) fields.push_back(&dataSet->Fields(i));
  }
  return fields;
}

void DataSetModel::onDataSetChanged() {
  if (!moving_) Refresh();
}

TField* DataSetModel::FieldAt(int column) const {
  if (column < 0 || column >= static_cast<int>(fields_.size())) return nullptr;
  return fields_[static_cast<std::size_t>(column)];
}

void DataSetModel::WithRecord(int row, const std::function<void()>& reader) const {
  if (dataSet_ == nullptr || row < 0 || row >= dataSet_->RecordCount()) return;
  // Declared before the moves, so the flag is still set during the move back, on the error path
  // too.
  MovingScope moving(moving_);
  const int previous = dataSet_->RecNo();
  if (previous == row) {
    reader();
    return;
  }
  dataSet_->MoveTo(row);
  try {
    reader();
  } catch (...) {
    dataSet_->MoveTo(previous);
    throw;
  }
  if (previous >= 0) dataSet_->MoveTo(previous);
}

void DataSetModel::MoveToRow(int row) {
  if (dataSet_ == nullptr || row < 0 || row >= dataSet_->RecordCount()) return;
  {
    // The inner block restores the flag before the signal below, so receivers that change the
    // dataset can still cause a reload.
    MovingScope moving(moving_);
    dataSet_->MoveTo(row);
  }
  // The former current row is not remembered, so the whole header is announced to move the marker;
  // with no rows the range would end at -1.
  if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  TField* field = FieldAt(index.column());
  if (field == nullptr) return {};
  QString text;
  WithRecord(index.row(), [&]() { text = QString::fromStdString(field->DisplayText()); });
  // Cell hints show the whole text; an empty cell has none.
  if (role == Qt::ToolTipRole && text.isEmpty()) return {};
  return text;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The record indicator: a navy marker on the current record.
    const bool current = dataSet_ != nullptr && dataSet_->RecNo() == section;
    if (role == Qt::DisplayRole) return current ? QStringLiteral("\u25B6") : QString();
    if (role == Qt::ForegroundRole && current) return QColor(0, 0, 128);
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
    return {};
  }
  TField* field = FieldAt(section);
  if (field == nullptr) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(field->DisplayLabel.empty() ? field->FieldName()
                                                                : field->DisplayLabel);
    case Qt::FontRole:
    case Qt::BackgroundRole:
    case Qt::TextAlignmentRole: {
      // TitleStyle runs for each of these three roles, and just one of its results is used per
      // call; without it the title is centred and has no background of its own.
      QFont font;
      QBrush brush;
      Qt::Alignment alignment = Qt::AlignCenter;
      if (TitleStyle) TitleStyle(section, font, brush, alignment);
      if (role == Qt::FontRole) return font;
      if (role == Qt::BackgroundRole) {
        return brush.style() == Qt::NoBrush ? QVariant() : QVariant(brush);
      }
      return static_cast<int>(alignment);
    }
    case Qt::DecorationRole:
      if (TitleIcon) {
        QIcon icon = TitleIcon(section);
        if (!icon.isNull()) return icon;
      }
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  // Read-only: cells can be selected, never edited.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace host
