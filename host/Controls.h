#pragma once
// The control package on Qt Widgets: edits, the date edit, check box, page control, the
// map-list combo box, the data grid and colours given as Windows colour numbers.
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <string>

#include "host/Connection.h"
#include "host/DataSet.h"
#include "host/Export.h"

namespace host {

// A Windows colour value, red in the low byte (15653054 is red 190, green 216, blue 238).
VOLHOST_API QColor ColorFromTColor(int tcolor);
// Named colours of the platform.
VOLHOST_API QColor NamedColor(const std::string& name);  // "clGreen", "clBtnFace", "clNavy"...

// Gives the focus to the first control inside `container`, in Tab order, that takes it;
// false when there is none.
VOLHOST_API bool FocusFirstControl(QWidget* container);

// Controls whose text the host can read and write (PutDatas).
class VOLHOST_API TextControl {
 public:
  virtual ~TextControl() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

class VOLHOST_API TurEdit : public QLineEdit, public TextControl {
  Q_OBJECT
 public:
  explicit TurEdit(QWidget* parent = nullptr);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SetBorderColor(const QColor& color);
  void SetBorderless(bool borderless);
};

// A date edit. Text() is the date "YYYYMMDD" (empty when nothing is typed); it is shown with
// "/" between year, month and day, and at most 10 characters are typed. Its hot key (F2 =
// 113 by default) and its button ask the form for the field's lookup.
class VOLHOST_API TurDateEdit : public QWidget, public TextControl {
  Q_OBJECT
 public:
  explicit TurDateEdit(QWidget* parent = nullptr);
  // The date "YYYYMMDD" once all eight digits are in; the empty text while the date is typed
  // only in part.
  std::string Text() const override;
  // The digits typed so far, a partial date included, for a message that names them.
  std::string EnteredText() const;
  void SetText(const std::string& text) override;
  void SetBorderColor(const QColor& color);
  // The field's own label, a sub-control shown on its left.
  QLabel* EditLabel() const { return label_; }
  QLineEdit* Editor() const { return edit_; }
  QToolButton* Button() const { return button_; }
  int HotKey = 113;

 signals:
  // The hot key was pressed in the field (key code) or its button was clicked.
  void lookupRequested(quint16 key);
  void dialogRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;
  QLineEdit* edit_;
  QToolButton* button_;
};

// A note of the host under a warning of a form: what the host knows about it and how to go
// on. It follows the warning: each time the warning is shown, the note asks `explain` for its
// text and shows it (nothing for an empty text, or when `explain` fails); when the warning is
// hidden, so is the note.
class VOLHOST_API TurHostNote : public QLabel {
  Q_OBJECT
 public:
  TurHostNote(QWidget* warning, std::function<std::string()> explain, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  QWidget* warning_;
  std::function<std::string()> explain_;
};

class VOLHOST_API TurCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit TurCheckBox(const QString& caption = {}, QWidget* parent = nullptr);
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }
};

// A page control whose tabs can be hidden, so that a wizard moves between pages by buttons.
class VOLHOST_API TurPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TurPageControl(QWidget* parent = nullptr);
  // Adds a page (a tab sheet) with its caption and returns it.
  QWidget* AddPage(const std::string& name, const std::string& caption);
  int PageCount() const { return count(); }
  QWidget* Pages(int index) const { return widget(index); }
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePageIndex(int index);
  void SetTabVisible(int index, bool visible);

  // Large enough for every page, also for pages whose tabs are hidden.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  // With its tabs hidden, Ctrl+Tab and Ctrl+Page Up/Down do not change the page (a wizard
  // moves by its buttons): Ctrl+Tab moves the focus like Tab.
  void keyPressEvent(QKeyEvent* event) override;
};

// Our map-list combo box: each item is "shown<TAB>value"; it shows the shown part
// of the selected item and GetValue() gives its value part.
class VOLHOST_API TwwDBComboBox : public QComboBox, public TextControl {
  Q_OBJECT
 public:
  explicit TwwDBComboBox(QWidget* parent = nullptr);
  void ClearItems();
  void AddItem(const std::string& item);  // "shown\tvalue"
  int ItemCount() const { return count(); }
  std::string Item(int index) const;
  // Value part of the selected item; empty when nothing is selected.
  std::string GetValue() const;
  // Shown part of the item whose value is `value`; empty when no item has it.
  std::string GetComboDisplay(const std::string& value) const;
  // The shown text; setting it selects the item shown so (or nothing when none matches).
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void SetBorderColor(const QColor& color);
  bool ClearKeyEnabled = false;

 private:
  std::vector<std::string> values_;
};

// Drawing state of a grid cell as the grid events see it.
struct GridDrawState {
  bool selected = false;
  bool focused = false;
  int row = 0;
  int column = 0;
};

struct GridTitleImageAttributes {
  int imageIndex = -1;
  Qt::Alignment alignment = Qt::AlignLeft;
};

class DataSetModel;

// The host's data grid: columns from the visible fields of its data source's dataset, title
// and cell colours through events, and a corner button over the record indicator.
class VOLHOST_API TurDBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TurDBGrid(QWidget* parent = nullptr);
  ~TurDBGrid() override;

  void SetDataSource(TDataSource* source);
  TDataSource* DataSource() const { return source_; }
  // Re-reads the dataset (after it was opened or changed).
  void Refresh();

  // Host colours: fill the font and brush of a data cell, of a title cell, and a title image.
  void GridColor(TField* field, const GridDrawState& state, QFont& font, QBrush& brush,
                 bool useIndexColor, bool useFixedColor);
  void GridTitleColor(QBrush& brush, const std::string& fieldName);
  void ShowImage(TField* field, GridTitleImageAttributes& attributes);

  // Grid events, called per painted data cell and per title cell.
  std::function<void(QObject* sender, TField* field, const GridDrawState& state, bool highlight,
                     QFont& font, QBrush& brush)>
      OnCalcCellColors;
  std::function<void(QObject* sender, const std::string& fieldName, QFont& font, QBrush& brush,
                     Qt::Alignment& alignment)>
      OnCalcTitleAttributes;
  std::function<void(QObject* sender, TField* field, GridTitleImageAttributes& attributes)>
      OnCalcTitleImage;

  // The corner button above the record indicator column.
  QToolButton* CornerButton() const { return corner_; }

  // Host settings (SetGrid) and the form design's colours.
  QColor TitleColor;
  QColor DataColor;
  QColor AlternateRowColor;
  QColor ActiveRecordColor;
  QColor IndexFieldColor;
  QColor FixedFieldColor;
  QColor ReadOnlyFieldColor;
  QFont TitleFont;

  // The visible fields of the dataset, in field order (the grid's columns).
  std::vector<TField*> VisibleFields() const;

  // Wide enough for every column, high enough for a few rows.
  QSize sizeHint() const override;

 protected:
  // With Tab navigation on, Tab moves from cell to cell and leaves the grid past its last cell
  // (Shift+Tab before its first); Ctrl+Tab, Ctrl+Shift+Tab and Esc leave it at once.
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Gives the focus to the control after (or before) the grid.
  bool LeaveGrid(bool forward);

  TDataSource* source_ = nullptr;
  DataSetModel* model_ = nullptr;
  QToolButton* corner_ = nullptr;
};

}  // namespace host
