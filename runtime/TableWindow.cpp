/*
 * Prepares tables for reading and sizes the dialog that holds one. FitToTable adds up the column
 * widths as they stand, so the table must be filled and its columns sized before the call.
 */
#include "runtime/TableWindow.h"

#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace runtime {

void MakeReadOnlyTable(QTableWidget& table) {
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setTabKeyNavigation(false);
  table.setWordWrap(false);
  table.verticalHeader()->hide();
  table.horizontalHeader()->setSectionsClickable(false);
}

QTableWidgetItem* ReadOnlyCell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(alignment);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

void FitToTable(QDialog& window, const QTableWidget& table, const QLayout& layout, int narrowest) {
  // The scroll bar is counted even while hidden, so that its appearing does not cut into the
  // columns.
  int width = table.frameWidth() * 2 + table.verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < table.columnCount(); ++column) width += table.columnWidth(column);
  width = std::max(width, narrowest);
  const int height = window.sizeHint().height() + table.verticalHeader()->defaultSectionSize() * 12;
  QSize size(width + layout.contentsMargins().left() + layout.contentsMargins().right(), height);
  // Bounded last, so that the margins count too; without a screen the size stays as computed.
  if (const QScreen* screen = window.screen()) size = size.boundedTo(screen->availableSize());
  window.resize(size);
}

}  // namespace runtime
