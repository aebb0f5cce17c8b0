// The data grid: a read-only table over the visible fields of its data source's dataset,
// with cell and title colours through the grid events and a corner button.
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include "host/Controls.h"
#include "host/DataSetModel.h"

namespace host {

namespace {

constexpr int kCornerSize = 24;

// Paints each data cell with the font and brush that the grid's cell event chose.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  GridCellDelegate(TurDBGrid* grid, DataSetModel* model)
      : QStyledItemDelegate(grid), grid_(grid), model_(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    GridDrawState state;
    state.selected = (opt.state & QStyle::State_Selected) != 0;
    state.focused = (opt.state & QStyle::State_HasFocus) != 0;
    state.row = index.row();
    state.column = index.column();
    QFont font = opt.font;
    QBrush brush = opt.backgroundBrush;
    if (grid_->OnCalcCellColors) {
      TField* field = model_->FieldAt(index.column());
      // The event reads the painted record, as the dataset's current record.
      model_->WithRecord(index.row(), [&]() {
        grid_->OnCalcCellColors(grid_, field, state, state.selected, font, brush);
      });
    }
    opt.font = font;
    if (brush.style() != Qt::NoBrush) {
      // The event's brush is the cell's colour, the active record included.
      opt.backgroundBrush = brush;
      opt.state &= ~QStyle::State_Selected;
    }
    if (grid_->ReadOnlyFieldColor.isValid()) {
      opt.palette.setColor(QPalette::Text, grid_->ReadOnlyFieldColor);
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  }

 private:
  TurDBGrid* grid_;
  DataSetModel* model_;
};

}  // namespace

TurDBGrid::TurDBGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this)) {
  setModel(model_);
  setItemDelegate(new GridCellDelegate(this, model_));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  setWordWrap(true);
  setShowGrid(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumHeight(kCornerSize);
  verticalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumWidth(kCornerSize);

  model_->TitleStyle = [this](int column, QFont& font, QBrush& brush, Qt::Alignment& alignment) {
    font = TitleFont;
    if (TitleColor.isValid()) brush = TitleColor;
    if (OnCalcTitleAttributes) {
      TField* field = model_->FieldAt(column);
      OnCalcTitleAttributes(this, field ? field->FieldName() : std::string(), font, brush,
                            alignment);
    }
  };
  model_->TitleIcon = [this](int column) {
    if (!OnCalcTitleImage) return QIcon();
    GridTitleImageAttributes attributes;
    OnCalcTitleImage(this, model_->FieldAt(column), attributes);
    if (attributes.imageIndex < 0) return QIcon();
    return style()->standardIcon(attributes.imageIndex % 2 == 0 ? QStyle::SP_ArrowUp
                                                                : QStyle::SP_ArrowDown);
  };

  // The corner button takes the place of the table's own corner button, above the record
  // indicator column.
  setCornerButtonEnabled(false);
  corner_ = new QToolButton(this);
  corner_->setObjectName(QStringLiteral("CornerButton"));
  corner_->setAutoRaise(true);
  corner_->setFixedSize(kCornerSize, kCornerSize);
  corner_->setIconSize(QSize(16, 16));
  corner_->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  corner_->setFocusPolicy(Qt::NoFocus);
  auto placeCorner = [this]() {
    corner_->move(frameWidth(), frameWidth());
    corner_->raise();
  };
  placeCorner();
  connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, placeCorner);
  connect(verticalHeader(), &QHeaderView::geometriesChanged, this, placeCorner);

  // Column widths follow the fields whenever the rows are read again, and are never narrower
  // than their titles.
  connect(model_, &QAbstractItemModel::modelReset, this, [this]() {
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < model_->columnCount(); ++column) {
      const TField* field = model_->FieldAt(column);
      setColumnWidth(column, std::max(field->DisplayWidth * charWidth + 8,
                                      horizontalHeader()->sectionSizeHint(column)));
    }
    updateGeometry();  // the size hint follows the columns
    // The dataset's current record is the grid's active row.
    const TDataSet* dataSet = model_->DataSet();
    if (dataSet != nullptr && dataSet->RecNo() >= 0) {
      selectionModel()->setCurrentIndex(
          model_->index(dataSet->RecNo(), 0),
          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
  });
  // The selected row is the dataset's current record.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) model_->MoveToRow(current.row());
          });
}

TurDBGrid::~TurDBGrid() {
  // The headers and the model outlive this part of the grid while the view is torn down;
  // they must not call back into it.
  horizontalHeader()->disconnect(this);
  verticalHeader()->disconnect(this);
  selectionModel()->disconnect(this);
  model_->disconnect(this);
}

void TurDBGrid::SetDataSource(TDataSource* source) {
  source_ = source;
  Refresh();
}

void TurDBGrid::Refresh() {
  TDataSet* dataSet = source_ != nullptr ? source_->DataSet : nullptr;
  if (model_->DataSet() != dataSet) {
    model_->SetDataSet(dataSet);
  } else {
    model_->Refresh();
  }
}

void TurDBGrid::GridColor(TField*, const GridDrawState& state, QFont&, QBrush& brush, bool, bool) {
  // The grid has neither index nor fixed data columns, so the two flags select nothing more.
  if (DataColor.isValid()) brush = DataColor;
  if (AlternateRowColor.isValid() && state.row % 2 == 1) brush = AlternateRowColor;
  if (ActiveRecordColor.isValid() && state.selected) brush = ActiveRecordColor;
}

void TurDBGrid::GridTitleColor(QBrush& brush, const std::string&) {
  if (TitleColor.isValid()) brush = TitleColor;
}

void TurDBGrid::ShowImage(TField*, GridTitleImageAttributes& attributes) {
  // The host shows no title images.
  attributes.imageIndex = -1;
}

QSize TurDBGrid::sizeHint() const {
  constexpr int kRowsShown = 10;
  int width = 2 * frameWidth() +
              std::max(verticalHeader()->sizeHint().width(), verticalHeader()->minimumWidth()) +
              verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < model_->columnCount(); ++column) width += columnWidth(column);
  const int height = 2 * frameWidth() + horizontalHeader()->sizeHint().height() +
                     horizontalScrollBar()->sizeHint().height() +
                     kRowsShown * verticalHeader()->defaultSectionSize();
  return {width, height};
}

bool TurDBGrid::focusNextPrevChild(bool next) {
  // Tab moves between the cells while there is a cell to go to.
  const QModelIndex current = currentIndex();
  const bool atEdge =
      !current.isValid() || (next ? current.row() == model_->rowCount() - 1 &&
                                        current.column() == model_->columnCount() - 1
                                  : current.row() == 0 && current.column() == 0);
  if (!tabKeyNavigation() || !isVisible() || !isEnabled())
    return QTableView::focusNextPrevChild(next);
  if (atEdge) return LeaveGrid(next);
  setCurrentIndex(moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier));
  return true;
}

void TurDBGrid::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
    LeaveGrid(true);
  } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) {
    LeaveGrid(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
  } else {
    QTableView::keyPressEvent(event);
    return;
  }
  event->accept();
}

bool TurDBGrid::LeaveGrid(bool forward) { return QAbstractScrollArea::focusNextPrevChild(forward); }

std::vector<TField*> TurDBGrid::VisibleFields() const {
  return DataSetModel::VisibleFieldsOf(source_ != nullptr ? source_->DataSet : nullptr);
}

}  // namespace host
