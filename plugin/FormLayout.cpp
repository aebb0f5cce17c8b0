// The form's controls: the page control with its two wizard pages above the bottom bar of
// four buttons.
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "data/MessageCodes.h"
#include "data/Names.h"
#include "plugin/FrmVOLda28.h"

namespace volda28 {

namespace {

constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 28;
constexpr int kWarningPictureSize = 32;

// A button of the bar; Alt with `key` presses it, as its tip says (the caption stays as laid
// out, without a mnemonic).
QPushButton* MakeBarButton(QWidget* bar, const char* name, const QString& caption, Qt::Key key) {
  auto* button = new QPushButton(caption, bar);
  button->setObjectName(QString::fromLatin1(name));
  button->setFixedSize(kButtonWidth, kButtonHeight);
  button->setAutoDefault(false);
  button->setShortcut(QKeySequence(Qt::ALT | key));
  button->setToolTip(QStringLiteral("%1 (%2)").arg(
      caption, button->shortcut().toString(QKeySequence::NativeText)));
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A warning picture with its text on the right.
QHBoxLayout* WarningRow(QLabel* picture, QLabel* text) {
  auto* row = new QHBoxLayout();
  row->addWidget(picture);
  row->addWidget(text, 1);
  return row;
}

}  // namespace

void TfrmVOLda28::BuildLayout() {
  setWindowTitle(QStringLiteral("期间损益结转"));
  resize(640, 460);

  // Page control with hidden tabs: the wizard moves between its pages by the buttons.
  pgBatch = new host::TurPageControl(this);
  pgBatch->setObjectName(QStringLiteral("pgBatch"));
  pgBatch->setDocumentMode(true);  // flat, no frame around the pages
  tbsStep1 = pgBatch->AddPage("tbsStep1", "选择结转类型");
  tbsStep2 = pgBatch->AddPage("tbsStep2", "生成凭证");
  ClientLayout()->addWidget(pgBatch, 1);

  // Page one: the transfer month above the account grid.
  auto* pageOne = new QVBoxLayout(tbsStep1);
  auto* monthStrip = new QHBoxLayout();
  lblMonth = MakeLabel(tbsStep1, "lblMonth", QStringLiteral("转账年月"));
  txtMonth = new host::TurEdit(tbsStep1);
  txtMonth->setObjectName(QStringLiteral("txtMonth"));
  txtMonth->SetBorderless(true);
  txtMonth->setEnabled(false);
  monthStrip->addWidget(lblMonth);
  monthStrip->addWidget(txtMonth);
  monthStrip->addStretch(1);
  pageOne->addLayout(monthStrip);
  gdData = new host::TurDBGrid(tbsStep1);
  gdData->setObjectName(QStringLiteral("gdData"));
  pageOne->addWidget(gdData, 1);

  // Page two: the two warnings, then the voucher date, type and direction option.
  const QPixmap warning = style()
                              ->standardIcon(QStyle::SP_MessageBoxWarning)
                              .pixmap(kWarningPictureSize, kWarningPictureSize);
  auto* pageTwo = new QVBoxLayout(tbsStep2);
  img01 = MakeLabel(tbsStep2, "img01", {});
  img01->setPixmap(warning);
  lbl01 = MakeLabel(tbsStep2, "lbl01", QStringLiteral("转帐凭证编码方式不能为：手动编号。"));
  img02 = MakeLabel(tbsStep2, "img02", {});
  img02->setPixmap(warning);
  lbl02 = MakeLabel(tbsStep2, "lbl02", QString::fromUtf8(data::kTextUnpostedInPeriod));
  pageTwo->addLayout(WarningRow(img01, lbl01));
  pageTwo->addLayout(WarningRow(img02, lbl02));
  // Under the warning, the host names the unposted vouchers and says how to post them.
  auto* unposted = new host::TurHostNote(
      lbl02,
      [this] {
        return DECoder().ExplainValidation(data::kVoucherHeaders, data::kValidateUnposted);
      },
      tbsStep2);
  unposted->setObjectName(QStringLiteral("lbl02Note"));
  unposted->setContentsMargins(kWarningPictureSize + 6, 0, 0, 0);
  pageTwo->addWidget(unposted);

  edDate = new host::TurDateEdit(tbsStep2);
  edDate->setObjectName(QStringLiteral("edDate"));
  edDate->EditLabel()->setText(QStringLiteral("结转凭证日期"));
  // The fields keep the width of what they hold; the rest of the row stays empty.
  auto* dateRow = new QHBoxLayout();
  dateRow->addWidget(edDate);
  dateRow->addStretch(1);
  pageTwo->addLayout(dateRow);

  auto* typeRow = new QHBoxLayout();
  lblVoucherType = MakeLabel(tbsStep2, "lblVoucherType", QStringLiteral("结转凭证类别"));
  cboVoucherType = new host::TwwDBComboBox(tbsStep2);
  cboVoucherType->setObjectName(QStringLiteral("cboVoucherType"));
  cboVoucherType->setMaxVisibleItems(8);
  cboVoucherType->ClearKeyEnabled = false;
  lblVoucherType->setBuddy(cboVoucherType);
  typeRow->addWidget(lblVoucherType);
  typeRow->addWidget(cboVoucherType);
  typeRow->addStretch(1);
  pageTwo->addLayout(typeRow);

  chkType = new host::TurCheckBox(QStringLiteral("按本期余额的相反方向结转"), tbsStep2);
  chkType->setObjectName(QStringLiteral("chkType"));
  chkType->SetChecked(false);
  pageTwo->addWidget(chkType);
  pageTwo->addStretch(1);

  // Bottom bar, buttons on the right.
  pnlBar = new QWidget(this);
  pnlBar->setObjectName(QStringLiteral("pnlBar"));
  auto* bar = new QHBoxLayout(pnlBar);
  bar->addStretch(1);
  btnPrior = MakeBarButton(pnlBar, "btnPrior", QStringLiteral("上一步"), Qt::Key_B);
  btnNext = MakeBarButton(pnlBar, "btnNext", QStringLiteral("下一步"), Qt::Key_N);
  btnGenData = MakeBarButton(pnlBar, "btnGenData", QStringLiteral("生成凭证"), Qt::Key_G);
  btnExit = MakeBarButton(pnlBar, "btnExit", QStringLiteral("退出"), Qt::Key_X);
  for (QPushButton* button : {btnPrior, btnNext, btnGenData, btnExit}) bar->addWidget(button);
  ClientLayout()->addWidget(pnlBar);

  Bind(btnPrior, &QPushButton::clicked, [this] { btnPriorClick(btnPrior); });
  Bind(btnNext, &QPushButton::clicked, [this] { btnNextClick(btnNext); });
  Bind(btnGenData, &QPushButton::clicked, [this] { btnGenDataClick(btnGenData); });
  Bind(btnExit, &QPushButton::clicked, [this] { btnExitClick(btnExit); });
}

}  // namespace volda28
