// The data grid over a dataset opened on a connection: columns from the visible fields, cell
// texts through get-text events on the right record, and the cell and title events.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>

#include "host/Connection.h"
#include "host/Controls.h"
#include "host/DataSetModel.h"
#include "host/Errors.h"
#include "support/FakeDecoder.h"
#include "support/QtApp.h"

namespace {

using host::FieldType;
using host::TFieldKind;

// Runs the grid over a data set whose rows come from a fake gateway, and checks what the grid's
// model, events and pixels show. The fixture prepares the query's answer, four fields and the
// calculating handlers; a test sets its own handlers and then calls OpenGrid, which binds the grid
// and opens the data set. Cell texts and events read through the data set's current record, which
// is the state all these parts share. Several tests therefore also check that reading or painting
// other rows leaves that record where it was.
class GridTest : public testsupport::WithTestApp, public ::testing::Test {
 protected:
  void SetUp() override {
    // The answer is tied to a piece of the SQL, which the command text below contains. A test that
    // changes the text after "from" gets the gateway's default result instead.
    decoder.gateway.AddResult("from KJSNBA",
                              testsupport::FakeGateway::Texts({"ANBA001", "ANBA004", "ANBA012"},
                                                              {{"5101", "主营业务收入", "T"},
                                                               {"5401", "主营业务成本", "F"},
                                                               {"5502", "管理费用", "T"}}));
    dataSet.Connection = &decoder.connection;
    dataSet.CommandText = "select ANBA001,ANBA004,ANBA012 from KJSNBA";
    // The address is kept while more fields are added below, so a field has to stay in place as
    // the data set's list of fields grows.
    code = &dataSet.AddField("ANBA001", FieldType::Text, 10);
    code->DisplayLabel = "损益科目编号";
    code->DisplayWidth = 10;
    auto& name = dataSet.AddField("ANBA004", FieldType::Text, 40);
    name.DisplayLabel = "损益科目名称";
    name.DisplayWidth = 40;
    // This field is not in the select list; its value comes from OnCalcFields. Being added before
    // the hidden field, it becomes the third visible column, index 2.
    info = &dataSet.AddField("AINFO", FieldType::Text, 5, TFieldKind::Calculated);
    info->DisplayLabel = "辅助账项";
    info->DisplayWidth = 20;
    auto& flag = dataSet.AddField("ANBA012", FieldType::Text, 1);
    // Hiding the field takes away its column only; the calculation below still reads its value for
    // each record.
    flag.Visible = false;
    // The calculated field and its shown text read other fields of the current record.
    dataSet.OnCalcFields = [](host::TDataSet& ds) {
      // The value shown takes two steps: "T" in ANBA012 becomes "1" here, and the get-text handler
      // turns "1" into "部门 5101" for the first record. The "F" of record 5401 becomes "0" and then
      // an empty text.
      ds.FieldByName("AINFO").SetAsString(ds.FieldByName("ANBA012").AsString() == "T" ? "1" : "0");
    };
    // The text takes in another field's value on purpose: if the grid asked for it while standing
    // on the wrong record, the code in the text would give that away.
    info->OnGetText = [this](host::TField& field, std::string& text, bool) {
      text = field.AsString() == "1" ? "部门 " + code->AsString() : "";
    };
    source.DataSet = &dataSet;
  }

  host::TurDBGrid* OpenGrid() {
    // The grid is bound while the data set is still closed, so its columns and rows have to appear
    // through the opening itself.
    grid.SetDataSource(&source);
    dataSet.Open();
    return &grid;
  }

  // A cell that does not exist also gives an empty string, so tests check the row count first
  // where that matters.
  QString Cell(int row, int column) { return grid.model()->index(row, column).data().toString(); }

  // Members are destroyed in reverse order: the grid goes first, then the source and the data set,
  // and the decoder with the connection last, so nothing outlives what it points to.
  testsupport::FakeDecoder decoder;
  host::TADODataSet dataSet;
  host::TDataSource source;
  host::TurDBGrid grid;
  host::TField* code = nullptr;
  host::TField* info = nullptr;
};

TEST_F(GridTest, OpenNeedsAConnectionAndPassesDatabaseErrorsOn) {
  host::TADODataSet unconnected;
  unconnected.CommandText = "select 1";
  EXPECT_THROW(unconnected.Open(), host::HostError);

  // The handler throws in place of an answer. The error has to reach the caller of Open as a
  // DbError, and the data set must not count as active afterwards.
  decoder.gateway.onQuery = [](const testsupport::FakeGateway::Call&) {
    throw host::DbError("Invalid object name 'KJSNBA'");
  };
  EXPECT_THROW(dataSet.Open(), host::DbError);
  EXPECT_FALSE(dataSet.Active());
}

TEST_F(GridTest, ColumnsAreTheVisibleFieldsInFieldOrder) {
  OpenGrid();
  // Binding the grid, opening and filling the columns together cost a single query.
  ASSERT_EQ(decoder.gateway.queried.size(), 1u);
  EXPECT_EQ(decoder.gateway.queried[0].sql, dataSet.CommandText);

  const auto visible = grid.VisibleFields();
  ASSERT_EQ(visible.size(), 3u);
  EXPECT_EQ(visible[2], info);
  QAbstractItemModel* model = grid.model();
  ASSERT_EQ(model->columnCount(), 3);
  ASSERT_EQ(model->rowCount(), 3);
  const char* titles[] = {"损益科目编号", "损益科目名称", "辅助账项"};
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
  }
  // Widths follow the fields' widths in characters.
  EXPECT_GT(grid.columnWidth(1), grid.columnWidth(2));
  // The display widths are 10, 40 and 20 characters, so the order is column 1, then 2, then 0.
  // Only the order is compared, since pixel widths depend on the font.
  EXPECT_GT(grid.columnWidth(2), grid.columnWidth(0));
  EXPECT_EQ(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(GridTest, CellTextsComeFromTheirOwnRecordAndTheCurrentRecordStays) {
  OpenGrid();
  // With the middle record current, the cells of rows 0 and 2 can only be right if they are read
  // from records other than the current one.
  dataSet.MoveTo(1);
  struct Case {
    int row;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "5101"}, {0, 2, "部门 5101"}, {1, 1, "主营业务成本"},
      {1, 2, ""},     {2, 2, "部门 5502"}, {2, 0, "5502"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cell(c.row, c.column).toStdString(), c.text) << c.row << "," << c.column;
    // Checked after every single cell, so that a move left behind by one read is not hidden by the
    // next.
    EXPECT_EQ(dataSet.RecNo(), 1);
  }
}

TEST_F(GridTest, ReopeningTheDataSetRefreshesTheRows) {
  OpenGrid();
  // The new command text no longer matches the prepared answer, so this one-row default is what
  // the second Open receives.
  decoder.gateway.defaultResult = testsupport::FakeGateway::Texts({"ANBA001", "ANBA004", "ANBA012"},
                                                                  {{"5601", "营业外支出", "F"}});
  dataSet.CommandText = "select ANBA001,ANBA004,ANBA012 from another";
  // Opened again without a close and without binding the grid anew; the row count must drop from
  // three to one.
  dataSet.Open();
  ASSERT_EQ(grid.model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, 1).toStdString(), "营业外支出");
}

TEST_F(GridTest, TheActiveRowIsTheCurrentRecord) {
  OpenGrid();
  EXPECT_EQ(grid.currentIndex().row(), 0);
  // Record numbers count from zero like rows, so selecting row 2 makes the third record current.
  grid.selectRow(2);
  EXPECT_EQ(dataSet.RecNo(), 2);
  EXPECT_EQ(grid.model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
  EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), QString());
}

TEST_F(GridTest, PaintingRunsTheCellAndTitleEventsWithTheirRecord) {
  struct CellCall {
    QObject* sender;
    host::TField* field;
    int row;
    std::string code;  // the current record's code while the event runs
  };
  std::vector<CellCall> cells;
  std::vector<std::string> titles;
  const QColor cellColor(190, 216, 238);
  grid.OnCalcCellColors = [&](QObject* sender, host::TField* field,
                              const host::GridDrawState& state, bool, QFont&, QBrush& brush) {
    // The code is copied during the event, because afterwards the current record is the first one
    // again and would give "5101" for every call.
    cells.push_back({sender, field, state.row, code->AsString()});
    brush = cellColor;
  };
  grid.OnCalcTitleAttributes = [&](QObject* sender, const std::string& fieldName, QFont&, QBrush&,
                                   Qt::Alignment&) {
    EXPECT_EQ(sender, &grid);
    titles.push_back(fieldName);
  };
  int imageCalls = 0;
  grid.OnCalcTitleImage = [&](QObject*, host::TField*, host::GridTitleImageAttributes& a) {
    ++imageCalls;
    grid.ShowImage(nullptr, a);
  };
  OpenGrid();
  grid.resize(800, 200);
  grid.show();
  // Grabbing renders the widget at once, so the events have run by the time the checks below
  // start, without waiting for the event loop.
  const QImage image = grid.grab().toImage();

  ASSERT_FALSE(cells.empty());
  const char* codes[] = {"5101", "5401", "5502"};
  // The number of calls is left open, since a cell may be painted more than once; what counts is
  // that each call saw the record of its own row.
  for (const auto& call : cells) {
    EXPECT_EQ(call.sender, &grid);
    ASSERT_GE(call.row, 0);
    ASSERT_LT(call.row, 3);
    EXPECT_EQ(call.code, codes[call.row]);
  }
  EXPECT_NE(
      std::find_if(cells.begin(), cells.end(), [&](const CellCall& c) { return c.field == info; }),
      cells.end());
  EXPECT_NE(std::find(titles.begin(), titles.end(), "AINFO"), titles.end());
  EXPECT_GT(imageCalls, 0);
  EXPECT_EQ(dataSet.RecNo(), 0);

  // The brush of the event fills the cell.
  const QRect cell = grid.visualRect(grid.model()->index(2, 1));
  // The cell's rectangle is in viewport coordinates while the image covers the whole grid with its
  // headers, hence the mapping. Two pixels inwards keeps the sample off the cell's edge.
  const QPoint inside = grid.viewport()->mapTo(&grid, cell.topLeft() + QPoint(2, 2));
  // The image holds device pixels: at a ratio of 2, point (50, 60) of the widget lies at (100,
  // 120) in the image.
  EXPECT_EQ(image.pixelColor(inside * image.devicePixelRatio()), cellColor);
}

TEST_F(GridTest, HostColoursFollowTheGridSettings) {
  grid.DataColor = QColor(190, 216, 238);
  grid.AlternateRowColor = QColor(220, 230, 241);
  grid.ActiveRecordColor = QColor(250, 250, 250);
  grid.TitleColor = QColor(154, 191, 218);
  struct Case {
    int row;
    bool selected;
    QColor expected;
  };
  // Row 1 appears twice to show the precedence: it takes the alternate colour by itself, but the
  // active colour once selected.
  const Case cases[] = {
      {0, false, grid.DataColor},
      {1, false, grid.AlternateRowColor},
      {1, true, grid.ActiveRecordColor},
  };
  // The data set stays closed in this test; the row and the selection reach the grid through the
  // draw state alone.
  for (const auto& c : cases) {
    QFont font;
    QBrush brush;
    host::GridDrawState state;
    state.row = c.row;
    state.selected = c.selected;
    grid.GridColor(nullptr, state, font, brush, true, true);
    EXPECT_EQ(brush.color(), c.expected) << c.row << c.selected;
  }
  QBrush title;
  grid.GridTitleColor(title, "ANBA001");
  EXPECT_EQ(title.color(), grid.TitleColor);
  host::GridTitleImageAttributes attributes;
  // Starting from 3 makes the change to -1 visible, whatever the default index is.
  attributes.imageIndex = 3;
  grid.ShowImage(nullptr, attributes);
  EXPECT_EQ(attributes.imageIndex, -1);
}

TEST_F(GridTest, CornerButtonSitsAboveTheRecordIndicator) {
  OpenGrid();
  grid.resize(600, 200);
  // The button counts as visible only once the grid around it is shown.
  grid.show();
  QToolButton* corner = grid.CornerButton();
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->size(), QSize(24, 24));
  EXPECT_TRUE(corner->autoRaise());
  EXPECT_FALSE(corner->icon().isNull());
  EXPECT_TRUE(corner->isVisible());
  const QRect header = grid.verticalHeader()->geometry();
  EXPECT_LE(corner->geometry().right(), header.right());
  EXPECT_LE(corner->geometry().bottom(), header.top());
}

}  // namespace
