/*
 * Checks the dialog that chooses a grid's columns, from the rows it offers to the fields it
 * changes. The data set, source and grid are linked by pointers, so the choices made in the row
 * widgets show up in the fields and in the grid's visible columns after Apply.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

#include "host/Connection.h"
#include "host/Controls.h"
#include "host/DataSet.h"
#include "runtime/FieldLayoutDialog.h"
#include "support/QtApp.h"

namespace {

TEST(FieldLayoutDialog, ListsTheUsersColumnsByTitleAndAppliesTheChoices) {
  // Qt needs its application object before any widget is created.
  testsupport::TestApp();
  host::TDataSet dataSet;
  dataSet.AddField("ANBA001", host::FieldType::Text, 11).DisplayLabel = "科目编码";
  dataSet.AddField("ANBA004", host::FieldType::Text, 41);
  dataSet.AddField("ANBA012", host::FieldType::Text, 2).Visible = false;  // serves the others
  host::TField& hidden = dataSet.AddField("BINFO", host::FieldType::Text, 5);
  hidden.DisplayLabel = "辅助账项";
  hidden.Visible = false;
  host::TDataSource source;
  source.DataSet = &dataSet;
  host::TurDBGrid grid;
  grid.SetDataSource(&source);

  runtime::FieldLayoutDialog dialog(grid);
  const auto& rows = dialog.Rows();
  ASSERT_EQ(rows.size(), 3u) << "hidden columns are listed too, so they can be shown again";
  std::vector<std::string> titles;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    titles.push_back(label->text().toStdString());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "辅助账项"), titles.end());
  EXPECT_EQ(std::find(titles.begin(), titles.end(), "ANBA012"), titles.end());
  EXPECT_TRUE(rows[0].shown->isChecked());
  // Rows and fields are numbered differently: ANBA012, hidden and without a title, is left out, so
  // row 2 is field 3, BINFO.
  EXPECT_FALSE(rows[2].shown->isChecked());
  EXPECT_EQ(rows[1].width->value(), dataSet.Fields(1).DisplayWidth);

  rows[0].shown->setChecked(false);
  rows[2].shown->setChecked(true);
  rows[1].width->setValue(30);
  dialog.Apply();
  EXPECT_FALSE(dataSet.Fields(0).Visible);
  EXPECT_TRUE(dataSet.Fields(3).Visible);
  EXPECT_EQ(dataSet.Fields(1).DisplayWidth, 30);
  const auto visible = grid.VisibleFields();
  // ANBA001 is now hidden and BINFO shown, which leaves ANBA004 first of two.
  ASSERT_EQ(visible.size(), 2u);
  EXPECT_EQ(visible[0]->FieldName(), "ANBA004");
}

}  // namespace
