#pragma once
// What the host's windows built around one table share: read-only cells, and a size that shows
// the table's columns and about fifteen rows.
#include <QString>
#include <Qt>

class QDialog;
class QLayout;
class QTableWidget;
class QTableWidgetItem;

namespace runtime {

// Makes `table` a list to read: rows selected whole, nothing edited, no wrapping, no row
// numbers, headers that do not sort; Tab leaves the table.
void MakeReadOnlyTable(QTableWidget& table);

// A cell that can be selected but not edited.
QTableWidgetItem* ReadOnlyCell(const QString& text, Qt::Alignment alignment);

// Resizes `window`, laid out by `layout`, as wide as the columns of `table` (at least
// `narrowest`), as high as about fifteen rows, within the screen.
void FitToTable(QDialog& window, const QTableWidget& table, const QLayout& layout,
                int narrowest = 0);

}  // namespace runtime
