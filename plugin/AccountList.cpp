// The account list of page one: the carry-forward accounts with their profit accounts, the
// auxiliary items of both, and the grid that shows them.
#include <QLayout>
#include <QPointer>
#include <QStyle>

#include "data/Statements.h"
#include "host/Errors.h"
#include "plugin/FrmVOLda28.h"
#include "wizard/AccountGridDesign.h"
#include "wizard/AuxiliaryItems.h"

namespace volda28 {

namespace {

// One field of the account list as the form design declares it.
struct AccountListField {
  const char* name;
  host::TFieldKind kind;
  int size;
  const char* title;  // nullptr: hidden
  int width;
  // The form's pointer for this field, as a pointer to member, so that one loop can create the
  // fields and fill the pointers.
  host::TField* TfrmVOLda28::*member;
};

using K = host::TFieldKind;
using F = TfrmVOLda28;

// In dataset order; the six with a title are the grid's columns.
const AccountListField kAccountListFields[] = {
    {"ANBA001", K::Data, 10, "损益科目编号", 10, &F::ADODataSet1ANBA001},
    {"ANBA004", K::Data, 40, "损益科目名称", 40, &F::ADODataSet1ANBA004},
    {"AINFO", K::Calculated, 5, "辅助账项", 20, &F::ADODataSet1AINFO},
    {"ANBA031", K::Data, 10, "本年利润科目编号", 10, &F::ADODataSet1ANBA031},
    {"ANBA031C", K::Data, 40, "本年利润科目名称", 40, &F::ADODataSet1ANBA031C},
    {"BINFO", K::Calculated, 5, "辅助账项", 20, &F::ADODataSet1BINFO},
    {"ANBA012", K::Data, 1, nullptr, 1, &F::ADODataSet1ANBA012},
    {"ANBA017", K::Data, 1, nullptr, 1, &F::ADODataSet1ANBA017},
    {"ANBA019", K::Data, 1, nullptr, 1, &F::ADODataSet1ANBA019},
    {"ANBA018", K::Data, 1, nullptr, 1, &F::ADODataSet1ANBA018},
    {"ANBA023", K::Data, 20, nullptr, 20, &F::ADODataSet1ANBA023},
    {"BNBA012", K::Data, 1, nullptr, 1, &F::ADODataSet1BNBA012},
    {"BNBA017", K::Data, 1, nullptr, 1, &F::ADODataSet1BNBA017},
    {"BNBA019", K::Data, 1, nullptr, 1, &F::ADODataSet1BNBA019},
    {"BNBA018", K::Data, 1, nullptr, 1, &F::ADODataSet1BNBA018},
    {"BNBA023", K::Data, 20, nullptr, 20, &F::ADODataSet1BNBA023},
};

// The grid events deliver their sender as a plain QObject. The cast checks that it really is a
// grid, and a null sender fails it too, so the handlers below never work on a null grid.
host::TurDBGrid& GridOf(QObject* sender) {
  auto* grid = qobject_cast<host::TurDBGrid*>(sender);
  if (!grid) {
    throw host::HostError(std::string("Grid event from a ") +
                          (sender ? sender->metaObject()->className() : "null sender") +
                          ", not a TurDBGrid");
  }
  return *grid;
}

}  // namespace

// Sets up the dataset, its fields, the grid's events and the corner button, but reads no data:
// BeforeStart connects the dataset and opens it. Controls that already exist are reused, such as
// the grid that BuildLayout made.
void TfrmVOLda28::BuildAccountList() {
  if (!ADODataSet1) ADODataSet1 = new host::TADODataSet(this);
  ADODataSet1->setObjectName("ADODataSet1");
  ADODataSet1->CommandText = data::kSelectAccountList;
  ADODataSet1->CursorType = host::TCursorType::ctStatic;
  for (const AccountListField& f : kAccountListFields) {
    host::TField& field = ADODataSet1->AddField(f.name, host::FieldType::Text, f.size, f.kind);
    field.DisplayWidth = f.width;
    field.Visible = f.title != nullptr;
    if (f.title) field.DisplayLabel = f.title;
    // The calculated-field handler reads and writes through these pointers, so they must be filled
    // before the dataset opens.
    this->*f.member = &field;
  }
  ADODataSet1->OnCalcFields = [this](host::TDataSet& dataSet) { ADODataSet1CalcFields(dataSet); };
  // One handler serves both AINFO and BINFO, because it works only on the field it is passed.
  const auto getText = [this](host::TField& field, std::string& text, bool displayText) {
    ADODataSet1AINFOGetText(field, text, displayText);
  };
  ADODataSet1AINFO->OnGetText = getText;
  ADODataSet1BINFO->OnGetText = getText;

  if (!DataSource1) DataSource1 = new host::TDataSource(this);
  DataSource1->setObjectName("DataSource1");

  // Skipped after BuildLayout, which has already placed a grid on page one; a second one would be
  // added beside it.
  if (!gdData) {
    gdData = new host::TurDBGrid(tbsStep1);
    if (tbsStep1 && tbsStep1->layout()) tbsStep1->layout()->addWidget(gdData);
  }
  gdData->setObjectName("gdData");
  ApplyAccountGridDesign(*gdData);
  // The three grid events run their handlers inside Guard, since GridOf can throw while the grid
  // is painting.
  gdData->OnCalcCellColors = [this](QObject* sender, host::TField* field,
                                    const host::GridDrawState& state, bool highlight, QFont& font,
                                    QBrush& brush) {
    Guard([&] { gdDataCalcCellColors(sender, field, state, highlight, font, brush); });
  };
  gdData->OnCalcTitleAttributes = [this](QObject* sender, const std::string& fieldName, QFont& font,
                                         QBrush& brush, Qt::Alignment& alignment) {
    Guard([&] { gdDataCalcTitleAttributes(sender, fieldName, font, brush, alignment); });
  };
  gdData->OnCalcTitleImage = [this](QObject* sender, host::TField* field,
                                    host::GridTitleImageAttributes& attributes) {
    Guard([&] { gdDataCalcTitleImage(sender, field, attributes); });
  };

  // The events set above hold a raw pointer to the form, so they must be cleared before it is
  // gone. The action itself captures no form pointer, and each QPointer turns null once its object
  // is deleted, so it works whichever of them goes first.
  FDetachAccountList = host::ScopedAction([grid = QPointer<host::TurDBGrid>(gdData),
                                           dataSet = QPointer<host::TADODataSet>(ADODataSet1)] {
    if (grid) {
      grid->OnCalcCellColors = nullptr;
      grid->OnCalcTitleAttributes = nullptr;
      grid->OnCalcTitleImage = nullptr;
    }
    if (dataSet) {
      dataSet->OnCalcFields = nullptr;
      // Clears the event on all fields, not just on the two that were given one, so the loop needs
      // no field names.
      for (std::size_t i = 0; i < dataSet->FieldCount(); ++i)
        dataSet->Fields(i).OnGetText = nullptr;
    }
  });

  // The grid supplies the button; when it has none, the setup below is skipped.
  if (!gdDataButton) gdDataButton = gdData->CornerButton();
  if (gdDataButton) {
    gdDataButton->setObjectName("gdDataButton");
    gdDataButton->setAutoRaise(true);
    gdDataButton->setFixedSize(24, 24);
    // An icon the button already has is kept.
    if (gdDataButton->icon().isNull())
      gdDataButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The handler captures its own copy of the pointer, so it passes on the button it was bound to
    // even if the member changes later.
    QToolButton* button = gdDataButton;
    Bind(button, &QToolButton::clicked, [this, button] { gdDataButtonClick(button); });
  }
}

// Fills the two calculated fields from the hidden columns of the same row: the ANBA columns give
// AINFO and the BNBA columns give BINFO. The flags go in the order 012, 017, 019, 018, 023, with
// 019 before 018. Both lists must keep the same order, since AuxiliaryFlags receives the values
// without their names.
void TfrmVOLda28::ADODataSet1CalcFields(host::TDataSet& /*dataSet*/) {
  ADODataSet1AINFO->SetAsString(
      AuxiliaryFlags({ADODataSet1ANBA012->AsString(), ADODataSet1ANBA017->AsString(),
                      ADODataSet1ANBA019->AsString(), ADODataSet1ANBA018->AsString(),
                      ADODataSet1ANBA023->AsString()}));
  ADODataSet1BINFO->SetAsString(
      AuxiliaryFlags({ADODataSet1BNBA012->AsString(), ADODataSet1BNBA017->AsString(),
                      ADODataSet1BNBA019->AsString(), ADODataSet1BNBA018->AsString(),
                      ADODataSet1BNBA023->AsString()}));
}

// The field keeps the flags that ADODataSet1CalcFields stored; only the text handed out is
// replaced by the item names. The display mode is ignored, so the text is the same for showing and
// for editing.
void TfrmVOLda28::ADODataSet1AINFOGetText(host::TField& sender, std::string& text,
                                          bool /*displayText*/) {
  text = AuxiliaryItemsText(sender.AsString());
}

// The grid works out the colors itself and writes them into the font and brush passed by
// reference.
void TfrmVOLda28::gdDataCalcCellColors(QObject* sender, host::TField* field,
                                       const host::GridDrawState& state, bool /*highlight*/,
                                       QFont& font, QBrush& brush) {
  GridOf(sender).GridColor(field, state, font, brush, true, true);
}

// Only the brush is handed on; font and alignment stay as the grid passed them.
void TfrmVOLda28::gdDataCalcTitleAttributes(QObject* sender, const std::string& fieldName,
                                            QFont& /*font*/, QBrush& brush,
                                            Qt::Alignment& /*titleAlignment*/) {
  GridOf(sender).GridTitleColor(brush, fieldName);
}

void TfrmVOLda28::gdDataCalcTitleImage(QObject* sender, host::TField* field,
                                       host::GridTitleImageAttributes& attributes) {
  GridOf(sender).ShowImage(field, attributes);
}

// The layout editor gets the widget that holds the button as its first argument, and the account
// grid as the one to edit.
void TfrmVOLda28::gdDataButtonClick(QObject* sender) {
  auto* button = qobject_cast<QWidget*>(sender);
  if (!button) throw host::HostError("The field-layout button is not a control");
  DECoder().EditFixField(button->parentWidget(), gdData);
}

}  // namespace volda28
