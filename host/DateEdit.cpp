// The date edit: its own label, an editor masked as "YYYY/MM/DD" and a lookup button.
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>

#include "host/Controls.h"
#include "host/Forms.h"
#include "host/KeyCodes.h"

namespace host {

namespace {

std::string DigitsOf(const QString& text) {
  std::string digits;
  for (QChar c : text) {
    if (c.isDigit()) digits += static_cast<char>(c.unicode());
  }
  return digits;
}

// The form that hosts `widget`, if any: it handles the field's lookup.
TfrmRadical* EnclosingForm(QWidget* widget) {
  for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* form = qobject_cast<TfrmRadical*>(w)) return form;
  }
  return nullptr;
}

}  // namespace

TurDateEdit::TurDateEdit(QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this)),
      edit_(new TurEdit(this)),
      button_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(label_);
  layout->addWidget(edit_);
  layout->addWidget(button_);
  // As wide as a date, "2004/12/31", with room for the frame and the cursor.
  edit_->setFixedWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) +
                       4 * edit_->fontMetrics().averageCharWidth());
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

  label_->setBuddy(edit_);
  edit_->setInputMask(QStringLiteral("9999/99/99;_"));
  edit_->setMaxLength(10);
  edit_->installEventFilter(this);
  button_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  button_->setFocusPolicy(Qt::NoFocus);
  setFocusProxy(edit_);

  connect(button_, &QToolButton::clicked, this, [this]() { emit dialogRequested(); });
  // The form that holds the field answers both requests with its lookup (OpenF2Window).
  connect(this, &TurDateEdit::lookupRequested, this, [this](quint16 key) {
    if (TfrmRadical* form = EnclosingForm(this)) {
      form->Guard([form, key, this]() {
        quint16 code = key;
        form->OpenF2Window(code, this);
      });
    }
  });
  connect(this, &TurDateEdit::dialogRequested, this, [this]() {
    if (TfrmRadical* form = EnclosingForm(this)) {
      form->Guard([form, this]() { form->urDBButtonEditDialog(this); });
    }
  });
}

std::string TurDateEdit::Text() const {
  std::string digits = DigitsOf(edit_->text());
  return digits.size() == 8 ? digits : std::string();
}

std::string TurDateEdit::EnteredText() const { return DigitsOf(edit_->text()); }

void TurDateEdit::SetText(const std::string& text) {
  // The editor's mask places the separators; give it the digits with them in place.
  const std::string digits = DigitsOf(QString::fromStdString(text));
  QString shown;
  for (std::size_t i = 0; i < digits.size() && i < 8; ++i) {
    if (i == 4 || i == 6) shown += QLatin1Char('/');
    shown += QLatin1Char(digits[i]);
  }
  edit_->setText(shown);
}

void TurDateEdit::SetBorderColor(const QColor& color) {
  static_cast<TurEdit*>(edit_)->SetBorderColor(color);
}

bool TurDateEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (HotKey != 0 && key->modifiers() == Qt::NoModifier && VirtualKeyOf(key->key()) == HotKey) {
      // Taken here, so the form does not see the same key again.
      key->accept();
      emit lookupRequested(static_cast<quint16>(HotKey));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace host
