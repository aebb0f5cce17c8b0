// The simple controls of the package: the edit, the check box, the page control and the
// map-list combo box.
#include "host/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTabBar>

namespace host {

namespace {

// Property names under which a control keeps its border settings between calls.
constexpr const char* kBorderColorProperty = "volBorderColor";
constexpr const char* kBorderlessProperty = "volBorderless";

// A style sheet that draws the border of `widget` (a QLineEdit or a QComboBox) in the colour
// kept on it, or none when it is borderless. Without either, the platform's look stays.
void ApplyBorderStyle(QWidget* widget, const char* selector) {
  const QColor color = widget->property(kBorderColorProperty).value<QColor>();
  const bool borderless = widget->property(kBorderlessProperty).toBool();
  QString sheet;
  if (borderless) {
    sheet = QStringLiteral("%1 { border: none; background: transparent; }").arg(selector);
  } else if (color.isValid()) {
    // A coloured border hides the platform's focus frame, so the focus thickens it.
    // A combo box drops its list down below itself, as long as its items, rather than over
    // itself, where a style sheet leaves the list too short for its items.
    sheet = QStringLiteral(
                "%1 { border: 1px solid %2; padding: 1px; %3 }"
                " %1:focus { border: 2px solid palette(highlight); padding: 0px; }")
                .arg(selector, color.name(),
                     QLatin1String(selector) == QLatin1String("QComboBox")
                         ? QStringLiteral("combobox-popup: 0;")
                         : QString());
  }
  widget->setStyleSheet(sheet);
}

}  // namespace

bool FocusFirstControl(QWidget* container) {
  // The window's focus chain in Tab order, from the container on.
  for (QWidget* w = container->nextInFocusChain(); w != container; w = w->nextInFocusChain()) {
    // A page control hands its focus to its tab bar, which a wizard hides.
    QWidget* target = w;
    while (target->focusProxy() != nullptr) target = target->focusProxy();
    if (container->isAncestorOf(w) && (target->focusPolicy() & Qt::TabFocus) &&
        target->isVisibleTo(container->window()) && target->isEnabled()) {
      target->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return false;
}

// --- TurEdit -------------------------------------------------------------------------------

TurEdit::TurEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TurEdit::Text() const { return text().toStdString(); }

void TurEdit::SetText(const std::string& text) { setText(QString::fromStdString(text)); }

void TurEdit::SetBorderColor(const QColor& color) {
  setProperty(kBorderColorProperty, color);
  ApplyBorderStyle(this, "QLineEdit");
}

void TurEdit::SetBorderless(bool borderless) {
  setProperty(kBorderlessProperty, borderless);
  setFrame(!borderless);
  ApplyBorderStyle(this, "QLineEdit");
}

// --- TurHostNote ---------------------------------------------------------------------------

TurHostNote::TurHostNote(QWidget* warning, std::function<std::string()> explain, QWidget* parent)
    : QLabel(parent), warning_(warning), explain_(std::move(explain)) {
  setWordWrap(true);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  hide();
  warning_->installEventFilter(this);
}

void TurHostNote::Refresh() {
  std::string text;
  try {
    text = explain_ ? explain_() : std::string();
  } catch (...) {
    // A note that cannot be made leaves the warning as the form has it.
  }
  setText(QString::fromStdString(text));
  setVisible(!text.empty());
}

bool TurHostNote::eventFilter(QObject* watched, QEvent* event) {
  if (watched == warning_) {
    // Shown: when the form shows it, or when its page comes into view.
    if (event->type() == QEvent::Show) Refresh();
    if (event->type() == QEvent::HideToParent) hide();
  }
  return QLabel::eventFilter(watched, event);
}

// --- TurCheckBox ---------------------------------------------------------------------------

TurCheckBox::TurCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

// --- TurPageControl ------------------------------------------------------------------------

TurPageControl::TurPageControl(QWidget* parent) : QTabWidget(parent) {
  // The focus goes along to the page shown, to its first control that takes it.
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* page = widget(index);
    if (page == nullptr || !isVisible()) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !page->isAncestorOf(focus)) FocusFirstControl(page);
  });
}

QWidget* TurPageControl::AddPage(const std::string& name, const std::string& caption) {
  auto* page = new QWidget(this);
  page->setObjectName(QString::fromStdString(name));
  addTab(page, QString::fromStdString(caption));
  return page;
}

void TurPageControl::SetActivePageIndex(int index) { setCurrentIndex(index); }

void TurPageControl::SetTabVisible(int index, bool visible) {
  // Hiding the active page's tab must not change the active page: a wizard hides every tab
  // and then moves between its pages by index.
  const int active = currentIndex();
  setTabVisible(index, visible);
  if (active >= 0 && currentIndex() != active) setCurrentIndex(active);
  bool anyVisible = false;
  for (int i = 0; i < count(); ++i) anyVisible = anyVisible || isTabVisible(i);
  tabBar()->setVisible(anyVisible);
  // Without tabs the page control has nothing to focus: Tab goes past it to the pages.
  setFocusPolicy(anyVisible ? Qt::TabFocus : Qt::NoFocus);
}

// Qt's page control sizes itself by the pages whose tabs show.
QSize TurPageControl::sizeHint() const {
  QSize size = QTabWidget::sizeHint();
  for (int i = 0; i < count(); ++i) size = size.expandedTo(widget(i)->sizeHint());
  return size;
}

QSize TurPageControl::minimumSizeHint() const {
  QSize size = QTabWidget::minimumSizeHint();
  for (int i = 0; i < count(); ++i) size = size.expandedTo(widget(i)->minimumSizeHint());
  return size;
}

void TurPageControl::keyPressEvent(QKeyEvent* event) {
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  const int key = event->key();
  const bool pageKey = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp ||
                       key == Qt::Key_PageDown;
  if (control && pageKey && tabBar()->isHidden()) {
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
      focusNextPrevChild(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
    event->accept();
    return;
  }
  QTabWidget::keyPressEvent(event);
}

// --- TwwDBComboBox -------------------------------------------------------------------------

TwwDBComboBox::TwwDBComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setMaxVisibleItems(8);
  setInsertPolicy(QComboBox::NoInsert);
  // As wide as its longest item, at least a few characters: never a field across the page.
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  setMinimumContentsLength(8);
}

void TwwDBComboBox::ClearItems() {
  clear();
  values_.clear();
}

void TwwDBComboBox::AddItem(const std::string& item) {
  // "shown<TAB>value"; an item without a tab is its own value.
  const auto tab = item.find('\t');
  const std::string shown = tab == std::string::npos ? item : item.substr(0, tab);
  const std::string value = tab == std::string::npos ? item : item.substr(tab + 1);
  const int before = currentIndex();
  values_.push_back(value);
  addItem(QString::fromStdString(shown), QString::fromStdString(item));
  // A plain combo box selects its first item; the map list starts with nothing selected.
  if (before < 0) setCurrentIndex(-1);
}

std::string TwwDBComboBox::Item(int index) const {
  return itemData(index).toString().toStdString();
}

std::string TwwDBComboBox::GetValue() const {
  const int index = currentIndex();
  if (index < 0 || index >= static_cast<int>(values_.size())) return {};
  return values_[static_cast<std::size_t>(index)];
}

std::string TwwDBComboBox::GetComboDisplay(const std::string& value) const {
  for (std::size_t i = 0; i < values_.size(); ++i) {
    if (values_[i] == value) return itemText(static_cast<int>(i)).toStdString();
  }
  return {};
}

std::string TwwDBComboBox::Text() const {
  return currentIndex() < 0 ? std::string() : currentText().toStdString();
}

void TwwDBComboBox::SetText(const std::string& text) {
  const int index = text.empty() ? -1
                                 : findText(QString::fromStdString(text),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
  setCurrentIndex(index);
}

void TwwDBComboBox::SetBorderColor(const QColor& color) {
  setProperty(kBorderColorProperty, color);
  ApplyBorderStyle(this, "QComboBox");
}

}  // namespace host
