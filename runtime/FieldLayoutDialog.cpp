/*
 * Builds a row of controls for each field worth offering and holds the user's choices in those
 * controls until Ok. Apply then copies them into the dataset's own fields and refreshes the grid;
 * Cancel closes without touching a field. The rows hold plain pointers to the fields, so these
 * must stay alive while the dialog is in use.
 */
#include "runtime/FieldLayoutDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "host/Controls.h"
#include "host/DataSet.h"

namespace runtime {

FieldLayoutDialog::FieldLayoutDialog(host::TurDBGrid& grid, QWidget* parent)
    : QDialog(parent), grid_(grid) {
  setWindowTitle(QStringLiteral("栏位设置"));
  auto* table = new QGridLayout;
  table->addWidget(new QLabel(QStringLiteral("序号"), this), 0, 0);
  table->addWidget(new QLabel(QStringLiteral("栏位"), this), 0, 1);
  table->addWidget(new QLabel(QStringLiteral("显示"), this), 0, 2);
  table->addWidget(new QLabel(QStringLiteral("宽度"), this), 0, 3);
  // A grid without a data source or dataset yields no rows, only the headings and buttons.
  host::TDataSet* dataSet = grid.DataSource() ? grid.DataSource()->DataSet : nullptr;
  const std::size_t count = dataSet ? dataSet->FieldCount() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    host::TField& field = dataSet->Fields(i);
    // A field without a title that is not shown serves the others (a calculated field's
    // inputs, say): it is no column of the user's.
    const bool titled = !field.DisplayLabel.empty() && field.DisplayLabel != field.FieldName();
    if (!titled && !field.Visible) continue;
    const std::string& label = field.DisplayLabel.empty() ? field.FieldName() : field.DisplayLabel;
    auto* shown = new QCheckBox(this);
    shown->setChecked(field.Visible);
    auto* width = new QSpinBox(this);
    // The range is set first because setValue clamps to it: a width of 0 shows as 1, and Ok stores
    // 1.
    width->setRange(1, 255);
    width->setValue(field.DisplayWidth);
    // Layout row 0 holds the headings, and skipped fields leave no gap: if the first of three is
    // skipped, the second gets number 1.
    const int row = static_cast<int>(rows_.size()) + 1;
    table->addWidget(new QLabel(QString::number(row), this), row, 0);
    table->addWidget(new QLabel(QString::fromStdString(label), this), row, 1);
    table->addWidget(shown, row, 2);
    table->addWidget(width, row, 3);
    rows_.push_back({&field, shown, width});
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this]() {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(table);
  layout->addWidget(buttons);
}

void FieldLayoutDialog::Apply() {
  for (const Row& row : rows_) {
    row.field->Visible = row.shown->isChecked();
    row.field->DisplayWidth = row.width->value();
  }
  grid_.Refresh();
}

}  // namespace runtime
