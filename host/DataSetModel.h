#pragma once
// A Qt table model over the visible fields of a TDataSet, for the data grid. Cell texts are
// the fields' display texts, read with the dataset on the record of the row (get-text events
// read the current record); the previous record is put back after each read.
#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <functional>
#include <vector>

#include "host/DataSet.h"
#include "host/Export.h"

namespace host {

class VOLHOST_API DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DataSetModel(QObject* parent = nullptr);

  // Shows `dataSet` (nullptr for none) and follows its dataChanged signal.
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_; }
  // Re-reads the visible fields and the rows.
  void Refresh();

  // The visible fields of `dataSet` in field order (none for nullptr).
  static std::vector<TField*> VisibleFieldsOf(const TDataSet* dataSet);

  // The field shown in `column`, nullptr outside the columns.
  TField* FieldAt(int column) const;
  const std::vector<TField*>& Fields() const { return fields_; }

  // Runs `reader` with the dataset on the record of `row`, then restores the current record.
  void WithRecord(int row, const std::function<void()>& reader) const;
  // Makes the record of `row` the dataset's current record (the grid's selection).
  void MoveToRow(int row);

  // Title cells: font, background and alignment of a column's title, and its image.
  std::function<void(int column, QFont& font, QBrush& brush, Qt::Alignment& alignment)> TitleStyle;
  std::function<QIcon(int column)> TitleIcon;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void onDataSetChanged();

  QPointer<TDataSet> dataSet_;
  QMetaObject::Connection changed_;
  std::vector<TField*> fields_;
  int rows_ = 0;
  // Set while this model moves the dataset itself, so its own moves cause no reload.
  mutable bool moving_ = false;
};

}  // namespace host
