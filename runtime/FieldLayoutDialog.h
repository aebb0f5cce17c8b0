#pragma once
// The host's field-layout editor for a grid: which fields the grid shows and how wide.
#include <QDialog>
#include <vector>

#include "host/Export.h"

class QCheckBox;
class QSpinBox;

namespace host {
class TField;
class TurDBGrid;
}  // namespace host

namespace runtime {

// One row per column the user can choose, titled as the grid titles it: every field with a
// title or shown now (a hidden field without a title only serves the others), with a check
// box (shown) and a width in characters. Apply() writes the choices back to the fields and
// refreshes the grid.
class VOLHOST_API FieldLayoutDialog : public QDialog {
 public:
  explicit FieldLayoutDialog(host::TurDBGrid& grid, QWidget* parent = nullptr);

  struct Row {
    host::TField* field;
    QCheckBox* shown;
    QSpinBox* width;
  };
  const std::vector<Row>& Rows() const { return rows_; }
  void Apply();

 private:
  host::TurDBGrid& grid_;
  std::vector<Row> rows_;
};

}  // namespace runtime
